#pragma once
// The studio's shared state, on the main thread: the open map, the workspace
// mode, the sidebar's selection, the sheets, panels and dialogs anything has
// asked for, the error text, the notice, the focus request and what the
// workspaces share. Its operations are the map commands of the menus, the
// sidebar, the entry menu and the welcome page. None throws: a failure ends
// as one sentence in `openError`, a success the author should notice as a
// `notice`.
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TavikFoundation/Defaults/UserDefaults.h"
#include "TavikFoundation/Runtime/Observable.h"
#include "TavikFoundation/Runtime/UndoManager.h"
#include "Tavik_Zaza/Library/Library.h"
#include "Tavik_Zaza/Studio/MapExportDocument.h"
#include "Tavik_Zaza/Studio/StudioFocus.h"
#include "Tavik_Zaza/Studio/StudioNotice.h"
#include "Tavik_Zaza/Studio/WorkspaceMode.h"

namespace tavik {

class Studio {
 public:
  using Entry = Library::Entry;
  // Where a failed save that nobody waits for (closing, quitting) is told:
  // the map's name and the failure's text. Standard error by default.
  using LostSave = std::function<void(const std::string& name, const std::string& error)>;

  explicit Studio(Library& library);
  Studio(const Studio&) = delete;
  Studio& operator=(const Studio&) = delete;

  Library& library;

  Observable<std::optional<std::string>> selection;
  Observable<std::shared_ptr<MapProject>> project;
  Observable<WorkspaceMode> mode{WorkspaceMode::plan};
  Observable<bool> showingNewMap;
  Observable<bool> showingNewFromGPX;
  Observable<std::optional<std::string>> openError;
  Observable<std::optional<Entry>> opening;
  Observable<bool> showingSettings;
  Observable<bool> showingOpenPanel;
  Observable<std::optional<MapExportDocument>> exporting;
  Observable<std::optional<std::string>> packing;
  Observable<std::optional<Entry>> renaming;
  Observable<bool> confirmingRevert;
  Observable<std::optional<StudioNotice>> notice;
  Observable<std::optional<std::filesystem::path>> pendingGPX;
  Observable<std::optional<std::string>> routeID;
  Observable<std::optional<int>> selectedPlacement;
  Observable<std::optional<StudioFocus>> focus;
  Observable<std::optional<std::string>> modelToPlace;
  // Not observed: the task packing the map for export.
  Cancellable packTask;
  LostSave lostSave;

  std::optional<Entry> openEntry() const;
  UndoManager* undoTarget() const;
  UndoManager* redoTarget() const;

  // Map commands.
  void open(const Entry& entry, std::optional<WorkspaceMode> mode = std::nullopt);
  // Calls `done` on the main thread once no map is being opened (at once when
  // none is). Cancelling the handle drops the call.
  Cancellable waitUntilOpen(std::function<void()> done);
  void openNewMap(const std::filesystem::path& folder);
  void close();
  void save();
  void reloadFromDisk();
  void editCopy();
  void duplicate(const Entry& entry);
  void rename(const Entry& entry, const std::string& name);
  void moveToTrash(const Entry& entry);
  void removeFromList(const Entry& entry);
  void exportOpenMap();
  void cancelPacking();
  // A packed map, a map folder or a GPX track; anything else is refused.
  void openFile(const std::filesystem::path& url);
  // Saves every open map with unsaved changes (the window going quiet, the
  // app quitting); a failure goes to `lostSave` and the walk goes on.
  void saveOpenMaps();
  // Applies the "zaza-" launch flags of `defaults`, then calls `done`.
  void applyLaunchFlags(const UserDefaults& defaults, std::function<void()> done = {});

  // The file name an export proposes for the open map.
  std::string exportFileName() const;

 private:
  void setProject(std::shared_ptr<MapProject> next);
  void loaded(const Entry& entry, std::optional<WorkspaceMode> mode, std::shared_ptr<MapProject> map,
              std::exception_ptr error);
  void openingChanged();
  void applyFlagsAfterOpen(const UserDefaults& defaults);
  void openFlag(const std::string& value);

  struct Waiter {
    Cancellable handle;
    std::function<void()> done;
  };
  std::vector<Waiter> waiters_;
  Subscription openingWatch_;
  std::shared_ptr<Studio*> self_ = std::make_shared<Studio*>(this);
};

// The text of a caught failure, for the studio's sentences.
std::string errorText(const std::exception_ptr& error);

}  // namespace tavik
