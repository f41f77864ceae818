#pragma once
// The studio's list of every map the author can open: their own maps (one
// folder each under the library folder), the built-in maps, the example maps
// and the folders and packed maps opened from elsewhere, with the recent
// list, and one cached project per map. It lives on the main thread for the
// whole run of the studio. It also makes, renames, duplicates and trashes
// maps, the last two with undo.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikFoundation/Defaults/UserDefaults.h"
#include "TavikFoundation/Files/Trash.h"
#include "TavikFoundation/Runtime/Observable.h"
#include "TavikFoundation/Runtime/UndoManager.h"
#include "Tavik_Zaza/Project/MapProject.h"

namespace tavik {

class Library {
 public:
  struct Entry {
    enum class Kind { mine, builtIn, example, opened };
    Kind kind = Kind::mine;
    std::string name;
    // An absolute path; a built-in map's pack name.
    std::string location;

    // The kind's case name, a colon and the location: stored in the recent
    // list, so its text must never change.
    std::string id() const;
    bool isEditable() const;
    // The icon name the sidebar shows (a freedesktop icon name).
    std::string symbol() const;
    static std::string_view caseName(Kind kind);
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  struct Environment {
    MapProject::Environment project;
    UserDefaults* defaults = nullptr;
    // The built-in packs' index; empty in a build without built-in maps.
    std::function<BuiltInPacks::Index()> builtInIndex;
    // The folder of the example maps (.tavikwad files at its top), if any.
    std::optional<std::filesystem::path> examples;
    Trash trash = Trash::home();
    // Where copies of trashed maps are kept for undo: a private folder.
    std::filesystem::path keptCopies;
    // The locale whose collation orders the author's maps; empty for the user's.
    std::string collation;
  };

  static constexpr const char* bookmarksKey = "zaza.opened.bookmarks";
  static constexpr const char* recentKey = "zaza.recent";
  static constexpr std::size_t bookmarkLimit = 30;
  static constexpr std::size_t recentLimit = 12;

  // "Tavik Zaza" in the user's documents folder.
  static std::filesystem::path folder();
  // "$XDG_DATA_HOME/tavik/Recently Deleted".
  static std::filesystem::path standardKeptCopies();

  Library(std::filesystem::path root, Environment environment);
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // Lists.
  Observable<std::vector<Entry>> mine;
  Observable<std::vector<Entry>> builtIn;
  Observable<std::vector<Entry>> examples;
  Observable<std::vector<Entry>> opened;
  Observable<std::vector<Entry>> recent;
  UndoManager undo;
  Observable<std::optional<Clock::WallTime>> lastChange;

  void reload();
  std::vector<Entry> all() const;
  std::optional<Entry> entryForFolder(const std::filesystem::path& folder) const;
  std::optional<Entry> entry(std::string_view id) const;
  static std::string displayPath(const std::string& path);

  // Projects.
  std::shared_ptr<MapProject> project(const Entry& entry);
  using Loaded = std::function<void(std::shared_ptr<MapProject>, std::exception_ptr)>;
  void load(const Entry& entry, Loaded done);
  std::shared_ptr<MapProject> cachedProject(const Entry& entry) const;
  // Saves every cached project with unsaved changes; a failure is handed to
  // `failed` (the map and the failure's text) and the others are still saved.
  using SaveFailed = std::function<void(const MapProject&, const std::string&)>;
  void saveAll(const SaveFailed& failed = {});

  // Opened folders and recent maps.
  Entry open(const std::filesystem::path& file);
  void removeFromList(const Entry& entry);
  void noteOpened(const Entry& entry);

  // Operations.
  static std::string slug(std::string_view name);
  std::filesystem::path newFolder(std::string_view name) const;
  Entry rename(const Entry& entry, std::string_view name);
  Entry makeEditable(const std::shared_ptr<MapProject>& project, const std::optional<Entry>& from);
  Entry duplicate(const Entry& entry);
  void moveToTrash(const Entry& entry, bool undoable);

  const std::filesystem::path& root() const { return root_; }

 private:
  struct Recent {
    std::string id;
    double date = 0;  // seconds since 2001-01-01 00:00:00 UTC
  };

  std::vector<Entry> listMine() const;
  std::vector<Entry> listBuiltIn() const;
  std::vector<Entry> listExamples() const;
  MapProject::Source sourceOf(const Entry& entry) const;
  std::shared_ptr<MapProject> cache(const Entry& entry, std::shared_ptr<MapProject> project);

  void restoreOpened();
  void saveOpened(const std::filesystem::path& adding);
  std::vector<std::string> bookmarks() const;
  void storeBookmarks(const std::vector<std::string>& list);
  void loadRecent();
  std::vector<Recent> recentList() const;
  void saveRecent(const std::vector<Recent>& list);
  void forgetRecent(const std::string& id);
  void renameRecent(const std::string& from, const std::string& to);

  void putBack(const std::filesystem::path& folder, const std::optional<std::filesystem::path>& fromTrash,
               const std::optional<std::filesystem::path>& kept);
  void registerUndo(const std::string& name, std::function<void(Library&)> action);

  std::filesystem::path root_;
  Environment environment_;
  std::map<std::string, std::shared_ptr<MapProject>> projects_;
  // Lets undo steps and loads outlive the library harmlessly.
  std::shared_ptr<Library*> self_ = std::make_shared<Library*>(this);
};

}  // namespace tavik
