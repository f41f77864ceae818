#include "TavikApp/ProgressSync/SafeFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "TavikFoundation/Files/FileDescriptor.h"

namespace tavik {

namespace fs = std::filesystem;

fs::path SafeFile::backupOf(const fs::path& file) {
  return fs::path(file.string() + ".bak");
}

fs::path SafeFile::setAsideName(const fs::path& file, std::int64_t seconds) {
  auto name = file.stem().string() + ".unreadable-" + std::to_string(seconds) + ".json";
  return file.parent_path() / name;
}

std::int64_t SafeFile::currentSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void SafeFile::setAside(const fs::path& file, std::int64_t seconds) {
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0) return;
  // A set-aside copy is never replaced: a second one in the same second stays put.
  ::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, setAsideName(file, seconds).c_str(), RENAME_NOREPLACE);
}

std::optional<Bytes> SafeFile::bytesOf(const fs::path& file) {
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!fd) return std::nullopt;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uintmax_t>(info.st_size) > maxBytes)
    return std::nullopt;
  Bytes bytes(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    auto n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    done += static_cast<std::size_t>(n);
  }
  return bytes;
}

void SafeFile::write(ByteView bytes, const fs::path& file, bool backup, const AtomicFile::WriteHook& hook) {
  std::error_code error;
  if (backup && fs::is_regular_file(fs::symlink_status(file, error))) {
    const auto copy = backupOf(file);
    fs::remove(copy, error);
    if (auto current = bytesOf(file)) {
      try {
        AtomicFile::write(copy, *current, {}, 0600);
      } catch (const std::exception&) {
        // The write goes ahead without a backup.
      }
    }
  }
  try {
    AtomicFile::write(file, bytes, hook, 0600);
  } catch (const std::exception&) {
    // Dropped: the file keeps its previous contents and the store writes again at its next change.
  }
}

}  // namespace tavik
