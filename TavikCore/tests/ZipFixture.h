#pragma once
// Builds zip archives field by field, so tests can break one promise at a time.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Container/MapPackage.h"
#include "TavikCore/Container/MapZip.h"

namespace tavik::testing {

struct ZipEntry {
  std::string name;
  Bytes data;  // as stored
  std::uint32_t raw = 0;
  std::uint32_t crc = 0;
  std::uint16_t method = 0;
  std::uint16_t flags = 0;
  std::uint16_t madeBy = 0x0314;
  std::uint32_t external = 0x81A40000;
  std::optional<std::string> localName;
  Bytes localExtra;         // the local header's extra field
  bool descriptor = false;  // write a signed data descriptor after the data
};

inline ZipEntry stored(std::string name, std::string_view text) {
  Bytes data = toBytes(text);
  ZipEntry e;
  e.name = std::move(name);
  e.raw = static_cast<std::uint32_t>(data.size());
  e.crc = MapZip::crc32(data);
  e.data = std::move(data);
  return e;
}

inline ZipEntry deflated(std::string name, const Bytes& raw) {
  ZipEntry e;
  e.name = std::move(name);
  e.data = MapPackage::deflate(raw).value();
  e.raw = static_cast<std::uint32_t>(raw.size());
  e.crc = MapZip::crc32(raw);
  e.method = 8;
  return e;
}

struct ZipFixture {
  ZipFixture(std::vector<ZipEntry> entries) : entries(std::move(entries)) {}
  std::vector<ZipEntry> entries;
  Bytes prefix;
  Bytes comment;
  std::optional<std::uint16_t> totalOverride;

  static void le(Bytes& out, std::uint32_t v, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }

  Bytes build() const {
    Bytes out = prefix;
    Bytes dir;
    for (const auto& e : entries) {
      auto offset = static_cast<std::uint32_t>(out.size());
      std::string local = e.localName.value_or(e.name);
      le(out, 0x04034B50, 4);
      le(out, 20, 2);
      le(out, e.flags, 2);
      le(out, e.method, 2);
      le(out, 0, 2);
      le(out, 0x21, 2);
      bool zeroed = e.descriptor;
      le(out, zeroed ? 0 : e.crc, 4);
      le(out, zeroed ? 0 : static_cast<std::uint32_t>(e.data.size()), 4);
      le(out, zeroed ? 0 : e.raw, 4);
      le(out, static_cast<std::uint32_t>(local.size()), 2);
      le(out, static_cast<std::uint32_t>(e.localExtra.size()), 2);
      out.insert(out.end(), local.begin(), local.end());
      out.insert(out.end(), e.localExtra.begin(), e.localExtra.end());
      out.insert(out.end(), e.data.begin(), e.data.end());
      if (e.descriptor) {
        le(out, 0x08074B50, 4);
        le(out, e.crc, 4);
        le(out, static_cast<std::uint32_t>(e.data.size()), 4);
        le(out, e.raw, 4);
      }
      le(dir, 0x02014B50, 4);
      le(dir, e.madeBy, 2);
      le(dir, 20, 2);
      le(dir, e.flags, 2);
      le(dir, e.method, 2);
      le(dir, 0, 2);
      le(dir, 0x21, 2);
      le(dir, e.crc, 4);
      le(dir, static_cast<std::uint32_t>(e.data.size()), 4);
      le(dir, e.raw, 4);
      le(dir, static_cast<std::uint32_t>(e.name.size()), 2);
      le(dir, 0, 2);
      le(dir, 0, 2);
      le(dir, 0, 2);
      le(dir, 0, 2);
      le(dir, e.external, 4);
      le(dir, offset, 4);
      dir.insert(dir.end(), e.name.begin(), e.name.end());
    }
    auto dirOffset = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), dir.begin(), dir.end());
    auto count = totalOverride.value_or(static_cast<std::uint16_t>(entries.size()));
    le(out, 0x06054B50, 4);
    le(out, 0, 2);
    le(out, 0, 2);
    le(out, count, 2);
    le(out, count, 2);
    le(out, static_cast<std::uint32_t>(dir.size()), 4);
    le(out, dirOffset, 4);
    le(out, static_cast<std::uint32_t>(comment.size()), 2);
    out.insert(out.end(), comment.begin(), comment.end());
    return out;
  }
};

}  // namespace tavik::testing
