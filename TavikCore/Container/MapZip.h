#pragma once
// The system's own reader and writer of the plain zip subset that carries a
// map folder as one .tavikwad file: one disk, no zip64, entries stored or
// deflated, no encryption, no links. The reader tests every structural
// promise and every size limit before it unpacks a byte; the writer is
// deterministic.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct MapZip {
  // The caps a read runs under.
  struct Limits {
    std::int64_t fileBytes = 67108864;
    std::int64_t records = 2048;
    std::int64_t files = 512;
    std::int64_t totalRawBytes = 134217728;
    std::int64_t entryBytes = 16777216;
    std::int64_t mapJSONBytes = 4194304;
    static const Limits standard;
    friend bool operator==(const Limits&, const Limits&) = default;
  };

  // A refusal of the reader, in a sentence a map author can act on.
  class ZipError : public std::runtime_error {
   public:
    explicit ZipError(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
  };

  // Entry name to bytes; std::string orders by unsigned bytes, the writer's order.
  using Files = std::map<std::string, Bytes>;

  // Throws ZipError; nothing is returned in part.
  static Files read(ByteView archive, const Limits& limits);
  static Files read(ByteView archive);
  // Entries in byte order of their names, fixed times and attributes, each
  // deflated only when that makes it strictly smaller. Throws
  // std::length_error past the format's limits (65,535 entries, names of
  // 65,535 bytes, 4 GiB), which no map comes near, and ZipError, with the
  // reader's message, for a name the reader refuses (non-ASCII among them).
  static Bytes write(const Files& files);
  // The CRC-32 of zip and PNG.
  static std::uint32_t crc32(ByteView bytes);
  // Archiver clutter: "__MACOSX" and what lies in it, and ".DS_Store" files.
  static bool isSkipped(std::string_view path);
  // The one top folder (with its "/") that holds every name, or "".
  static std::string commonFolder(const std::vector<std::string>& names);
  static bool looksLikeZip(ByteView bytes);
};

inline constexpr MapZip::Limits MapZip::Limits::standard{};

inline MapZip::Files MapZip::read(ByteView archive) {
  return read(archive, Limits::standard);
}

}  // namespace tavik
