#include "TavikCore/Container/MapZip.h"

#include <libdeflate.h>

#include <optional>
#include <stdexcept>

#include "TavikCore/Container/MapPackage.h"
#include "TavikCore/Container/MapZipFormat.h"
#include "TavikCore/Container/ParallelEach.h"

namespace tavik {

namespace {

using namespace zipformat;

constexpr std::uint16_t madeByUnix = 0x0314;
constexpr std::uint16_t dosDate1980 = 0x0021;
constexpr std::uint32_t regularFile644 = 0x81A40000;

void appendLE(Bytes& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Each file's deflated form when it is strictly smaller, else nothing.
std::vector<std::optional<Bytes>> compressAll(const MapZip::Files& files) {
  std::vector<const Bytes*> inputs;
  std::size_t total = 0;
  for (const auto& [name, bytes] : files) {
    inputs.push_back(&bytes);
    total += bytes.size();
  }
  std::vector<std::optional<Bytes>> packed(inputs.size());
  parallelEach(inputs.size(), total, [&](std::size_t i) {
    auto deflated = MapPackage::deflate(*inputs[i]);
    if (deflated && deflated->size() < inputs[i]->size()) packed[i] = std::move(deflated);
  });
  return packed;
}

}  // namespace

std::uint32_t MapZip::crc32(ByteView bytes) {
  return libdeflate_crc32(0, bytes.data(), bytes.size());
}

bool MapZip::isSkipped(std::string_view path) {
  if (path == "__MACOSX" || path.starts_with("__MACOSX/")) return true;
  while (path.ends_with('/')) path.remove_suffix(1);
  auto slash = path.rfind('/');
  std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return last == ".DS_Store";
}

std::string MapZip::commonFolder(const std::vector<std::string>& names) {
  if (names.empty()) return "";
  auto slash = names.front().find('/');
  if (slash == std::string::npos) return "";
  std::string prefix = names.front().substr(0, slash + 1);
  for (const auto& name : names)
    if (!name.starts_with(prefix) || name.size() <= prefix.size()) return "";
  return prefix;
}

bool MapZip::looksLikeZip(ByteView bytes) {
  if (bytes.size() < 4) return false;
  std::uint32_t signature =
      bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  return signature == localSignature || signature == endSignature;
}

Bytes MapZip::write(const Files& files) {
  // The format's 16- and 32-bit fields can't hold more; writing on would cut
  // counts and sizes and make an archive that reads as something else.
  constexpr std::uint64_t most16 = 0xFFFF, most32 = 0xFFFFFFFE;
  std::uint64_t total = endBytes;
  for (const auto& [name, bytes] : files) {
    if (name.size() > most16) throw std::length_error("a zip entry's name can be at most 65,535 bytes");
    total += localBytes + centralBytes + 2 * name.size() + bytes.size();
  }
  if (files.size() > most16) throw std::length_error("a zip can hold at most 65,535 entries");
  if (total > most32) throw std::length_error("a zip without zip64 must stay below 4 GiB");
  // Map paths are plain ASCII; a name the reader would refuse (a non-ASCII
  // one, which other tools would also show mangled without the UTF-8 flag)
  // is refused here with the reader's own message.
  std::size_t number = 0;
  for (const auto& entry : files) entryName(asBytes(entry.first), ++number);
  Bytes out;
  out.reserve(total);
  Bytes directory;
  auto packed = compressAll(files);
  std::size_t index = 0;
  for (const auto& [name, bytes] : files) {
    std::uint32_t crc = crc32(bytes);
    const auto& compressed = packed[index++];
    bool deflated = compressed.has_value();
    ByteView data = deflated ? ByteView(*compressed) : ByteView(bytes);
    std::uint16_t needed = deflated ? 20 : 10;
    std::uint16_t method = deflated ? 8 : 0;
    auto offset = static_cast<std::uint32_t>(out.size());

    // The fields local and central records share, from "version needed" on.
    Bytes common;
    for (auto [value, width] : {std::pair<std::uint32_t, int>{needed, 2},
                                {0, 2},
                                {method, 2},
                                {0, 2},
                                {dosDate1980, 2},
                                {crc, 4},
                                {static_cast<std::uint32_t>(data.size()), 4},
                                {static_cast<std::uint32_t>(bytes.size()), 4},
                                {static_cast<std::uint32_t>(name.size()), 2},
                                {0, 2}})
      appendLE(common, value, width);

    appendLE(out, localSignature, 4);
    out.insert(out.end(), common.begin(), common.end());
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), data.begin(), data.end());

    appendLE(directory, centralSignature, 4);
    appendLE(directory, madeByUnix, 2);
    directory.insert(directory.end(), common.begin(), common.end());
    for (auto [value, width] :
         {std::pair<std::uint32_t, int>{0, 2}, {0, 2}, {0, 2}, {regularFile644, 4}, {offset, 4}})
      appendLE(directory, value, width);
    directory.insert(directory.end(), name.begin(), name.end());
  }
  auto directoryOffset = static_cast<std::uint32_t>(out.size());
  out.insert(out.end(), directory.begin(), directory.end());
  auto count = static_cast<std::uint32_t>(files.size());
  for (auto [value, width] : {std::pair<std::uint32_t, int>{endSignature, 4},
                              {0, 2},
                              {0, 2},
                              {count, 2},
                              {count, 2},
                              {static_cast<std::uint32_t>(directory.size()), 4},
                              {directoryOffset, 4},
                              {0, 2}})
    appendLE(out, value, width);
  return out;
}

}  // namespace tavik
