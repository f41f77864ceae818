// Saving: the autosave 0.8 s after the last change, written in the
// background, and the immediate save that the caller waits for. Both write
// through the project's serial queue, so writes land in the order handed over.
#include <filesystem>
#include <system_error>

#include "Tavik_Zaza/Project/MapProject.h"

namespace tavik {

void MapProject::SaveJob::operator()() const {
  // A folder deleted from outside is made again with the whole map in it,
  // not just the files changed since the last save.
  std::error_code error;
  if (!std::filesystem::exists(folder, error))
    write(all, folder, hook);
  else
    apply(changes, folder, hook);
}

MapProject::SaveJob MapProject::saveJob(ChangeSet changes) const {
  return {std::move(changes), *files, source->url, environment_.writeHook};
}

void MapProject::scheduleAutosave() {
  autosaveTask_.cancel();
  if (!autosaves || !source->isFolder()) return;
  autosaveTask_ = main().postAfter(autosaveDelay, [weak = weak_from_this()] {
    if (auto project = weak.lock()) project->saveInBackground();
  });
}

ChangeSet MapProject::takeUnsaved() {
  ChangeSet changes;
  for (const auto& path : unsaved_) changes.emplace(path, data(path));
  unsaved_.clear();
  return changes;
}

void MapProject::saveInBackground() {
  autosaveTask_.cancel();
  if (!source->isFolder()) return;
  auto changes = takeUnsaved();
  if (changes.empty()) {
    if (savesInFlight_ == 0 && *dirty) {
      dirty.set(false);
      saveState.set(SaveState::saved());
    }
    return;
  }
  ++savesInFlight_;
  saveState.set(SaveState::saving());
  auto paths = MapFiles::paths(changes);
  writer_->async(
      [job = saveJob(std::move(changes)), paths, main = environment_.runtime.main, weak = weak_from_this()] {
        std::optional<std::string> failure;
        try {
          job();
        } catch (const std::exception& error) {
          failure = error.what();
        }
        main->post([weak, paths, failure] {
          if (auto project = weak.lock()) project->finishedSave(paths, failure);
        });
      });
}

void MapProject::finishedSave(const std::set<std::string>& paths, const std::optional<std::string>& failure) {
  --savesInFlight_;
  if (failure) {
    unsaved_.insert(paths.begin(), paths.end());
    saveState.set(SaveState::failed(*failure));
    return;
  }
  lastSaved.set(environment_.runtime.clock().wallNow());
  if (unsaved_.empty() && savesInFlight_ == 0) {
    dirty.set(false);
    saveState.set(SaveState::saved());
  }
}

void MapProject::save() {
  autosaveTask_.cancel();
  if (!source->isFolder()) return;
  auto changes = takeUnsaved();
  auto paths = MapFiles::paths(changes);
  try {
    writer_->sync(saveJob(std::move(changes)));
  } catch (const std::exception& error) {
    unsaved_.insert(paths.begin(), paths.end());
    saveState.set(SaveState::failed(error.what()));
    throw;
  }
  lastSaved.set(environment_.runtime.clock().wallNow());
  if (savesInFlight_ == 0) {
    dirty.set(false);
    saveState.set(SaveState::saved());
  }
}

}  // namespace tavik
