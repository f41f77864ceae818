// Taking in changes made on disk, and going back to the files as opened.
// Each is one ordinary change with its own undo step.
#include "TavikCore/Container/MapWad.h"
#include "Tavik_Zaza/Project/MapProject.h"

namespace tavik {

namespace {

// Names the signatures file with its held bytes when the difference does not
// name it, so that the change keeps the signatures as the other state has them.
void keepSignatures(ChangeSet& difference, const FileSet& files) {
  if (!difference.contains(MapWad::signaturesEntry))
    difference.emplace(MapWad::signaturesEntry, MapFiles::find(files, MapWad::signaturesEntry));
}

}  // namespace

void MapProject::reloadFromDisk(Reloaded done) {
  if (!source->isFolder()) {
    done({}, nullptr);
    return;
  }
  if (!unsaved_.empty()) {
    try {
      save();
    } catch (...) {
      done({}, std::current_exception());
      return;
    }
  }
  // The read goes through the writer, after every save handed over before
  // it, so it never sees a save half written.
  writer_->async([asked = *files, folder = source->url, main = environment_.runtime.main,
                  weak = weak_from_this(), done = std::move(done)] {
    std::exception_ptr error;
    FileSet disk;
    try {
      disk = MapFiles::shared(MapWad::read(folder, MapWadLimits::standard).files);
    } catch (...) {
      error = std::current_exception();
    }
    main->post([asked, disk, error, weak, done] {
      auto project = weak.lock();
      if (!project) return;
      if (error)
        done({}, error);
      else
        project->takeInFromDisk(asked, disk, done);
    });
  });
}

void MapProject::takeInFromDisk(const FileSet& asked, const FileSet& disk, const Reloaded& done) {
  // The difference is taken from the files as they were when the reload was
  // asked for: a path edited in the studio while the disk was read keeps
  // the newer edit, which stays unsaved.
  auto difference = MapFiles::difference(asked, disk);
  std::erase_if(difference, [&](const auto& entry) {
    return !MapFiles::same(MapFiles::find(asked, entry.first), data(entry.first));
  });
  if (difference.empty()) {
    done({}, nullptr);
    return;
  }
  auto result = MapFiles::paths(difference);
  keepSignatures(difference, *files);
  set(difference, "Changes on Disk");
  for (const auto& [path, bytes] : difference) unsaved_.erase(path);
  if (unsaved_.empty()) {
    autosaveTask_.cancel();
    if (savesInFlight_ == 0) {
      dirty.set(false);
      saveState.set(SaveState::saved());
    }
  }
  done(result, nullptr);
}

void MapProject::revertToOpened() {
  auto difference = MapFiles::difference(*files, openedFiles_);
  if (difference.empty()) return;
  keepSignatures(difference, *files);
  set(difference, "Revert to Opened");
}

}  // namespace tavik
