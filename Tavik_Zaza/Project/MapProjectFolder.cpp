// Reading a map into a project and writing file sets back into folders.
// Every path is checked to be a plain relative path and every folder on the
// way is opened without following links, so nothing is written or removed
// outside the map folder.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikCore/Container/MapWad.h"
#include "TavikFoundation/Files/InsideFolder.h"
#include "Tavik_Zaza/Project/MapProject.h"

namespace tavik {

namespace {

namespace fs = std::filesystem;

void refuseBadPaths(const std::map<std::string, SharedBytes>& files) {
  for (const auto& [path, bytes] : files)
    if (auto problem = InsideFolder::pathProblem(path))
      throw MapWadError("\"" + path + "\" isn't a path inside a map folder: it " + *problem);
}

std::vector<std::string> names(int dirfd) {
  std::vector<std::string> out;
  int fd = ::fcntl(dirfd, F_DUPFD_CLOEXEC, 0);
  DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!dir) {
    if (fd >= 0) ::close(fd);
    return out;
  }
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") out.push_back(std::move(name));
  }
  ::closedir(dir);
  return out;
}

// Kept whatever a file set says: the map maker's working files and litter.
bool isKept(const std::string& path) {
  if (path.starts_with(std::string(MapWad::makersFolder) + "/")) return true;
  for (const char* tool : MapWad::toolFiles)
    if (path == tool) return true;
  return MapWad::isSkipped(path);
}

