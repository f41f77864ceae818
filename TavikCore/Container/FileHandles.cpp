#include "TavikCore/Container/FileHandles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "TavikFoundation/Crypto/Crypto.h"

namespace tavik {

std::system_error platformError(const std::string& path) {
  return std::system_error(errno, std::generic_category(), path);
}

FileHandle::~FileHandle() {
  if (fd_ >= 0) ::close(fd_);
}

Bytes readUpTo(int fd, std::int64_t cap, const std::string& path) {
  Bytes out;
  std::size_t chunk = 1 << 20;
  while (static_cast<std::int64_t>(out.size()) < cap) {
    std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(chunk, cap - out.size()));
    std::size_t at = out.size();
    out.resize(at + want);
    ssize_t got = ::read(fd, out.data() + at, want);
    if (got < 0 && errno == EINTR) {
      out.resize(at);
      continue;
    }
    if (got < 0) throw platformError(path);
    out.resize(at + static_cast<std::size_t>(got));
    if (got == 0) break;
  }
  return out;
}

void writeAtomically(int dirfd, const std::string& name, ByteView bytes, const std::string& path) {
  std::string temporary = "." + name + ".tmp-" + hex(crypto::randomBytes(6));
  FileHandle file(
      ::openat(dirfd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (!file) throw platformError(path);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(file.fd(), bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      auto error = platformError(path);
      ::unlinkat(dirfd, temporary.c_str(), 0);
      throw error;
    }
    done += static_cast<std::size_t>(put);
  }
  if (::renameat(dirfd, temporary.c_str(), dirfd, name.c_str()) != 0) {
    auto error = platformError(path);
    ::unlinkat(dirfd, temporary.c_str(), 0);
    throw error;
  }
}

FileHandle openFolder(const std::filesystem::path& folder) {
  FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) throw platformError(folder.string());
  return dir;
}

void writeFileAtomically(const std::filesystem::path& file, ByteView bytes) {
  auto parent = file.parent_path();
  FileHandle dir = openFolder(parent.empty() ? std::filesystem::path(".") : parent);
  writeAtomically(dir.fd(), file.filename().string(), bytes, file.string());
}

}  // namespace tavik
