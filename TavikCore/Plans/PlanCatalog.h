#pragma once
// Training plans gathered from whole folders of plan files: the plans that
// come with the program and the rider's own. A file that can't be used
// becomes one problem line and the others are still read.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Plans/TrainingPlan.h"

namespace tavik {

struct PlanCatalog {
  struct Folder {
    std::vector<TrainingPlan> plans;
    std::vector<std::string> problems;
  };

  // Only regular files of at most 1 MiB ending in ".json" (any case), by name.
  static Folder read(const std::filesystem::path& folder, TrainingPlan::Origin origin);
  // The program's own plans, read once, by order and then id.
  static const Folder& bundled();
  static const std::vector<TrainingPlan>& library() { return bundled().plans; }
  static std::optional<TrainingPlan> find(const std::string& id, const std::vector<TrainingPlan>& among);

  // Where the program's plans are looked for: "share/tavik/Plans" above the
  // program's folder, then the source tree's copy.
  static std::vector<std::filesystem::path> sources();
  // The program's plans of the first source that exists, sorted.
  static Folder bundle(const std::vector<std::filesystem::path>& sources);
};

}  // namespace tavik
