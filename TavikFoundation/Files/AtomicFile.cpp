#include "TavikFoundation/Files/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikFoundation/Files/FileDescriptor.h"

namespace tavik {

namespace {

constexpr std::size_t piece = 1 << 20;

void writeAll(int fd, ByteView bytes, const std::string& shown, const AtomicFile::WriteHook& hook) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t want = std::min(piece, bytes.size() - done);
    ssize_t put = ::write(fd, bytes.data() + done, want);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) throw systemError(shown);
    done += static_cast<std::size_t>(put);
    if (hook) hook(shown, done);
  }
  if (bytes.empty() && hook) hook(shown, 0);
}

}  // namespace

void AtomicFile::write(int dirfd, const std::string& name, ByteView bytes, const std::string& shown,
                       const WriteHook& hook, mode_t mode) {
  std::string temporary = "." + name + ".tmp-" + hex(crypto::randomBytes(6));
  FileDescriptor file(
      ::openat(dirfd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
  if (!file) throw systemError(shown);
  try {
    writeAll(file.get(), bytes, shown, hook);
    if (::fsync(file.get()) != 0) throw systemError(shown);
    if (::close(file.release()) != 0) throw systemError(shown);
  } catch (...) {
    ::unlinkat(dirfd, temporary.c_str(), 0);
    throw;
  }
  if (::renameat(dirfd, temporary.c_str(), dirfd, name.c_str()) != 0) {
    auto error = systemError(shown);
    ::unlinkat(dirfd, temporary.c_str(), 0);
    throw error;
  }
  // The rename is durable only once the folder's own entry list is.
  ::fsync(dirfd);
}

void AtomicFile::write(const std::filesystem::path& file, ByteView bytes, const WriteHook& hook,
                       mode_t mode) {
  auto parent = file.parent_path();
  if (parent.empty()) parent = ".";
  FileDescriptor dir(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) throw systemError(parent.string());
  write(dir.get(), file.filename().string(), bytes, file.string(), hook, mode);
}

}  // namespace tavik
