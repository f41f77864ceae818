#pragma once
// File access for the map containers: descriptors opened without following
// links where it matters, reads capped at a limit, and atomic writes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

// The system_error of the last failed call (errno), naming the path.
std::system_error platformError(const std::string& path);

// An open file descriptor, closed when it goes.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int fd() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Reads at most `cap` bytes of an open file (one more than a limit tells a
// file that grew past it).
Bytes readUpTo(int fd, std::int64_t cap, const std::string& path);

// Writes bytes to `name` in an open folder through a temporary file that
// then takes its place; the rename replaces a link rather than following it.
void writeAtomically(int dirfd, const std::string& name, ByteView bytes, const std::string& path);

FileHandle openFolder(const std::filesystem::path& folder);

// Writes a whole file atomically in its folder.
void writeFileAtomically(const std::filesystem::path& file, ByteView bytes);

}  // namespace tavik
