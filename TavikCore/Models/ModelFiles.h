#pragma once
// The file-system work of model folders: bounded reads that never follow a
// link, relative paths that can't leave their folder, and atomic writes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct ModelFiles {
  // The size of a regular file; nothing for a link, a folder or a missing file.
  static std::optional<std::int64_t> regularSize(const std::filesystem::path& file);
  // The whole file, or nothing when it is missing, unreadable, not a regular
  // file (a link counts as none) or larger than `maxBytes`.
  static std::optional<Bytes> read(const std::filesystem::path& file, std::int64_t maxBytes);
  // A "/"-separated path that stays inside the folder it is appended to: not
  // absolute, and no part empty, "." or "..".
  static bool isInside(std::string_view relativePath);
  // Writes to a temporary file beside the target, then renames it into place.
  // Throws std::system_error.
  static void writeAtomically(const std::filesystem::path& file, ByteView bytes);
};

}  // namespace tavik
