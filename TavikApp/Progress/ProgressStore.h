#pragma once
// The rider's progress on this device: a ledger file holding this device's
// entry and the latest copies of the other devices' entries, merged into the
// record the screens show, and shared through an optional cloud transport.
// Every lasting change goes through `commit`. Main thread only.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "TavikApp/Progress/LedgerEntry.h"
#include "TavikApp/ProgressSync/ProgressCloud.h"
#include "TavikApp/RideHistory/RideRecord.h"
#include "TavikCore/Race/DailyChallenge.h"
#include "TavikCore/Racing/Levels.h"
#include "TavikCore/Setup/RiderProfile.h"
#include "TavikFoundation/Defaults/UserDefaults.h"
#include "TavikFoundation/Runtime/Observable.h"

namespace tavik {

class ProgressStore {
 public:
  // The facts of one finished ride that the reward rules read, and those of a
  // category race (both in "RideFacts.h").
  struct RideFacts;
  struct CategoryRaceFacts;

  static constexpr const char* fileName = "progress-ledger.json";
  static constexpr const char* legacyFileName = "progress.json";
  static constexpr const char* migratedFileName = "progress.migrated.json";
  static constexpr const char* profileKey = "tavik.profile";

  // Seconds since 1970.
  using Now = std::function<double()>;

  // Reads the ledger (or migrates the older single-record file), pulls newer
  // entries from the cloud, merges, writes the file, publishes the racing
  // facts when asked, and pushes this device's entry when the cloud lacks it.
  ProgressStore(std::filesystem::path folder, std::string device, std::shared_ptr<ProgressCloud> cloud,
                bool publishesRacing, Now now = systemNow);
  ProgressStore(const ProgressStore&) = delete;
  ProgressStore& operator=(const ProgressStore&) = delete;

  Observable<Progress> progress;
  Observable<CloudStatus> cloudStatus{CloudStatus::unavailable};

  const std::filesystem::path& url() const { return url_; }
  const std::string& device() const { return device_; }
  const LedgerEntry& mine() const { return mine_; }
  const std::map<std::string, LedgerEntry>& others() const { return others_; }

  // Makes a change lasting: records it into this device's entry with a new
  // stamp, raises the revision, merges, writes, pushes and publishes.
  void commit(const Progress& from, const Progress& to);
  // The reward rules for a finished ride: updates the progress in one
  // commit and returns what the ride earned.
  RideRewards apply(const RideFacts& facts);
  // Where the rider's weight comes from when a ride's facts carry none.
  std::function<std::optional<RiderProfile>()> rider = [] { return std::optional<RiderProfile>(); };

  // The cloud's contents or account changed.
  void cloudDidChange();
  // Records a change of threshold power, dropping the one it replaces.
  void recordFTP(const FTPChange& change, const std::optional<FTPChange>& replacing = std::nullopt);

  std::int64_t level() const;
  std::string title() const;
  double form(const std::string& rival) const;
  HeadToHead record(const std::string& rival) const;
  // The rival with the largest excess of losses over wins (ties by id).
  std::optional<std::string> nemesis() const;
  bool challengeDoneToday() const;
  // Kilometres ridden from the Monday that begins the week holding `now`.
  static double weekDistance(const std::vector<RideRecord>& rides, Date now, const Calendar& calendar);

  // The application's store: "tavik" in the data folder, this computer's
  // device id (its marker in the same folder), the given transport (none
  // reachable here: unavailable by default), racing facts published, and
  // the rider's weight from the saved profile.
  static std::unique_ptr<ProgressStore> standard(
      UserDefaults& defaults,
      std::shared_ptr<ProgressCloud> cloud = std::make_shared<UnavailableProgressCloud>());

  // The rider profile kept under "tavik.profile", or nothing.
  static std::optional<RiderProfile> savedProfile(const UserDefaults& defaults);
  // The ledger to start from when none reads: from the older single-record
  // file when there is one (then moved to its migrated name), else fresh.
  static LedgerFile migrate(const std::filesystem::path& folder, const std::string& device,
                            const std::filesystem::path& to);
  static double systemNow();
  // The day key of the calendar day before the moment (seconds since 1970),
  // in the device's time zone.
  static std::string dayKeyBefore(double moment);
  // Whether the ride meets the challenge's goal.
  static bool meets(const DailyChallenge& challenge, const RideFacts& facts);

 private:
  std::map<std::string, LedgerEntry> allEntries() const;
  bool pull();
  void push();
  void writeFile() const;
  void publishRacing() const;
  CloudStatus statusNow() const;

  std::filesystem::path url_;
  std::string device_;
  LedgerEntry mine_;
  std::map<std::string, LedgerEntry> others_;
  std::shared_ptr<ProgressCloud> cloud_;
  bool publishesRacing_;
  Now now_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavik
