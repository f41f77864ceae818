#pragma once
// The map open in the studio: its files in memory, changed only by whole
// files under the name of an undo action, re-checked 0.35 s after the last
// change, saved 0.8 s after it, reloaded from disk and reverted on request.
// A project and every field of it belong to the main thread; reading,
// checking and packing run on the background queue on copies of the files,
// and every write into the folder goes through the project's own serial
// queue.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TavikCore/Check/MapReport.h"
#include "TavikFoundation/Files/AtomicFile.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/Runtime/Observable.h"
#include "TavikFoundation/Runtime/Runtime.h"
#include "TavikFoundation/Runtime/UndoManager.h"
#include "TavikNet/Bytes/UUID.h"
#include "Tavik_Zaza/Project/MapFiles.h"

namespace tavik {

class MapProject : public std::enable_shared_from_this<MapProject> {
 public:
  // Where the map lives. Only a folder is ever written.
  struct Source {
    enum class Kind { folder, builtIn, file };
    Kind kind = Kind::folder;
    std::filesystem::path url;  // folder and file
    std::string pack;           // builtIn: the pack's folder name

    static Source folder(std::filesystem::path url) { return {Kind::folder, std::move(url), {}}; }
    static Source builtIn(std::string pack) { return {Kind::builtIn, {}, std::move(pack)}; }
    static Source file(std::filesystem::path url) { return {Kind::file, std::move(url), {}}; }
    bool isFolder() const { return kind == Kind::folder; }
    friend bool operator==(const Source&, const Source&) = default;
  };

  // What the root window shows of the map's saving.
  struct SaveState {
    enum class Kind { failed, readOnly, saved, edited, saving };
    Kind kind = Kind::saved;
    std::string failure;  // the failure's text, for `failed`

    static SaveState failed(std::string text) { return {Kind::failed, std::move(text)}; }
    static SaveState readOnly() { return {Kind::readOnly, {}}; }
    static SaveState saved() { return {Kind::saved, {}}; }
    static SaveState edited() { return {Kind::edited, {}}; }
    static SaveState saving() { return {Kind::saving, {}}; }
    friend bool operator==(const SaveState&, const SaveState&) = default;
  };

  // What a project is given from outside.
  struct Environment {
    Runtime runtime;
    // The game maintainers' public keys as lower-case hex; a good signature
    // by one of them marks the map as checked by Tavik.
    std::vector<std::string> maintainerKeys;
    // Where the built-in maps are; nothing in a build without them.
    std::function<std::optional<std::filesystem::path>()> builtInMaps;
    // Passed to every file write; tests fail writes through it.
    AtomicFile::WriteHook writeHook;
  };

  using Report = std::shared_ptr<const MapReport>;
  using WallTime = Clock::WallTime;

  static constexpr const char* saveQueueLabel = "TavikZaza.MapProject.save";
  static constexpr Clock::Duration checkDelay = seconds(0.35);

  // Makes a project over a source and the files read from it, and starts
  // its first check at once.
  static std::shared_ptr<MapProject> make(Source source, FileSet files, Environment environment);
  ~MapProject();
  MapProject(const MapProject&) = delete;
  MapProject& operator=(const MapProject&) = delete;

  // Loading, packing and writing.
  using Loaded = std::function<void(std::shared_ptr<MapProject>, std::exception_ptr)>;
  // Reads the source on the background queue and hands the new project (or
  // the error) to `done` on the main queue.
  static void load(Source source, Environment environment, Loaded done);
  // A built-in map's project, read on the calling thread. Throws.
  static std::shared_ptr<MapProject> open(const std::string& builtIn, Environment environment);
  // The .tavikwad bytes of the files as they are now, to `done` on the main queue.
  void packed(std::function<void(Bytes)> done) const;
  // Makes `folder` hold exactly `files`, leaving the map maker's paths and
  // system litter alone; writes only files whose bytes differ. Throws.
  static void write(const FileSet& files, const std::filesystem::path& folder,
                    const AtomicFile::WriteHook& hook = {});
  // Writes and removes the changed files inside `folder`. Throws.
  static void apply(const ChangeSet& changes, const std::filesystem::path& folder,
                    const AtomicFile::WriteHook& hook = {});
  void moveFolder(const std::filesystem::path& to);
  void makeEditable(const std::filesystem::path& folder);

  // Changing files: every editor goes through here.
  void set(ChangeSet changes, const std::string& action);

  // Saving.
  void save();
  void saveInBackground();
  // Waits until every write handed to the project's queue has finished (the
  // app calls it before it quits; completions still arrive on the main queue).
  void flushWrites() { writer_->drain(); }

  // Reload and revert. `done` gets, on the main queue, the paths that
  // differed between the project and its folder, or the error.
  using Reloaded = std::function<void(std::set<std::string>, std::exception_ptr)>;
  void reloadFromDisk(Reloaded done);
  void revertToOpened();

  // Reading.
  const UUID& id() const { return id_; }
  const Environment& environment() const { return environment_; }
  const FileSet& openedFiles() const { return openedFiles_; }
  SharedBytes data(const std::string& path) const { return MapFiles::find(*files, path); }
  std::optional<JSONValue> json(const std::string& path) const;
  std::string name() const;
  bool isSigned() const;
  std::vector<MapIssue> errors() const { return issues(MapIssue::Severity::error); }
  std::vector<MapIssue> warnings() const { return issues(MapIssue::Severity::warning); }
  std::optional<std::string> checkedID() const;
  const std::set<std::string>& unsaved() const { return unsaved_; }

  // Observed fields.
  Observable<Source> source;
  Observable<FileSet> files;
  Observable<Report> report;
  Observable<bool> checking;
  Observable<bool> dirty;
  Observable<SaveState> saveState;
  Observable<std::optional<WallTime>> lastSaved;
  Observable<std::int64_t> revision;
  Observable<std::optional<WallTime>> lastChange;

  // Not observed.
  UndoManager undo;
  bool autosaves = true;
  Clock::Duration autosaveDelay = seconds(0.8);

 private:
  MapProject(Source source, FileSet files, Environment environment);
  std::vector<MapIssue> issues(MapIssue::Severity severity) const;
  void changed(const std::set<std::string>& paths);
  void recheck(bool now);
  void scheduleAutosave();
  ChangeSet takeUnsaved();
  void finishedSave(const std::set<std::string>& paths, const std::optional<std::string>& failure);
  void takeInFromDisk(const FileSet& asked, const FileSet& disk, const Reloaded& done);
  MainQueue& main() const { return *environment_.runtime.main; }

  // Writes a save's changes; when the folder has gone, writes every file.
  struct SaveJob {
    ChangeSet changes;
    FileSet all;
    std::filesystem::path folder;
    AtomicFile::WriteHook hook;
    void operator()() const;
  };
  SaveJob saveJob(ChangeSet changes) const;

  UUID id_;
  Environment environment_;
  FileSet openedFiles_;
  std::set<std::string> unsaved_;
  Cancellable autosaveTask_;
  std::int64_t savesInFlight_ = 0;
  Cancellable checkTask_;
  Cancellable checkTimer_;
  // Last: it finishes every handed-over write before the rest goes.
  std::unique_ptr<SerialQueue> writer_;
};

}  // namespace tavik
