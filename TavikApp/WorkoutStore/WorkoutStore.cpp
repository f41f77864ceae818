#include "TavikApp/WorkoutStore/WorkoutStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "TavikApp/ProgressSync/SafeFile.h"
#include "TavikCore/Settings/Localizer.h"
#include "TavikCore/Workouts/WorkoutCatalog.h"
#include "TavikCore/Workouts/WorkoutFile.h"
#include "TavikCore/Workouts/WorkoutImport.h"
#include "TavikCore/Workouts/WorkoutZWO.h"
#include "TavikFoundation/Files/AtomicFile.h"
#include "TavikFoundation/Files/FileDescriptor.h"
#include "TavikFoundation/Files/UserFolders.h"

namespace tavik {

namespace fs = std::filesystem;

namespace {

constexpr const char* problemComment = "Workouts: a workout file's problem: %@ is its id.";

std::string lowered(std::string text) {
  for (auto& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::optional<SavedWorkout> savedOf(const JSONValue& json) {
  try {
    const auto* o = json.asObject();
    if (!o || !o->find("workout") || !o->find("added")) return std::nullopt;
    SavedWorkout s{Workout::fromJSON(*o->find("workout")), std::nullopt,
                   dateFromStored(JSONValue::number(*o->find("added"), "added"))};
    if (const auto* draft = o->find("draft")) s.draft = WorkoutDraft::fromJSON(*draft);
    return s;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

JSONValue savedJSON(const SavedWorkout& s) {
  JSONObject o;
  o.set("workout", s.workout.toJSON());
  if (s.draft) o.set("draft", s.draft->toJSON());
  o.set("added", JSONValue::number(storedDate(s.added)));
  return JSONValue::object(std::move(o));
}

// A folder only this user can reach: made 0700 when missing, refused when it
// is a link, someone else's, or open to others.
bool privateFolder(const fs::path& folder) {
  ::mkdir(folder.c_str(), 0700);
  struct stat info {};
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & 077) == 0;
}

}  // namespace

bool WorkoutStore::isFileID(const std::string& id) {
  if (id.empty() || id.size() > 64 || id.front() == '-') return false;
  return std::all_of(id.begin(), id.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

WorkoutStore::WorkoutStore(std::optional<fs::path> url, std::optional<fs::path> folder) {
  std::error_code error;
  if (url) {
    url_ = *url;
  } else {
    const auto support = UserFolders::data() / "tavik";
    fs::create_directories(support, error);
    url_ = support / listName;
  }
  if (folder)
    folder_ = *folder;
  else if (url)
    folder_ = url->parent_path() / folderName;
  else
    folder_ = UserFolders::documents() / "Tavik" / folderName;
  fs::create_directories(folder_, error);
  saved.set(load(url_));
  rescan();
}

std::vector<SavedWorkout> WorkoutStore::load(const fs::path& url, std::int64_t now) {
  auto bytes = SafeFile::bytesOf(url);
  if (!bytes) return {};
  std::vector<SavedWorkout> kept;
  bool dropped = true;
  try {
    const auto json = JSONValue::parse(*bytes);
    if (const auto* list = json.asArray()) {
      if (list->empty()) return {};
      for (const auto& item : *list)
        if (auto s = savedOf(item)) kept.push_back(std::move(*s));
      dropped = kept.size() != list->size();
    }
  } catch (const std::exception&) {
    // Not JSON: the whole list is damaged.
  }
  if (dropped) {
    std::error_code error;
    fs::copy_file(url, SafeFile::setAsideName(url, now), error);
  }
  return kept;
}

std::optional<SavedWorkout> WorkoutStore::find(const std::string& id) const {
  for (const auto& s : *saved)
    if (s.workout.id == id) return s;
  return std::nullopt;
}

void WorkoutStore::write() const {
  try {
    JSONArray list;
    for (const auto& s : *saved) list.push_back(savedJSON(s));
    AtomicFile::write(url_, JSONValue::array(std::move(list)).canonicalData(), {}, 0600);
  } catch (const std::exception&) {
    // The list in memory stays current; the next save tries again.
  }
}

void WorkoutStore::save(const Workout& workout, const std::optional<WorkoutDraft>& draft) {
  const auto before = find(workout.id);
  // Now as the list stores it, so a saved entry reads back equal.
  const Date now = dateFromStored(storedDate(std::chrono::system_clock::now()));
  SavedWorkout entry{workout, draft, before ? before->added : now};
  auto list = *saved;
  auto at = std::find_if(list.begin(), list.end(),
                         [&](const SavedWorkout& s) { return s.workout.id == workout.id; });
  if (at != list.end())
    *at = std::move(entry);
  else
    list.insert(list.begin(), std::move(entry));
  saved.set(std::move(list));
  write();
}

void WorkoutStore::remove(const std::string& id) {
  if (auto file = fileURLs_.find(id); file != fileURLs_.end()) {
    std::error_code error;
    fs::remove(file->second, error);
    rescan();
    return;
  }
  auto list = *saved;
  std::erase_if(list, [&](const SavedWorkout& s) { return s.workout.id == id; });
  saved.set(std::move(list));
  write();
}

std::optional<std::string> WorkoutStore::clash(const Workout& workout) const {
  if (workout.isTest())
    return tr("Only Tavik's own ramp test can be a test; take out \"test\": \"ramp\".",
              "Workouts: a workout file's problem. Keep \"test\": \"ramp\" exactly as it is (it's what's in "
              "the file).");
  const auto& library = Workout::library();
  const bool builtIn =
      workout.id == Workout::rampTest().id ||
      std::any_of(library.begin(), library.end(), [&](const Workout& w) { return w.id == workout.id; });
  if (builtIn)
    return tr("The id \"%@\" belongs to a workout that comes with Tavik. Give yours an id of its own.",
              problemComment, workout.id);
  if (find(workout.id))
    return tr("The id \"%@\" is already used by one of your imported or built workouts.", problemComment,
              workout.id);
  return std::nullopt;
}

void WorkoutStore::rescan() {
  auto folder = WorkoutCatalog::read(folder_, Workout::Origin::imported);
  std::vector<std::string> problems = folder.problems;
  std::vector<Workout> workouts;
  std::map<std::string, fs::path> urls;
  for (const auto& item : folder.entries) {
    const auto& workout = item.entry.workout;
    auto message = clash(workout);
    if (!message)
      if (auto first = urls.find(workout.id); first != urls.end())
        message = tr("The id \"%@\" is already used by %@.",
                     "Workouts: a workout file's problem: %1$@ is its id, %2$@ another file's name.",
                     workout.id, first->second.filename().string());
    if (message) {
      problems.push_back(item.file.filename().string() + ": " + *message);
      continue;
    }
    urls[workout.id] = item.file;
    workouts.push_back(workout);
  }
  files.set(std::move(workouts));
  fileProblems.set(std::move(problems));
  fileURLs_ = std::move(urls);
}

Workout WorkoutStore::addFile(ByteView bytes) {
  auto workout = WorkoutFile::decode(bytes, Workout::Origin::imported).workout;
  if (auto message = clash(workout)) throw WorkoutFile::Problem(*message);
  if (!isFileID(workout.id))
    throw WorkoutFile::Problem(tr("The id \"%@\" can't name a file.", problemComment, workout.id));
  const auto target = folder_ / (workout.id + ".json");
  AtomicFile::write(target, bytes, {}, 0644);
  if (auto held = fileURLs_.find(workout.id); held != fileURLs_.end()) {
    std::error_code error;
    if (fs::weakly_canonical(held->second, error) != fs::weakly_canonical(target, error))
      fs::remove(held->second, error);
  }
  rescan();
  return workout;
}

Workout WorkoutStore::importFile(const fs::path& file, double ftp) {
  auto bytes = SafeFile::bytesOf(file);
  if (!bytes) throw WorkoutImport::Failure(WorkoutImport::Failure::Kind::unreadable);
  if (lowered(file.extension().string()) == ".json") return addFile(*bytes);
  auto workout = WorkoutImport::read(*bytes, file.filename().string(), ftp);
  save(workout);
  return workout;
}

std::optional<fs::path> WorkoutStore::shareFolder() {
  fs::path base;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime == '/' && privateFolder(runtime)) {
    base = runtime;
  } else {
    base = fs::temp_directory_path() / ("tavik-" + std::to_string(::geteuid()));
    if (!privateFolder(base)) return std::nullopt;
  }
  auto folder = base / "Shared workouts";
  if (!privateFolder(folder)) return std::nullopt;
  return folder;
}

std::optional<WorkoutStore::ShareFiles> WorkoutStore::shareFiles(const Workout& workout,
                                                                 const std::optional<fs::path>& base) {
  if (!isFileID(workout.id)) return std::nullopt;
  auto folder = base ? std::optional(*base) : shareFolder();
  if (!folder || (base && !privateFolder(*base))) return std::nullopt;
  FileDescriptor dir(::open(folder->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir) return std::nullopt;
  const auto jsonName = workout.id + ".json";
  const auto zwoName = WorkoutZWO::fileName(workout);
  try {
    AtomicFile::write(dir.get(), jsonName, WorkoutFile::encode(workout), jsonName, {}, 0600);
    AtomicFile::write(dir.get(), zwoName, WorkoutZWO::encode(workout, "Tavik"), zwoName, {}, 0600);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return ShareFiles{*folder / jsonName, *folder / zwoName};
}

}  // namespace tavik
