#include "TavikFoundation/Files/Trash.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>

#include "TavikFoundation/Files/FileDescriptor.h"
#include "TavikFoundation/Files/UserFolders.h"

namespace tavik {

namespace fs = std::filesystem;

namespace {

std::string percentEncoded(const std::string& path) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                 c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

void makePrivateFolder(const fs::path& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) throw systemError(folder.string());
}

}  // namespace

Trash Trash::home() {
  return Trash(UserFolders::data() / "Trash");
}

std::string Trash::info(const fs::path& original, std::time_t when) {
  std::tm local{};
  ::localtime_r(&when, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  return "[Trash Info]\nPath=" + percentEncoded(original.string()) + "\nDeletionDate=" + date + "\n";
}

fs::path Trash::moveToTrash(const fs::path& item) const {
  auto original = fs::absolute(item).lexically_normal();
  fs::create_directories(folder_);
  makePrivateFolder(folder_ / "files");
  makePrivateFolder(folder_ / "info");
  std::string base = original.filename().string();
  // The info file is made first and exclusively: it reserves the name.
  for (int n = 1;; ++n) {
    std::string name = n == 1 ? base : base + "." + std::to_string(n);
    auto infoPath = folder_ / "info" / (name + ".trashinfo");
    FileDescriptor file(::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file) {
      if (errno == EEXIST) continue;
      throw systemError(infoPath.string());
    }
    auto text = info(original, std::time(nullptr));
    bool written = ::write(file.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
    auto target = folder_ / "files" / name;
    if (!written ||
        ::renameat2(AT_FDCWD, original.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
      auto error = systemError(original.string());
      ::unlink(infoPath.c_str());
      throw error;
    }
    return target;
  }
}

void Trash::restore(const fs::path& trashed, const fs::path& to) const {
  if (::renameat2(AT_FDCWD, trashed.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
    throw systemError(trashed.string());
  fs::path infoPath = folder_ / "info" / (trashed.filename().string() + ".trashinfo");
  ::unlink(infoPath.c_str());
}

}  // namespace tavik
