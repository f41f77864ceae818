// Putting a made map's files into their new folder.
#include <cerrno>
#include <system_error>

#include "TavikFoundation/Files/AtomicFile.h"
#include "TavikFoundation/Files/FileDescriptor.h"
#include "TavikFoundation/Files/InsideFolder.h"
#include "Tavik_Zaza/Maker/MapMaker.h"
#include "Tavik_Zaza/Maker/MapMakerError.h"

namespace tavik {

namespace fs = std::filesystem;

void MapMaker::write(const MapZip::Files& files, const fs::path& folder) {
  // Every path is checked before anything is made: a file named by an outside
  // builder must never land beside the folder or above it.
  for (const auto& [path, bytes] : files)
    if (auto problem = InsideFolder::pathProblem(path))
      throw MapMakerError("The map's file \u201C" + path + "\u201D can't be written: its path " + *problem +
                          ".");
  std::error_code listing;
  for (fs::directory_iterator it(folder, listing), end; !listing && it != end; it.increment(listing)) {
    if (it->path().filename().string().starts_with(".")) continue;
    throw MapMakerError(folder.string() + " already has files in it: choose an empty folder or a new name.");
  }
  fs::create_directories(folder);
  FileDescriptor root = InsideFolder::openFolder(folder.string());
  for (const auto& [path, bytes] : files) {
    auto parent = InsideFolder::openParent(root.get(), path, true);
    AtomicFile::write(parent->first.get(), parent->second, bytes, (folder / path).string());
  }
}

}  // namespace tavik
