#include "TavikCore/Models/ModelFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace tavik {

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

std::system_error lastError(const std::filesystem::path& file) {
  return std::system_error(errno, std::generic_category(), file.string());
}

void writeAll(int fd, ByteView bytes, const std::filesystem::path& file) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) throw lastError(file);
    done += static_cast<std::size_t>(wrote);
  }
}

}  // namespace

std::optional<std::int64_t> ModelFiles::regularSize(const std::filesystem::path& file) {
  struct stat info;
  if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::int64_t>(info.st_size);
}

std::optional<Bytes> ModelFiles::read(const std::filesystem::path& file, std::int64_t maxBytes) {
  Descriptor d(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  struct stat info;
  if (d.fd() < 0 || ::fstat(d.fd(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxBytes)
    return std::nullopt;
  Bytes out(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  // One byte more than the size seen tells a file that grew while it was read.
  std::uint8_t extra;
  while (true) {
    std::uint8_t* into = got < out.size() ? out.data() + got : &extra;
    std::size_t want = got < out.size() ? out.size() - got : 1;
    ssize_t n = ::read(d.fd(), into, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    if (got >= out.size()) return std::nullopt;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  return out;
}

bool ModelFiles::isInside(std::string_view relativePath) {
  if (relativePath.empty() || relativePath.front() == '/' ||
      relativePath.find('\0') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = relativePath.find('/', start);
    std::string_view part =
        relativePath.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

void ModelFiles::writeAtomically(const std::filesystem::path& file, ByteView bytes) {
  std::string temporary = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
  Descriptor d(::mkstemp(temporary.data()));
  if (d.fd() < 0) throw lastError(file);
  try {
    writeAll(d.fd(), bytes, file);
    if (::fchmod(d.fd(), 0644) != 0 || ::fsync(d.fd()) != 0) throw lastError(file);
    if (::close(d.release()) != 0) throw lastError(file);
    if (::rename(temporary.c_str(), file.c_str()) != 0) throw lastError(file);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
}

}  // namespace tavik
