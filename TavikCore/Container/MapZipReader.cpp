#include <algorithm>
#include <optional>
#include <set>

#include "TavikCore/Container/MapPackage.h"
#include "TavikCore/Container/MapZip.h"
#include "TavikCore/Container/MapZipFormat.h"
#include "TavikCore/Container/ParallelEach.h"
#include "TavikFoundation/Text/DigitGrouping.h"

namespace tavik {

namespace {

using namespace zipformat;
using Error = MapZip::ZipError;

std::string grouped(std::int64_t n) {
  return DigitGrouping::format(n);
}

// One entry of the central directory.
struct Record {
  std::string name;
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint32_t crc = 0;
  std::uint64_t stored = 0;
  std::uint64_t raw = 0;
  std::uint64_t offset = 0;
  std::optional<std::uint16_t> mode;
  std::uint64_t dataStart = 0;
};

constexpr std::uint16_t flagDescriptor = 0x0008;
constexpr std::uint16_t flagsEncrypted = 0x2041;
constexpr std::uint16_t modeTypeMask = 0xF000;
constexpr std::uint16_t modeLink = 0xA000;
constexpr std::uint64_t maxCommentBytes = 65535;
constexpr std::uint64_t maxEmptyStreamBytes = 16;

}  // namespace

std::string zipformat::entryName(ByteView bytes, std::size_t number) {
  bool printable =
      std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b >= 32 && b <= 126; });
  if (bytes.empty() || bytes.size() > 255 || !printable)
    throw Error("entry " + std::to_string(number) +
                ": its name isn't allowed (1–255 characters of printable ASCII)");
  std::string name(asText(bytes));
  if (name.find('\\') != std::string::npos) throw Error(name + ": a backslash isn't allowed in a name");
  if (name[0] == '/' || (name.size() > 1 && name[1] == ':'))
    throw Error(name + ": an absolute path isn't allowed");
  std::size_t start = 0;
  while (true) {
    auto slash = name.find('/', start);
    std::string_view part =
        std::string_view(name).substr(start, slash == std::string::npos ? slash : slash - start);
    bool last = slash == std::string::npos;
    if (part.empty() && !last) throw Error(name + ": an empty part in a name isn't allowed");
    if (part == "." || part == "..") throw Error(name + ": “.” and “..” aren't allowed in a name");
    if (last) break;
    start = slash + 1;
  }
  return name;
}

namespace {

class Reader {
 public:
  Reader(ByteView archive, const MapZip::Limits& limits) : in_(archive), limits_(limits) {}

  MapZip::Files read() {
    checkLength();
    std::uint64_t end = findEnd();
    readEnd(end);
    walkDirectory();
    checkEntries();
    auto chosen = choose();
    checkSizes(chosen);
    return unpack(chosen);
  }

 private:
  std::uint32_t le(std::uint64_t at, int width) const {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | in_[at + i];
    return value;
  }

  void checkLength() const {
    auto size = static_cast<std::int64_t>(in_.size());
    if (size > limits_.fileBytes)
      throw Error("the file is " + grouped(size) + " bytes; a map can be at most " +
                  grouped(limits_.fileBytes));
    if (in_.size() < endBytes) throw Error("this isn't a zip (it's too short)");
  }

  std::uint64_t findEnd() const {
    std::uint64_t length = in_.size();
    std::uint64_t lowest = length > endBytes + maxCommentBytes ? length - endBytes - maxCommentBytes : 0;
    for (std::uint64_t at = length - endBytes;; --at) {
      if (le(at, 4) == endSignature && le(at + 20, 2) == length - at - endBytes) return at;
      if (at == lowest) break;
    }
    throw Error("this isn't a zip (no end of central directory record)");
  }

  void readEnd(std::uint64_t end) {
    end_ = end;
    if (end >= 20 && le(end - 20, 4) == zip64LocatorSignature)
      throw Error("it's a zip64 file; maps are far smaller than that needs, so it isn't read");
    std::uint32_t disk = le(end + 4, 2), directoryDisk = le(end + 6, 2);
    std::uint32_t onDisk = le(end + 8, 2), total = le(end + 10, 2);
    std::uint32_t size = le(end + 12, 4), offset = le(end + 16, 4);
    if (disk != 0 || directoryDisk != 0 || onDisk != total)
      throw Error("it's a zip split over several files, which isn't read");
    if (total == 0xFFFF || size == 0xFFFFFFFF || offset == 0xFFFFFFFF)
      throw Error("it's a zip64 file, which isn't read");
    if (total > limits_.records)
      throw Error("the zip has " + std::to_string(total) + " entries; at most " +
                  std::to_string(limits_.records));
    if (std::uint64_t{offset} + size != end)
      throw Error("the zip's central directory isn't where its end record says (bytes before or after it)");
    total_ = total;
    directory_ = offset;
  }

