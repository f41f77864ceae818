#include "TavikFoundation/Files/InsideFolder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace tavik {

std::optional<std::string> InsideFolder::pathProblem(std::string_view path) {
  if (path.empty()) return "is empty";
  if (path.find('\0') != std::string_view::npos) return "holds a NUL character";
  if (path.find('\\') != std::string_view::npos) return "holds a backslash";
  if (path.front() == '/') return "is absolute";
  std::size_t start = 0;
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    auto part = path.substr(start, end - start);
    if (part.empty()) return "has an empty part";
    if (part == "." || part == "..") return "has a \"" + std::string(part) + "\" part";
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<std::pair<FileDescriptor, std::string>> InsideFolder::openParent(int rootfd,
                                                                               std::string_view path,
                                                                               bool create) {
  FileDescriptor current(::fcntl(rootfd, F_DUPFD_CLOEXEC, 0));
  if (!current) throw systemError(std::string(path));
  std::size_t start = 0;
  for (auto slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', start)) {
    std::string part(path.substr(start, slash - start));
    std::string shown(path.substr(0, slash));
    if (create && ::mkdirat(current.get(), part.c_str(), 0777) != 0 && errno != EEXIST)
      throw systemError(shown);
    FileDescriptor next(
        ::openat(current.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next) {
      if (errno == ENOENT && !create) return std::nullopt;
      throw systemError(shown);
    }
    current = std::move(next);
    start = slash + 1;
  }
  return std::make_pair(std::move(current), std::string(path.substr(start)));
}

FileDescriptor InsideFolder::openFolder(const std::string& folder) {
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) throw systemError(folder);
  return dir;
}

}  // namespace tavik
