#include "TavikFoundation/Files/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace tavik {

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

std::system_error systemError(const std::string& what) {
  return std::system_error(errno, std::generic_category(), what);
}

}  // namespace tavik