  void walkDirectory() {
    std::uint64_t at = directory_;
    for (std::size_t n = 1; n <= total_; ++n) {
      std::string number = "entry " + std::to_string(n);
      if (at + centralBytes > end_ || le(at, 4) != centralSignature)
        throw Error(number + ": its central directory record is damaged");
      std::uint64_t nameLength = le(at + 28, 2);
      std::uint64_t next = at + centralBytes + nameLength + le(at + 30, 2) + le(at + 32, 2);
      if (next > end_) throw Error(number + ": its central directory record runs past the directory");
      if (le(at + 34, 2) != 0) throw Error(number + ": it's on another disk");
      Record r;
      r.name = entryName(in_.subspan(at + centralBytes, nameLength), n);
      r.flags = static_cast<std::uint16_t>(le(at + 8, 2));
      r.method = static_cast<std::uint16_t>(le(at + 10, 2));
      r.crc = le(at + 16, 4);
      r.stored = le(at + 20, 4);
      r.raw = le(at + 24, 4);
      r.offset = le(at + 42, 4);
      if (r.stored == zip64Marker || r.raw == zip64Marker || r.offset == zip64Marker)
        throw Error(r.name + ": it's a zip64 entry, which isn't read");
      std::uint32_t madeBy = le(at + 5, 1);
      if (madeBy == 3 || madeBy == 19) r.mode = static_cast<std::uint16_t>(le(at + 38, 4) >> 16);
      records_.push_back(std::move(r));
      at = next;
    }
    if (at != end_) throw Error("the central directory has bytes after its last record");
  }

  void checkEntries() {
    std::vector<Record*> byOffset;
    for (auto& r : records_) byOffset.push_back(&r);
    std::stable_sort(byOffset.begin(), byOffset.end(),
                     [](auto* a, auto* b) { return a->offset < b->offset; });
    std::set<std::string> seen;
    std::uint64_t expected = 0;
    for (Record* r : byOffset) {
      if (!seen.insert(r->name).second) throw Error(r->name + " appears twice");
      if (r->offset < expected) throw Error(r->name + " overlaps the entry before it");
      if (r->offset > expected) throw Error("there are bytes before " + r->name + " that belong to no entry");
      expected = checkLocal(*r);
    }
    if (expected != directory_) throw Error("there are bytes after the last entry that belong to no entry");
  }

  // Checks one entry's local header and data; gives the position after them.
  std::uint64_t checkLocal(Record& r) {
    const std::string& name = r.name;
    if (r.flags & flagsEncrypted) throw Error(name + " is encrypted, which isn't read");
    if (r.method != 0 && r.method != 8)
      throw Error(name + " is compressed with method " + std::to_string(r.method) +
                  "; only stored (0) and deflate (8) are read");
    if (r.mode && (*r.mode & modeTypeMask) == modeLink) throw Error(name + " is a link, which isn't allowed");
    std::uint64_t at = r.offset;
    if (at + localBytes > directory_ || le(at, 4) != localSignature)
      throw Error(name + ": its local header is damaged");
    std::uint64_t nameLength = le(at + 26, 2);
    r.dataStart = at + localBytes + nameLength + le(at + 28, 2);
    if (r.dataStart > directory_ || asText(in_.subspan(at + localBytes, nameLength)) != name)
      throw Error(name + ": its local header names another file");
    if (le(at + 6, 2) != r.flags || le(at + 8, 2) != r.method)
      throw Error(name + ": its local header and its directory record disagree");
    if (localIsZip64(at, r.dataStart)) throw Error(name + ": it's a zip64 entry, which isn't read");
    bool descriptor = r.flags & flagDescriptor;
    if (!descriptor && (le(at + 14, 4) != r.crc || le(at + 18, 4) != r.stored || le(at + 22, 4) != r.raw))
      throw Error(name + ": its local header and its directory record give different sizes");
    std::uint64_t after = r.dataStart + r.stored;
    if (after > directory_) throw Error(name + ": its data runs into the central directory");
    if (!descriptor) return after;
    if (after + 4 <= directory_ && le(after, 4) == descriptorSignature) after += 4;
    if (after + 12 > directory_ || le(after, 4) != r.crc || le(after + 4, 4) != r.stored ||
        le(after + 8, 4) != r.raw)
      throw Error(name + ": the sizes after its data don't match its directory record");
    return after + 12;
  }

