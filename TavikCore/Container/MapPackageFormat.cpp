// The .tavikmap byte format: a header and a flat run of named entries, each
// stored or raw-deflated. The reader checks every size before it copies or
// inflates anything.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "TavikCore/Container/FileHandles.h"
#include "TavikCore/Container/MapPackage.h"
#include "TavikFoundation/Text/DigitGrouping.h"
#include "TavikNet/Bytes/ByteReader.h"
#include "TavikNet/Bytes/ByteWriter.h"

namespace tavik {

namespace {

enum Encoding : std::uint8_t { stored = 0, deflated = 1 };

std::string grouped(std::int64_t n) {
  return DigitGrouping::format(n);
}

struct Entry {
  std::string name;
  ByteView data;
};

// A lump must be one the reader takes back as the same lump.
void checkLumpName(const std::string& name) {
  if (!MapPackage::isEntryName(name) || name == MapPackage::mapEntry || name == MapPackage::signaturesEntry)
    throw MapPackageError("the lump " + name +
                          " can't be stored in a package (1–64 characters: a–z, 0–9, '.', '_' and '-'; "
                          "not map.json or signatures.json)");
}

// Sizes are written as 32-bit numbers; a larger entry would be cut short.
void checkSize(const Entry& entry) {
  if (entry.data.size() > UINT32_MAX)
    throw MapPackageError(entry.name + " is " + grouped(static_cast<std::int64_t>(entry.data.size())) +
                          " bytes; a package entry can be at most " + grouped(UINT32_MAX));
}

// world.lumps order first (each once), then the rest sorted.
std::vector<std::string> lumpOrder(const MapPackage& package) {
  std::vector<std::string> order;
  std::set<std::string> placed;
  try {
    std::vector<MapIssue> ignored;
    for (const auto& lump : package.file(ignored).world.lumps)
      if (package.lumps.contains(lump.name) && placed.insert(lump.name).second) order.push_back(lump.name);
  } catch (const MapDecodeError&) {
    // A map.json that doesn't read leaves the lumps in sorted order.
  }
  for (const auto& [name, data] : package.lumps)
    if (!placed.contains(name)) order.push_back(name);
  return order;
}

void writeEntry(ByteWriter& out, const Entry& entry, bool compress) {
  std::optional<Bytes> packed;
  if (compress) {
    packed = MapPackage::deflate(entry.data);
    if (packed && packed->size() >= entry.data.size()) packed.reset();
  }
  const ByteView body = packed ? ByteView(*packed) : entry.data;
  out.u16(static_cast<std::uint16_t>(entry.name.size()));
  out.bytes(asBytes(entry.name));
  out.u8(packed ? deflated : stored);
  out.u32(static_cast<std::uint32_t>(body.size()));
  out.u32(static_cast<std::uint32_t>(entry.data.size()));
  out.bytes(body);
}

class PackageReader {
 public:
  PackageReader(ByteView bytes, const MapLimits& limits) : in_(bytes), limits_(limits) {}

  MapPackage read() {
    const std::uint32_t count = readHeader();
    for (std::uint32_t number = 1; number <= count; ++number) readEntry(number);
    if (in_.remaining() > 0)
      throw MapPackageError("there are " + std::to_string(in_.remaining()) + " bytes after the last entry");
    if (!hasMap_) throw MapPackageError("there's no map.json");
    if (signatures_) package_.signatures = MapPackage::parseSignatures(*signatures_);
    return std::move(package_);
  }

 private:
  ByteReader in_;
  const MapLimits& limits_;
  MapPackage package_;
  std::set<std::string> names_;
  std::optional<Bytes> signatures_;
  bool hasMap_ = false;
  std::int64_t total_ = 0;

  std::uint32_t readHeader() {
    auto magic = in_.bytes(8);
    if (!magic || asText(*magic) != MapPackage::magic)
      throw MapPackageError("this isn't a Tavik map (a .tavikmap file starts with TAVIKMAP)");
    auto version = in_.u32();
    if (!version) throw MapPackageError("the file ends inside its header");
    if (*version != MapPackage::containerVersion)
      throw MapPackageError("the package is container version " + std::to_string(*version) +
                            "; this version of Tavik reads version " +
                            std::to_string(MapPackage::containerVersion) + ". Update Tavik to open it.");
    auto count = in_.u32();
    if (!count) throw MapPackageError("the file ends inside its header");
    if (*count == 0 || *count > limits_.entries)
      throw MapPackageError("the package has " + std::to_string(*count) + " entries; it must have 1 to " +
                            std::to_string(limits_.entries));
    return *count;
  }

