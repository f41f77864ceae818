#include "TavikApp/Progress/ProgressStore.h"

#include <sys/stat.h>

#include <chrono>
#include <system_error>

#include "TavikApp/Progress/ProgressMerge.h"
#include "TavikApp/Progress/RacingBook.h"
#include "TavikApp/ProgressSync/DeviceID.h"
#include "TavikApp/ProgressSync/SafeFile.h"
#include "TavikCore/Race/DailyChallenge.h"
#include "TavikCore/Racing/Levels.h"
#include "TavikFoundation/Files/UserFolders.h"

namespace tavik {

namespace fs = std::filesystem;

namespace {

// Seconds since 1970 of a file's last change, or 1 when it can't be read.
double modifiedSeconds(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return 1;
  return static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
}

// Moves `from` over `to` when `from` exists; errors ignored.
void moveOver(const fs::path& from, const fs::path& to) {
  std::error_code error;
  if (!fs::exists(fs::symlink_status(from, error))) return;
  fs::remove(to, error);
  fs::rename(from, to, error);
}

}  // namespace

double ProgressStore::systemNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

ProgressStore::ProgressStore(fs::path folder, std::string device, std::shared_ptr<ProgressCloud> cloud,
                             bool publishesRacing, Now now)
    : url_(folder / fileName),
      device_(std::move(device)),
      cloud_(std::move(cloud)),
      publishesRacing_(publishesRacing),
      now_(std::move(now)) {
  std::error_code error;
  fs::create_directories(folder, error);
  auto file = SafeFile::read<LedgerFile>(url_, LedgerFile::read);
  if (!file) file = migrate(folder, device_, url_);
  if (file->device != device_) {
    auto held = file->others.find(file->device);
    if (held == file->others.end() || held->second.rev < file->mine.rev)
      file->others[file->device] = file->mine;
    file->mine = LedgerEntry{};
  }
  mine_ = std::move(file->mine);
  others_ = std::move(file->others);
  others_.erase(device_);
  pull();
  progress.set(ProgressMerge::merge(allEntries()));
  writeFile();
  publishRacing();
  if (!cloud_) return;
  cloudStatus.set(statusNow());
  if (mine_.rev >= 1) {
    const auto entries = cloud_->entries();
    auto published = entries.find(device_);
    auto theirs = published == entries.end() ? std::nullopt : LedgerEntry::unpack(published->second);
    if (!theirs || theirs->rev < mine_.rev) push();
  }
  cloud_->observe([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) cloudDidChange();
  });
}

std::map<std::string, LedgerEntry> ProgressStore::allEntries() const {
  auto entries = others_;
  entries.insert_or_assign(device_, mine_);
  return entries;
}

CloudStatus ProgressStore::statusNow() const {
  return cloud_ ? cloud_->status() : CloudStatus::unavailable;
}

bool ProgressStore::pull() {
  if (!cloud_) return false;
  bool changed = false;
  for (const auto& [id, data] : cloud_->entries()) {
    auto entry = LedgerEntry::unpack(data);
    if (!entry) continue;
    if (id == device_) {
      if (entry->rev > mine_.rev) {
        mine_ = std::move(*entry);
        changed = true;
      }
      continue;
    }
    auto held = others_.find(id);
    if ((held == others_.end() && entry->rev >= 0) ||
        (held != others_.end() && entry->rev > held->second.rev)) {
      others_.insert_or_assign(id, std::move(*entry));
      changed = true;
    }
  }
  return changed;
}

void ProgressStore::push() {
  if (!cloud_) return;
  if (auto data = mine_.cloudData()) cloud_->put(*data, device_);
}

void ProgressStore::writeFile() const {
  try {
    const LedgerFile file{device_, mine_, others_};
    SafeFile::write(file.json().canonicalData(), url_, true);
  } catch (const std::exception&) {
    // A number JSON can't hold: the file stays as it was.
  }
}

