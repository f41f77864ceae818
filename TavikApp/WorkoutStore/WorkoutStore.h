#pragma once
// The rider's own workouts: the saved list (built, converted and service
// workouts, one JSON file, read entry by entry so one damaged entry costs
// only itself) and the workout folder of workout files the rider imports,
// downloads or drops in, each refused when its id clashes with a built-in,
// a saved workout or another file. Main thread only.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TavikApp/Status/AppStatus.h"
#include "TavikCore/Plans/FTPHistory.h"
#include "TavikCore/Workouts/Workout.h"
#include "TavikCore/Workouts/WorkoutDraft.h"
#include "TavikFoundation/Runtime/Observable.h"
#include "TavikFoundation/Web/HttpClient.h"

namespace tavik {

struct SavedWorkout {
  Workout workout;
  std::optional<WorkoutDraft> draft;
  Date added;

  friend bool operator==(const SavedWorkout&, const SavedWorkout&) = default;
};

class WorkoutStore {
 public:
  static constexpr const char* listName = "workouts.json";
  static constexpr const char* folderName = "Workouts";

  struct ShareFiles {
    std::filesystem::path json;
    std::filesystem::path zwo;
    friend bool operator==(const ShareFiles&, const ShareFiles&) = default;
  };

  // None for a location means the default: the saved list in the data
  // folder, the workout folder in "Tavik" in the documents folder (beside
  // the list when only the list is given). Creates both folders.
  explicit WorkoutStore(std::optional<std::filesystem::path> url = std::nullopt,
                        std::optional<std::filesystem::path> folder = std::nullopt);

  Observable<std::vector<SavedWorkout>> saved;
  Observable<std::vector<Workout>> files;
  Observable<std::vector<std::string>> fileProblems;

  const std::filesystem::path& folder() const { return folder_; }
  const std::filesystem::path& url() const { return url_; }
  const std::map<std::string, std::filesystem::path>& fileURLs() const { return fileURLs_; }

  std::optional<SavedWorkout> find(const std::string& id) const;
  void save(const Workout& workout, const std::optional<WorkoutDraft>& draft = std::nullopt);
  // Removes the folder file of that id, or else every saved entry with it.
  void remove(const std::string& id);
  // Checks a workout file, writes it into the folder under its id, rescans.
  // Throws WorkoutFile::Problem, or the write's std::exception.
  Workout addFile(ByteView bytes);
  // A JSON, ZWO, ERG or MRC file; throws WorkoutImport::Failure,
  // WorkoutFile::Problem or a write's error.
  Workout importFile(const std::filesystem::path& file, double ftp);
  void rescan();

  // The pair of files that share a workout, in this user's own private
  // folder; none when the id can't name a file or a write fails.
  static std::optional<ShareFiles> shareFiles(
      const Workout& workout, const std::optional<std::filesystem::path>& base = std::nullopt);
  // The user's private folder for shared files: "Shared workouts" in
  // $XDG_RUNTIME_DIR, else in "/tmp/tavik-<uid>" (made 0700 and checked).
  static std::optional<std::filesystem::path> shareFolder();
  // Lower-case letters, digits and hyphens, 1 to 64, not starting with a hyphen.
  static bool isFileID(const std::string& id);

  // The featured workout's download (in "FeaturedWorkout.cpp").
  static constexpr std::int64_t featuredLimit = 262'144;
  using Fetch = std::function<Bytes(const WebAddress&)>;
  // The first folder workout with the featured id.
  std::optional<Workout> has(const AppStatus::FeaturedWorkout& featured) const;
  // The body of an https link (redirects stay on https), at most
  // `featuredLimit` bytes; throws WorkoutFile::Problem with the text the card
  // shows, or HttpClient::Failure for a failed transfer. `host` names the
  // maker's web host in the message of a refused answer. Any thread.
  static Bytes download(const HttpClient& client, const WebAddress& url, const std::string& host,
                        const HttpCancel* cancel = nullptr);
  // Fetches the featured workout, checks it is the one featured and adds it
  // as a folder file; nothing is written on any failure.
  Workout add(const AppStatus::FeaturedWorkout& featured, const Fetch& fetch);

  static std::vector<SavedWorkout> load(
      const std::filesystem::path& url,
      std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count());

 private:
  std::optional<std::string> clash(const Workout& workout) const;
  void write() const;

  std::filesystem::path url_;
  std::filesystem::path folder_;
  std::map<std::string, std::filesystem::path> fileURLs_;
};

}  // namespace tavik
