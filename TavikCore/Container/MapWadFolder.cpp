// Map folders on disk. The walk and the writes go through directory handles
// opened without following links, so a symbolic link inside a map folder is
// refused when read and never written through.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "TavikCore/Container/FileHandles.h"
#include "TavikCore/Container/MapWad.h"
#include "TavikFoundation/Text/DigitGrouping.h"
#include "TavikFoundation/Crypto/Crypto.h"

namespace tavik {

namespace {

// Names in a folder, in byte order, "." and ".." left out. A failure to
// list them fails the whole read: a map read in part is no map.
std::vector<std::string> listFolder(int dirfd, const std::string& folder) {
  int fd = ::dup(dirfd);
  DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!dir) {
    if (fd >= 0) ::close(fd);
    throw MapWadError(folder + " can't be read");
  }
  std::vector<std::string> names;
  errno = 0;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
    errno = 0;
  }
  bool failed = errno != 0;
  ::closedir(dir);
  if (failed) throw MapWadError(folder + " can't be read");
  std::sort(names.begin(), names.end());
  return names;
}

class FolderReader {
 public:
  FolderReader(std::string folder, const MapZip::Limits& limits)
      : folder_(std::move(folder)), limits_(limits) {}

  MapWad read(int rootfd) {
    walk(rootfd, "");
    return std::move(wad_);
  }

 private:
  void walk(int dirfd, const std::string& prefix) {
    for (const auto& name : listFolder(dirfd, folder_)) {
      if (++items_ > limits_.records)
        throw MapWadError("the folder has more than " + std::to_string(limits_.records) + " things in it");
      std::string path = prefix + name;
      struct stat info;
      if (::fstatat(dirfd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) throw platformError(path);
      if (MapWad::isSkipped(path)) continue;
      if (S_ISLNK(info.st_mode)) throw MapWadError(path + " is a link, which isn't allowed");
      if (S_ISDIR(info.st_mode)) {
        enterFolder(dirfd, name, path);
      } else if (S_ISREG(info.st_mode)) {
        readFile(dirfd, name, path, info.st_size);
      } else {
        throw MapWadError(path + " isn't an ordinary file");
      }
    }
  }

  void enterFolder(int dirfd, const std::string& name, const std::string& path) {
    const auto& folders = MapWad::folders;
    if (std::find(folders.begin(), folders.end(), path) == folders.end())
      throw MapWadError(path +
                        "/ isn't a folder a map has (models/, textures/, skins/, scenes/ and billboards/)");
    FileHandle sub(::openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!sub) throw MapWadError(folder_ + " can't be read");
    walk(sub.fd(), path + "/");
  }

  void readFile(int dirfd, const std::string& name, const std::string& path, std::int64_t size) {
    if (auto problem = MapWad::pathProblem(path)) throw MapWadError(path + " " + *problem);
    std::int64_t limit = path == MapWad::mapEntry ? limits_.mapJSONBytes : limits_.entryBytes;
    if (size > limit)
      throw MapWadError(path + " is " + DigitGrouping::format(size) + " bytes; it can be at most " +
                        DigitGrouping::format(limit));
    total_ += size;
    if (total_ > limits_.totalRawBytes)
      throw MapWadError("the map's files add up to more than " +
                        DigitGrouping::format(limits_.totalRawBytes) + " bytes");
    if (static_cast<std::int64_t>(wad_.files.size()) >= limits_.files)
      throw MapWadError("the map has more than " + std::to_string(limits_.files) + " files");
    // The link test above and this open can race; O_NOFOLLOW closes the gap.
    FileHandle file(::openat(dirfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!file) {
      if (errno == ELOOP) throw MapWadError(path + " is a link, which isn't allowed");
      throw platformError(path);
    }
    struct stat info;
    if (::fstat(file.fd(), &info) != 0) throw platformError(path);
    if (!S_ISREG(info.st_mode)) throw MapWadError(path + " isn't an ordinary file");
    Bytes bytes = readUpTo(file.fd(), limit + 1, path);
    if (static_cast<std::int64_t>(bytes.size()) > limit) throw MapWadError(path + " grew while it was read");
    wad_.files.emplace(path, std::move(bytes));
  }

  std::string folder_;
  const MapZip::Limits& limits_;
  MapWad wad_;
  std::int64_t items_ = 0;
  std::int64_t total_ = 0;
};

}  // namespace

MapWad MapWad::read(const std::filesystem::path& folder, const MapWadLimits& limits) {
  std::string shown = folder.string();
  std::error_code error;
  auto resolved = std::filesystem::canonical(folder, error);
  if (error || !std::filesystem::is_directory(resolved, error) || error)
    throw MapWadError(shown + " isn't a folder");
  FileHandle root(::open(resolved.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!root) throw MapWadError(shown + " can't be read");
  return FolderReader(shown, limits.zip).read(root.fd());
}

MapWad MapWad::readContents(const std::filesystem::path& location, const MapWadLimits& limits) {
  struct stat info;
  bool known = ::stat(location.c_str(), &info) == 0;
  if (known && S_ISDIR(info.st_mode)) return read(location, limits);
  std::int64_t cap = limits.zip.fileBytes;
  if (known && info.st_size > cap)
    throw MapWadError("the file is " + DigitGrouping::format(info.st_size) + " bytes; a map can be at most " +
                      DigitGrouping::format(cap));
  FileHandle file(::open(location.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file) throw platformError(location.string());
  // One byte past the cap lets the zip reader refuse a file that grew.
  return decode(readUpTo(file.fd(), cap + 1, location.string()), limits);
}

void MapWad::writeFolder(const std::filesystem::path& folder) const {
  std::filesystem::create_directories(folder);
  FileHandle root = openFolder(folder);
  for (const auto& [path, bytes] : files) {
    if (!kind(path)) continue;
    auto slash = path.find('/');
    if (slash == std::string::npos) {
      writeAtomically(root.fd(), path, bytes, path);
      continue;
    }
    std::string sub = path.substr(0, slash);
    if (::mkdirat(root.fd(), sub.c_str(), 0777) != 0 && errno != EEXIST) throw platformError(sub);
    FileHandle dir(::openat(root.fd(), sub.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir) throw platformError(sub);
    writeAtomically(dir.fd(), path.substr(slash + 1), bytes, path);
  }
}

void MapWad::write(const std::filesystem::path& location) const {
  writeFileAtomically(location, zipped());
}

}  // namespace tavik
