#pragma once
// Writes a file so that a crash, a full disk or a failed write leaves either
// the old file or the new one, never a torn mix: the bytes go to a temporary
// file beside it, are flushed to the disk, and the temporary file is renamed
// over the old one; the folder is flushed after the rename.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct AtomicFile {
  // Called after each piece of a file has been written to its temporary
  // file, with how many bytes are written so far. A hook that throws (as a
  // full disk would fail the write) ends the write: the temporary file is
  // removed, the old file stays, and the error goes to the caller. Tests use
  // it to fail a write part-way.
  using WriteHook = std::function<void(const std::string& path, std::size_t written)>;

  // Writes `name` inside the open folder `dirfd`; `shown` names the file in
  // errors. The rename replaces a link rather than following it. Throws
  // std::system_error.
  static void write(int dirfd, const std::string& name, ByteView bytes, const std::string& shown,
                    const WriteHook& hook = {}, mode_t mode = 0666);
  // Writes a file at a path; its folder must exist.
  static void write(const std::filesystem::path& file, ByteView bytes, const WriteHook& hook = {},
                    mode_t mode = 0666);
};

}  // namespace tavik