// Removes the files below an open folder that `files` does not hold.
void removeStale(int dirfd, const std::string& prefix, const FileSet& files) {
  for (const auto& name : names(dirfd)) {
    std::string path = prefix + name;
    if (isKept(path)) continue;
    struct stat info;
    if (::fstatat(dirfd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      FileDescriptor sub(::openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (sub) removeStale(sub.get(), path + "/", files);
    } else if (S_ISREG(info.st_mode) && !files.contains(path)) {
      ::unlinkat(dirfd, name.c_str(), 0);  // a file that stays is no harm
    }
  }
}

bool holds(int dirfd, const std::string& name, const Bytes& bytes) {
  FileDescriptor file(::openat(dirfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info;
  if (!file || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (static_cast<std::size_t>(info.st_size) != bytes.size()) return false;
  Bytes held(bytes.size());
  std::size_t done = 0;
  while (done < held.size()) {
    ssize_t got = ::read(file.get(), held.data() + done, held.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return held == bytes;
}

// Removes a file, or a folder with everything in it, inside an open folder.
void removeItem(int dirfd, const std::string& name, const std::string& shown) {
  struct stat info;
  if (::fstatat(dirfd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) throw systemError(shown);
  if (S_ISDIR(info.st_mode)) {
    FileDescriptor sub(::openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!sub) throw systemError(shown);
    for (const auto& inner : names(sub.get())) removeItem(sub.get(), inner, shown + "/" + inner);
    if (::unlinkat(dirfd, name.c_str(), AT_REMOVEDIR) != 0) throw systemError(shown);
  } else if (::unlinkat(dirfd, name.c_str(), 0) != 0) {
    throw systemError(shown);
  }
}

// After a removal inside a sub-folder: the sub-folder goes too when nothing
// but ".DS_Store" entries is left in it. Failures are of no concern.
void removeIfEmpty(int rootfd, const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return;  // the map folder itself always stays
  std::string folder = path.substr(0, slash);
  auto parent = InsideFolder::openParent(rootfd, folder, false);
  if (!parent) return;
  auto& [parentfd, name] = *parent;
  FileDescriptor sub(::openat(parentfd.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!sub) return;
  auto inside = names(sub.get());
  if (!std::all_of(inside.begin(), inside.end(), [](const std::string& n) { return n == ".DS_Store"; }))
    return;
  for (const auto& litter : inside) ::unlinkat(sub.get(), litter.c_str(), 0);
  ::unlinkat(parentfd.get(), name.c_str(), AT_REMOVEDIR);
}

FileDescriptor makeFolder(const fs::path& folder) {
  fs::create_directories(folder);
  return InsideFolder::openFolder(folder.string());
}

std::map<std::string, Bytes> readSource(const MapProject::Source& source,
                                        const MapProject::Environment& environment) {
  using Kind = MapProject::Source::Kind;
  switch (source.kind) {
    case Kind::folder:
      return MapWad::read(source.url, MapWadLimits::standard).files;
    case Kind::file:
      return MapWad::readContents(source.url, MapWadLimits::standard).files;
    case Kind::builtIn: {
      auto maps = environment.builtInMaps();
      if (!maps) throw MapWadError("Tavik's maps aren't in this build");
      // The name comes from stored lists: one plain folder name only.
      if (InsideFolder::pathProblem(source.pack) || source.pack.find('/') != std::string::npos)
        throw MapWadError("\"" + source.pack + "\" isn't the name of one of Tavik's maps");
      return MapWad::read(*maps / source.pack, MapWadLimits::standard).files;
    }
  }
  return {};
}

}  // namespace

void MapProject::write(const FileSet& files, const fs::path& folder, const AtomicFile::WriteHook& hook) {
  refuseBadPaths(files);
  auto root = makeFolder(folder);
  removeStale(root.get(), "", files);
  for (const auto& [path, bytes] : files) {
    auto parent = InsideFolder::openParent(root.get(), path, true);
    auto& [dirfd, name] = *parent;
    if (holds(dirfd.get(), name, *bytes)) continue;
    AtomicFile::write(dirfd.get(), name, *bytes, path, hook);
  }
}

void MapProject::apply(const ChangeSet& changes, const fs::path& folder, const AtomicFile::WriteHook& hook) {
  refuseBadPaths(changes);
  auto root = makeFolder(folder);
  for (const auto& [path, bytes] : changes) {
    auto parent = InsideFolder::openParent(root.get(), path, bytes != nullptr);
    if (bytes) {
      AtomicFile::write(parent->first.get(), parent->second, *bytes, path, hook);
      continue;
    }
    if (!parent) continue;  // its folder is gone, and the file with it
    struct stat info;
    if (::fstatat(parent->first.get(), parent->second.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;
      throw systemError(path);
    }
    removeItem(parent->first.get(), parent->second, path);
    removeIfEmpty(root.get(), path);
  }
}

void MapProject::load(Source source, Environment environment, Loaded done) {
  auto* background = environment.runtime.background;
  background->async(
      [source = std::move(source), environment = std::move(environment), done = std::move(done)] {
        std::exception_ptr error;
        std::map<std::string, Bytes> read;
        try {
          read = readSource(source, environment);
        } catch (...) {
          error = std::current_exception();
        }
        auto* main = environment.runtime.main;
        main->post([source, environment, done, error, files = MapFiles::shared(std::move(read))] {
          if (error)
            done(nullptr, error);
          else
            done(make(source, files, environment), nullptr);
        });
      });
}

std::shared_ptr<MapProject> MapProject::open(const std::string& builtIn, Environment environment) {
  auto source = Source::builtIn(builtIn);
  if (!environment.builtInMaps) environment.builtInMaps = [] { return BuiltInPacks::locate(); };
  auto files = MapFiles::shared(readSource(source, environment));
  return make(std::move(source), std::move(files), std::move(environment));
}

void MapProject::packed(std::function<void(Bytes)> done) const {
  auto runtime = environment_.runtime;
  runtime.background->async([snapshot = *files, runtime, done = std::move(done)] {
    auto zipped = MapWad{MapFiles::plain(snapshot)}.zipped();
    runtime.main->post([done, zipped = std::move(zipped)] { done(zipped); });
  });
}

void MapProject::moveFolder(const fs::path& to) {
  if (!source->isFolder() || to == source->url) return;
  auto from = source->url;
  writer_->sync([&] {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
      throw fs::filesystem_error("the map's folder can't be moved", from, to,
                                 std::error_code(errno, std::generic_category()));
  });
  source.set(Source::folder(to));
}

void MapProject::makeEditable(const fs::path& folder) {
  write(*files, folder, environment_.writeHook);
  source.set(Source::folder(folder));
  unsaved_.clear();
  dirty.set(false);
  saveState.set(SaveState::saved());
  lastSaved.set(environment_.runtime.clock().wallNow());
}

}  // namespace tavik