void ProgressStore::publishRacing() const {
  if (!publishesRacing_) return;
  RacingBook::Facts facts;
  facts.record = progress->racing;
  for (const auto& [id, h] : progress->headToHead)
    if (id.starts_with(RaceRivals::prefix)) facts.rivals.emplace(id, h);
  facts.worldTitles = progress->worldTitles;
  RacingBook::publish(std::move(facts));
}

void ProgressStore::commit(const Progress& from, const Progress& to) {
  const double stamp = ProgressMerge::nextStamp(allEntries(), now_());
  ProgressMerge::record(from, to, mine_, stamp);
  mine_.rev = ProgressMerge::saturatingAdd(mine_.rev, 1);
  progress.set(ProgressMerge::merge(allEntries()));
  writeFile();
  push();
  publishRacing();
}

void ProgressStore::cloudDidChange() {
  cloudStatus.set(statusNow());
  if (!pull()) return;
  progress.set(ProgressMerge::merge(allEntries()));
  writeFile();
  publishRacing();
}

void ProgressStore::recordFTP(const FTPChange& change, const std::optional<FTPChange>& replacing) {
  Progress changed = *progress;
  if (replacing) changed.ftpChanges.erase(replacing->id());
  changed.ftpChanges.insert_or_assign(change.id(), change);
  commit(*progress, changed);
}

std::int64_t ProgressStore::level() const {
  return Levels::level(progress->xp);
}

std::string ProgressStore::title() const {
  return Levels::title(level());
}

double ProgressStore::form(const std::string& rival) const {
  auto found = progress->form.find(rival);
  return found == progress->form.end() ? 0 : found->second;
}

HeadToHead ProgressStore::record(const std::string& rival) const {
  auto found = progress->headToHead.find(rival);
  return found == progress->headToHead.end() ? HeadToHead{} : found->second;
}

std::optional<std::string> ProgressStore::nemesis() const {
  std::optional<std::string> worst;
  std::int64_t excess = 0;
  for (const auto& [id, h] : progress->headToHead) {
    const auto by = ProgressMerge::saturatingSub(h.losses, h.wins);
    if (by > excess) {
      excess = by;
      worst = id;
    }
  }
  return worst;
}

bool ProgressStore::challengeDoneToday() const {
  return progress->challengeDoneOn == DailyChallenge::dayKey(now_());
}

std::unique_ptr<ProgressStore> ProgressStore::standard(UserDefaults& defaults,
                                                       std::shared_ptr<ProgressCloud> cloud) {
  FileDeviceMarker marker(FileDeviceMarker::standardFile());
  auto store = std::make_unique<ProgressStore>(UserFolders::data() / "tavik",
                                               DeviceID::current(defaults, marker), std::move(cloud), true);
  store->rider = [&defaults] { return savedProfile(defaults); };
  return store;
}

double ProgressStore::weekDistance(const std::vector<RideRecord>& rides, Date now, const Calendar& calendar) {
  const Date monday = calendar.startOfWeek(now);
  double metres = 0;
  for (const auto& ride : rides)
    if (ride.date >= monday) metres += ride.distance;
  return metres / 1000;
}

std::optional<RiderProfile> ProgressStore::savedProfile(const UserDefaults& defaults) {
  auto stored = defaults.value(profileKey);
  if (!stored || !stored->asObject()) return std::nullopt;
  try {
    return RiderProfile::fromJSON(*stored);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

LedgerFile ProgressStore::migrate(const fs::path& folder, const std::string& device, const fs::path& to) {
  const auto legacy = folder / legacyFileName;
  auto record = SafeFile::read<Progress>(legacy, Progress::read);
  if (!record) return LedgerFile{device, {}, {}};
  const double stamp = modifiedSeconds(legacy);
  LedgerFile file{device, LedgerEntry{1, *record, LedgerEntry::Stamps::all(stamp, record->form)}, {}};
  Bytes bytes;
  try {
    bytes = file.json().canonicalData();
  } catch (const std::exception&) {
    return file;
  }
  SafeFile::write(bytes, to, true);
  moveOver(legacy, folder / migratedFileName);
  moveOver(SafeFile::backupOf(legacy), SafeFile::backupOf(folder / migratedFileName));
  return file;
}

}  // namespace tavik
