#include "TavikCore/Workouts/WorkoutCatalog.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

#include "TavikCore/Ride/WholeNumber.h"
#include "TavikFoundation/Text/AsciiText.h"

namespace tavik {

namespace fs = std::filesystem;

namespace {

// The folder given to `use`, guarded by its own lock.
struct Chosen {
  std::mutex lock;
  std::optional<fs::path> folder;
};

Chosen& chosen() {
  static Chosen value;
  return value;
}

bool isFolder(const fs::path& folder) {
  std::error_code error;
  return fs::is_directory(folder, error);
}

std::optional<fs::path> walkUp(fs::path folder) {
  std::error_code error;
  if (folder.is_relative()) folder = fs::current_path(error) / folder;
  folder = folder.lexically_normal();
  for (int tried = 0; tried < 12; ++tried) {
    if (isFolder(folder / "Content" / "Workouts")) return folder / "Content" / "Workouts";
    if (folder.parent_path() == folder) break;
    folder = folder.parent_path();
  }
  return std::nullopt;
}

std::optional<fs::path> programFolder() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string first;
  if (!in || !std::getline(in, first, '\0') || first.empty()) return std::nullopt;
  return fs::path(first).parent_path();
}

std::optional<Bytes> readWhole(const fs::path& file) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

WorkoutCatalog::Folder WorkoutCatalog::read(const fs::path& folder, Workout::Origin origin) {
  std::vector<fs::path> files;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return {};
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) return {};
    if (asciiLower(it->path().extension().string()) == ".json") files.push_back(it->path());
  }
  // UTF-8 bytes sort like code points.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return a.filename().string() < b.filename().string();
  });
  Folder out;
  for (const auto& file : files) {
    const std::string name = file.filename().string();
    auto bytes = readWhole(file);
    if (!bytes) {
      out.problems.push_back(name + ": Couldn't be read.");
      continue;
    }
    try {
      out.entries.push_back({file, WorkoutFile::decode(*bytes, origin)});
    } catch (const WorkoutFile::Problem& problem) {
      out.problems.push_back(name + ": " + problem.message);
    }
  }
  return out;
}

WorkoutCatalog::Bundled WorkoutCatalog::bundle(const std::optional<fs::path>& folder) {
  if (!folder) return {{}, std::nullopt, {"There's no Workouts folder in the app."}};
  Folder read = WorkoutCatalog::read(*folder, Workout::Origin::library);
  Bundled out{{}, std::nullopt, read.problems};
  std::set<std::string> ids;
  std::vector<WorkoutFile::Entry> listed;
  for (auto& [file, entry] : read.entries) {
    if (!ids.insert(entry.workout.id).second) {
      out.problems.push_back(file.filename().string() + ": the id \"" + entry.workout.id +
                             "\" is already taken by another workout.");
    } else if (entry.workout.origin == Workout::Origin::test) {
      if (!out.rampTest) out.rampTest = entry.workout;
    } else {
      listed.push_back(std::move(entry));
    }
  }
  std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
    std::int64_t ma = a.workout.minutes(), mb = b.workout.minutes();
    if (ma != mb) return ma < mb;
    if (a.order != b.order) return a.order && (!b.order || *a.order < *b.order);
    return a.workout.id < b.workout.id;
  });
  for (auto& entry : listed) out.library.push_back(std::move(entry.workout));
  return out;
}

Workout WorkoutCatalog::Bundled::ramp() const {
  if (rampTest) return *rampTest;
  return Workout("ramp-test", "Ramp Test", Workout::Focus::test, "", {}, Workout::Origin::test);
}

std::optional<Workout> WorkoutCatalog::Bundled::find(std::string_view id) const {
  Workout test = ramp();
  if (test.id == id) return test;
  for (const auto& w : library) {
    if (w.id == id) return w;
  }
  return std::nullopt;
}

std::vector<std::int64_t> WorkoutCatalog::Bundled::lengths() const {
  std::set<std::int64_t> minutes;
  for (const auto& w : library) minutes.insert(w.minutes());
  return {minutes.begin(), minutes.end()};
}

void WorkoutCatalog::use(const fs::path& folder) {
  std::lock_guard guard(chosen().lock);
  chosen().folder = folder;
}

std::optional<fs::path> WorkoutCatalog::bundledFolder() {
  const auto given = [] {
    std::lock_guard guard(chosen().lock);
    return chosen().folder;
  }();
  if (given && isFolder(*given)) return given;
  if (const char* env = std::getenv(environmentKey); env && *env && isFolder(env)) return fs::path(env);
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    fs::path installed = exe.parent_path().parent_path() / "share" / "tavik" / "Workouts";
    if (isFolder(installed)) return installed;
  }
  if (auto found = walkUp(fs::current_path(error))) return found;
  if (auto program = programFolder()) return walkUp(*program);
  return std::nullopt;
}

const WorkoutCatalog::Bundled& WorkoutCatalog::bundled() {
  static const Bundled value = bundle(bundledFolder());
  return value;
}

const std::vector<Workout>& Workout::library() {
  return WorkoutCatalog::bundled().library;
}

const std::vector<std::int64_t>& Workout::lengths() {
  static const std::vector<std::int64_t> value = WorkoutCatalog::bundled().lengths();
  return value;
}

const Workout& Workout::rampTest() {
  static const Workout value = WorkoutCatalog::bundled().ramp();
  return value;
}

std::optional<Workout> Workout::find(std::string_view id) {
  return WorkoutCatalog::bundled().find(id);
}

}  // namespace tavik
