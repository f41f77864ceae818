#pragma once
// Store files that survive a crash in the middle of a write and a damaged
// file: a write keeps the previous contents as "<name>.bak" and replaces the
// file atomically; a read that cannot decode the file moves it aside as
// "<stem>.unreadable-<seconds>.json", never deleting it, and falls back to
// the backup.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Files/AtomicFile.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct SafeFile {
  // Store files larger than this are taken as damaged rather than read.
  static constexpr std::uintmax_t maxBytes = 64 * 1024 * 1024;

  // Decodes a parsed document; throws when it isn't the asked value.
  template <class T>
  using Decode = std::function<T(const JSONValue&)>;

  // The value of the file, else of its backup; nothing when neither reads.
  // `now` is whole seconds since 1970 for the name of a set-aside file.
  template <class T>
  static std::optional<T> read(const std::filesystem::path& file, const Decode<T>& decode,
                               std::int64_t now = currentSeconds()) {
    if (auto value = decoded(file, decode)) return value;
    setAside(file, now);
    return decoded(backupOf(file), decode);
  }

  // Keeps the current file as the backup when asked, then replaces the file
  // atomically (owner-only). Failures are dropped: the old file stays.
  static void write(ByteView bytes, const std::filesystem::path& file, bool backup,
                    const AtomicFile::WriteHook& hook = {});

  static std::filesystem::path backupOf(const std::filesystem::path& file);
  static std::filesystem::path setAsideName(const std::filesystem::path& file, std::int64_t seconds);
  // Moves an existing file to its set-aside name, unless that name is taken.
  static void setAside(const std::filesystem::path& file, std::int64_t seconds);
  // The bytes of a regular file up to `maxBytes`, not through a link.
  static std::optional<Bytes> bytesOf(const std::filesystem::path& file);
  static std::int64_t currentSeconds();

 private:
  template <class T>
  static std::optional<T> decoded(const std::filesystem::path& file, const Decode<T>& decode) {
    auto bytes = bytesOf(file);
    if (!bytes) return std::nullopt;
    try {
      return decode(JSONValue::parse(*bytes));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
};

}  // namespace tavik
