#include "TavikCore/Plans/PlanCatalog.h"

#include <algorithm>
#include <fstream>
#include <set>

#include "TavikCore/Plans/PlanFile.h"

namespace tavik {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> readSmallFile(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  const auto size = fs::file_size(path, error);
  if (error || size > PlanFile::mostBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<std::uintmax_t>(in.gcount()) != size || in.peek() != std::char_traits<char>::eof())
    return std::nullopt;
  return bytes;
}

bool isJSONName(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".json";
}

}  // namespace

PlanCatalog::Folder PlanCatalog::read(const fs::path& folder, TrainingPlan::Origin origin) {
  Folder out;
  std::error_code error;
  std::vector<fs::path> files;
  fs::directory_iterator it(folder, error);
  if (error) return out;
  for (const auto& entry : it)
    if (isJSONName(entry.path())) files.push_back(entry.path());
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return a.filename().string() < b.filename().string();
  });
  std::set<std::string> ids;
  for (const auto& file : files) {
    const std::string name = file.filename().string();
    const auto bytes = readSmallFile(file);
    if (!bytes) {
      out.problems.push_back(name + ": Couldn't be read.");
      continue;
    }
    try {
      TrainingPlan plan = PlanFile::decode(asBytes(*bytes), origin);
      if (!ids.insert(plan.id).second) {
        out.problems.push_back(name + ": the id \"" + plan.id + "\" is already taken by another plan.");
        continue;
      }
      out.plans.push_back(std::move(plan));
    } catch (const PlanFile::Problem& problem) {
      out.problems.push_back(name + ": " + problem.message());
    }
  }
  return out;
}

std::vector<fs::path> PlanCatalog::sources() {
  std::vector<fs::path> places;
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error) places.push_back(exe.parent_path().parent_path() / "share" / "tavik" / "Plans");
  // The source tree the program was built from, for programs run before the copy is made.
  places.push_back(fs::path(TAVIK_SOURCE_ROOT) / "TavikCore" / "Resources" / "Plans");
  return places;
}

PlanCatalog::Folder PlanCatalog::bundle(const std::vector<fs::path>& sources) {
  for (const auto& place : sources) {
    std::error_code error;
    if (!fs::is_directory(place, error)) continue;
    Folder folder = read(place, TrainingPlan::Origin::library);
    std::stable_sort(folder.plans.begin(), folder.plans.end(),
                     [](const TrainingPlan& a, const TrainingPlan& b) {
                       if (a.order != b.order) return a.order && (!b.order || *a.order < *b.order);
                       return a.id < b.id;
                     });
    return folder;
  }
  return {{}, {"There's no Plans folder in the app."}};
}

const PlanCatalog::Folder& PlanCatalog::bundled() {
  static const Folder folder = bundle(sources());
  return folder;
}

std::optional<TrainingPlan> PlanCatalog::find(const std::string& id, const std::vector<TrainingPlan>& among) {
  for (const auto* list : {&library(), &among})
    for (const auto& plan : *list)
      if (plan.id == id) return plan;
  return std::nullopt;
}

}  // namespace tavik
