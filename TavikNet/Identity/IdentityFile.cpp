#include "TavikNet/Identity/IdentityFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "TavikFoundation/Crypto/Crypto.h"

namespace tavik::IdentityFile {

namespace {

bool writeAll(int fd, ByteView bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

void save(const Identity& identity, const std::filesystem::path& path) {
  std::filesystem::path temporary = path;
  temporary += ".new";
  Bytes exported = identity.exported();
  ::unlink(temporary.c_str());
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  bool ok = fd >= 0 && ::fchmod(fd, 0600) == 0 && writeAll(fd, exported) && ::fsync(fd) == 0;
  if (fd >= 0) ok = ::close(fd) == 0 && ok;
  crypto::cleanse(exported);
  if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    throw WriteFailed();
  }
}

std::optional<Identity> load(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  Bytes buffer(Identity::exportedBytes + 1);
  ssize_t n = ::read(fd, buffer.data(), buffer.size());
  ::close(fd);
  std::optional<Identity> identity;
  if (n == static_cast<ssize_t>(Identity::exportedBytes))
    identity = Identity::fromExported(ByteView(buffer).first(Identity::exportedBytes));
  crypto::cleanse(buffer);
  return identity;
}

}  // namespace tavik::IdentityFile
