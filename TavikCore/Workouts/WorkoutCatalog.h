#pragma once
// Folders of workout files: the built-in library that ships with the system
// and any other folder, such as the rider's own workouts.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Workouts/WorkoutFile.h"

namespace tavik {

struct WorkoutCatalog {
  struct FileEntry {
    std::filesystem::path file;
    WorkoutFile::Entry entry;
  };
  struct Folder {
    std::vector<FileEntry> entries;  // in file-name order
    std::vector<std::string> problems;
  };
  struct Bundled {
    std::vector<Workout> library;
    std::optional<Workout> rampTest;
    std::vector<std::string> problems;

    // The built-in ramp test, or an empty one when the folder has none.
    Workout ramp() const;
    std::optional<Workout> find(std::string_view id) const;
    std::vector<std::int64_t> lengths() const;
  };

  static constexpr const char* environmentKey = "TAVIK_WORKOUTS";

  // Never fails: a folder that can't be listed gives nothing.
  static Folder read(const std::filesystem::path& folder, Workout::Origin origin);
  // The built-in catalogue of a folder, or of none (a missing folder).
  static Bundled bundle(const std::optional<std::filesystem::path>& folder);

  // Where the built-in "Workouts" folder is: a folder given to `use`, the
  // environment, the installed resources, or "Content/Workouts" above the
  // working folder or the program.
  static std::optional<std::filesystem::path> bundledFolder();
  static void use(const std::filesystem::path& folder);
  // Built on first use and kept for the life of the process.
  static const Bundled& bundled();
};

}  // namespace tavik