  // A local header whose sizes are left to a zip64 extra field: its own size
  // fields hold the marker, or a data descriptor follows whose sizes are then
  // 64 bits wide. Streaming writers do this even for the smallest files.
  bool localIsZip64(std::uint64_t at, std::uint64_t dataStart) const {
    if (le(at + 18, 4) == zip64Marker || le(at + 22, 4) == zip64Marker) return true;
    if (!(le(at + 6, 2) & flagDescriptor)) return false;
    std::uint64_t extra = at + localBytes + le(at + 26, 2);
    while (extra + 4 <= dataStart) {
      if (le(extra, 2) == zip64ExtraID) return true;
      extra += 4 + le(extra + 2, 2);
    }
    return false;
  }

  std::vector<Record> choose() const {
    std::vector<Record> chosen;
    for (const auto& r : records_) {
      if (r.name.ends_with('/')) {
        if (r.raw != 0) throw Error(r.name + " is a folder with data in it");
        continue;
      }
      if (!MapZip::isSkipped(r.name)) chosen.push_back(r);
    }
    if (static_cast<std::int64_t>(chosen.size()) > limits_.files)
      throw Error("the map has " + std::to_string(chosen.size()) + " files; at most " +
                  std::to_string(limits_.files));
    std::vector<std::string> names;
    for (const auto& r : chosen) names.push_back(r.name);
    std::string prefix = MapZip::commonFolder(names);
    for (auto& r : chosen) r.name.erase(0, prefix.size());
    return chosen;
  }

  void checkSizes(const std::vector<Record>& chosen) const {
    std::int64_t sum = 0;
    for (const auto& r : chosen) {
      std::int64_t limit = r.name == "map.json" ? limits_.mapJSONBytes : limits_.entryBytes;
      auto raw = static_cast<std::int64_t>(r.raw);
      if (raw > limit)
        throw Error(r.name + " is " + grouped(raw) + " bytes unzipped; it can be at most " + grouped(limit));
      sum += raw;
      if (sum > limits_.totalRawBytes)
        throw Error("the map unzips to more than " + grouped(limits_.totalRawBytes) + " bytes");
      if (r.method == 0 && r.stored != r.raw) throw Error(r.name + ": stored, but its two sizes differ");
    }
  }

  Bytes unpackOne(const Record& r) const {
    ByteView data = in_.subspan(r.dataStart, r.stored);
    if (r.method == 0) return Bytes(data.begin(), data.end());
    if (r.raw == 0) {
      if (r.stored > maxEmptyStreamBytes)
        throw Error(r.name + ": an empty file with " + std::to_string(r.stored) + " bytes of data");
      return {};
    }
    auto bytes = MapPackage::inflate(data, static_cast<std::int64_t>(r.raw));
    if (!bytes)
      throw Error(r.name + ": its compressed data is damaged, or doesn't unzip to the " +
                  grouped(static_cast<std::int64_t>(r.raw)) + " bytes it says");
    return std::move(*bytes);
  }

  Bytes unpackAndCheck(const Record& r) const {
    Bytes bytes = unpackOne(r);
    if (MapZip::crc32(bytes) != r.crc) throw Error(r.name + ": its CRC-32 is wrong (the file is damaged)");
    return bytes;
  }

  // Entries unpack side by side; the first failure in directory order is the
  // one reported, whichever thread met it first.
  MapZip::Files unpack(const std::vector<Record>& chosen) const {
    std::vector<Bytes> unpacked(chosen.size());
    std::vector<std::optional<Error>> failures(chosen.size());
    std::size_t work = 0;
    for (const auto& r : chosen) work += r.raw;
    parallelEach(chosen.size(), work, [&](std::size_t i) {
      try {
        unpacked[i] = unpackAndCheck(chosen[i]);
      } catch (const Error& e) {
        failures[i] = e;
      }
    });
    MapZip::Files files;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      if (failures[i]) throw *failures[i];
      if (!files.emplace(chosen[i].name, std::move(unpacked[i])).second)
        throw Error(chosen[i].name + " appears twice");
    }
    return files;
  }

  ByteView in_;
  const MapZip::Limits& limits_;
  std::uint64_t end_ = 0;
  std::uint64_t directory_ = 0;
  std::uint32_t total_ = 0;
  std::vector<Record> records_;
};

}  // namespace

MapZip::Files MapZip::read(ByteView archive, const Limits& limits) {
  return Reader(archive, limits).read();
}

}  // namespace tavik