  std::string readName(std::uint32_t number) {
    const std::string entry = "entry " + std::to_string(number) + ": ";
    auto length = in_.u16();
    if (!length || in_.remaining() < *length) throw MapPackageError(entry + "the file ends inside its name");
    const std::string name(asText(*in_.bytes(*length)));
    if (!MapPackage::isEntryName(name))
      throw MapPackageError(entry + "its name isn't allowed (1–64 characters: a–z, 0–9, '.', '_' and '-')");
    if (!names_.insert(name).second) throw MapPackageError(name + " appears twice");
    if (number == 1 && name != MapPackage::mapEntry)
      throw MapPackageError("the first entry must be map.json, not " + name);
    return name;
  }

  void readEntry(std::uint32_t number) {
    const std::string name = readName(number);
    auto encoding = in_.u8();
    auto storedSize = encoding ? in_.u32() : std::nullopt;
    auto unpackedSize = storedSize ? in_.u32() : std::nullopt;
    if (!unpackedSize) throw MapPackageError(name + ": the file ends inside its header");
    const std::int64_t limit = name == MapPackage::mapEntry ? limits_.mapJSONBytes : limits_.lumpBytes;
    if (*unpackedSize > limit)
      throw MapPackageError(name + " is " + grouped(*unpackedSize) + " bytes; it can be at most " +
                            grouped(limit));
    total_ += *unpackedSize;
    if (total_ > limits_.totalRawBytes)
      throw MapPackageError("the package unpacks to more than " + grouped(limits_.totalRawBytes) + " bytes");
    auto data = in_.bytes(*storedSize);
    if (!data) throw MapPackageError(name + ": the file ends inside its data (it's cut short)");
    keep(name, unpack(name, *encoding, std::move(*data), *unpackedSize));
  }

  static Bytes unpack(const std::string& name, std::uint8_t encoding, Bytes data,
                      std::uint32_t unpackedSize) {
    if (encoding == deflated) {
      auto inflated = unpackedSize == 0 ? std::nullopt : MapPackage::inflate(data, unpackedSize);
      if (!inflated)
        throw MapPackageError(name + ": its compressed data is damaged (or isn't the size it says)");
      return std::move(*inflated);
    }
    if (encoding != stored)
      throw MapPackageError(name + ": unknown encoding " + std::to_string(encoding) +
                            " (0 is stored, 1 is deflate)");
    if (data.size() != unpackedSize)
      throw MapPackageError(name + ": stored and unpacked sizes differ for an entry that isn't compressed");
    return data;
  }

  void keep(const std::string& name, Bytes data) {
    if (name == MapPackage::mapEntry) {
      package_.mapJSON = std::move(data);
      hasMap_ = true;
    } else if (name == MapPackage::signaturesEntry) {
      signatures_ = std::move(data);
    } else {
      package_.lumps.emplace(name, std::move(data));
    }
  }
};

}  // namespace

bool MapPackage::isEntryName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.front() == '.' || name.front() == '-') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
  });
}

Bytes MapPackage::encoded(bool compress) const {
  std::vector<Entry> entries{{mapEntry, mapJSON}};
  for (const auto& name : lumpOrder(*this)) {
    checkLumpName(name);
    entries.push_back({name, lumps.at(name)});
  }
  const Bytes signatureDocument = signatures.empty() ? Bytes() : signaturesJSON();
  if (!signatures.empty()) entries.push_back({signaturesEntry, signatureDocument});
  for (const auto& entry : entries) checkSize(entry);

  ByteWriter out(16 + mapJSON.size());
  out.bytes(asBytes(magic));
  out.u32(containerVersion);
  out.u32(static_cast<std::uint32_t>(entries.size()));
  for (const auto& entry : entries) writeEntry(out, entry, compress);
  return std::move(out).take();
}

void MapPackage::write(const std::filesystem::path& file, bool compress) const {
  writeFileAtomically(file, encoded(compress));
}

MapPackage MapPackage::decode(ByteView bytes, const MapLimits& limits) {
  if (static_cast<std::int64_t>(bytes.size()) > limits.packageBytes)
    throw MapPackageError("the file is " + grouped(static_cast<std::int64_t>(bytes.size())) +
                          " bytes; packages can be at most " + grouped(limits.packageBytes));
  return PackageReader(bytes, limits).read();
}

MapPackage MapPackage::read(const std::filesystem::path& file, const MapLimits& limits) {
  FileHandle handle(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!handle) throw platformError(file.string());
  struct stat info;
  if (::fstat(handle.fd(), &info) == 0 && info.st_size > limits.packageBytes)
    throw MapPackageError("the file is " + grouped(info.st_size) + " bytes; packages can be at most " +
                          grouped(limits.packageBytes));
  // One byte past the limit lets decode refuse a file that grew meanwhile.
  return decode(readUpTo(handle.fd(), limits.packageBytes + 1, file.string()), limits);
}

}  // namespace tavik
