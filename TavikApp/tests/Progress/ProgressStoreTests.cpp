#include <gtest/gtest.h>

#include "ProgressTestSupport.h"
#include "TavikApp/Progress/ProgressStore.h"
#include "TavikApp/Progress/RacingBook.h"
#include "TavikApp/ProgressSync/SafeFile.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;

std::optional<LedgerFile> ledgerAt(const fs::path& file) {
  return SafeFile::read<LedgerFile>(file, LedgerFile::read, 1);
}

// Two computers sharing one synced folder, each with its own store folder.
struct TwoDevices : ::testing::Test {
  ScratchFolder root;
  std::shared_ptr<FolderProgressCloud> cloudA, cloudB;
  double clock = 1000;
  TwoDevices() {
    fs::create_directories(root / "shared");
    cloudA = std::make_shared<FolderProgressCloud>(root / "shared");
    cloudB = std::make_shared<FolderProgressCloud>(root / "shared");
  }
  std::unique_ptr<ProgressStore> open(const std::string& device, std::shared_ptr<ProgressCloud> cloud) {
    return std::make_unique<ProgressStore>(root / device, device, std::move(cloud), false,
                                           [this] { return clock; });
  }
  static void ride(ProgressStore& store, std::int64_t xp, const std::string& day) {
    Progress next = *store.progress;
    next.xp += xp;
    next.rideCount += 1;
    next.lastRideDay = day;
    next.streakDays += 1;
    store.commit(*store.progress, next);
  }
};

TEST_F(TwoDevices, AFreshFolderStartsEmptyAndWritesItsLedgerAtOnce) {
  auto store = open("A", nullptr);
  EXPECT_EQ(*store->progress, Progress());
  EXPECT_EQ(store->mine().rev, 0);
  EXPECT_EQ(*store->cloudStatus, CloudStatus::unavailable);
  auto file = ledgerAt(root / "A" / ProgressStore::fileName);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->device, "A");
  auto withCloud = open("B", cloudB);
  EXPECT_TRUE(cloudB->entries().empty());  // revision 0 is not pushed
  EXPECT_EQ(*withCloud->cloudStatus, CloudStatus::syncing);
}

TEST_F(TwoDevices, RidesOnBothComputersMergeAndEachShareCountsOnce) {
  auto a = open("A", cloudA);
  auto b = open("B", cloudB);
  ride(*a, 100, "2025-3-6");
  ride(*b, 50, "2025-3-7");
  cloudA->changed();
  cloudB->changed();
  ride(*a, 10, "2025-3-7");
  cloudB->changed();
  EXPECT_EQ(a->progress->xp, 160);
  EXPECT_EQ(b->progress->xp, 160);
  EXPECT_EQ(b->progress->rideCount, 3);
  EXPECT_EQ(a->progress->lastRideDay, "2025-3-7");
  EXPECT_EQ(b->others().at("A").rev, 2);
  EXPECT_EQ(a->mine().progress.xp, 110);  // A's own share only

  // A third start on computer B reads its file and the folder, and agrees.
  b.reset();
  auto again = open("B", cloudB);
  EXPECT_EQ(again->progress->xp, 160);
}

TEST_F(TwoDevices, ACloudCopyOfThisDeviceWithAHigherRevisionReplacesMine) {
  LedgerEntry newer{5, {}, {}};
  newer.progress.xp = 777;
  cloudA->put(*newer.cloudData(), "A");
  auto a = open("A", cloudA);
  EXPECT_EQ(a->mine().rev, 5);
  EXPECT_EQ(a->progress->xp, 777);

  // A lower revision in the cloud is replaced by this device's push at start.
  LedgerEntry older{1, {}, {}};
  cloudB->put(*older.cloudData(), "B");
  {
    auto b = open("B", nullptr);
    ride(*b, 20, "2025-3-1");
    ride(*b, 20, "2025-3-2");
  }
  auto b = open("B", cloudB);
  EXPECT_EQ(LedgerEntry::unpack(cloudB->entries().at("B"))->rev, 2);
}

TEST_F(TwoDevices, ALedgerFromAnotherComputerIsKeptAsThatComputersEntry) {
  {
    auto a = open("A", nullptr);
    ride(*a, 300, "2025-3-6");
  }
  fs::rename(root / "A", root / "B");
  auto b = open("B", nullptr);
  EXPECT_EQ(b->mine().rev, 0);
  EXPECT_EQ(b->others().at("A").rev, 1);
  EXPECT_EQ(b->progress->xp, 300);
}

TEST_F(TwoDevices, StampsOutrunAClockThatIsBehind) {
  auto a = open("A", nullptr);
  Progress next = *a->progress;
  next.weeklyGoalKm = 80;
  a->commit(*a->progress, next);
  EXPECT_EQ(a->mine().stamps.goal, 1000);
  clock = 10;  // the clock jumped back
  next.weeklyGoalKm = 90;
  a->commit(*a->progress, next);
  EXPECT_DOUBLE_EQ(a->mine().stamps.goal, 1000.001);
}

TEST_F(TwoDevices, AnUnreadableLedgerFallsBackToItsBackup) {
  {
    auto a = open("A", nullptr);
    ride(*a, 40, "2025-3-6");
    ride(*a, 40, "2025-3-7");
  }
  ScratchFolder::write(root / "A" / ProgressStore::fileName, "{\"device\":");
  auto a = open("A", nullptr);
  EXPECT_EQ(a->progress->xp, 40);  // the backup holds the state before the last write
  bool setAside = false;
  for (const auto& item : fs::directory_iterator(root / "A"))
    setAside |= item.path().filename().string().starts_with("progress-ledger.unreadable-");
  EXPECT_TRUE(setAside);
}

TEST(ProgressMigration, TheOlderProgressFileBecomesTheFirstRevision) {
  ScratchFolder folder;
  ScratchFolder::write(folder / "progress.json", R"({"xp": 1234, "form": {"bot:a": 0.01}})");
  ScratchFolder::write(folder / "progress.json.bak", R"({"xp": 1})");
  ScratchFolder::write(folder / "progress.migrated.json", "old");
  fs::last_write_time(folder / "progress.json", fs::file_time_type::clock::now());
  ProgressStore store(folder.path, "A", nullptr, false);
  EXPECT_EQ(store.progress->xp, 1234);
  EXPECT_EQ(store.mine().rev, 1);
  EXPECT_GT(store.mine().stamps.kit, 1.5e9);
  EXPECT_EQ(store.mine().stamps.form.at("bot:a"), store.mine().stamps.kit);
  EXPECT_FALSE(fs::exists(folder / "progress.json"));
  EXPECT_EQ(ScratchFolder::read(folder / "progress.migrated.json"),
            R"({"xp": 1234, "form": {"bot:a": 0.01}})");
  EXPECT_EQ(ScratchFolder::read(folder / "progress.migrated.json.bak"), R"({"xp": 1})");
  EXPECT_EQ(ledgerAt(folder / ProgressStore::fileName)->mine.progress.xp, 1234);
}

TEST(ProgressMigration, OnlyABackupOrADamagedFileBeside) {
  ScratchFolder folder;
  ScratchFolder::write(folder / "progress.json.bak", R"({"xp": 9})");
  auto onlyBackup = ProgressStore::migrate(folder.path, "A", folder / ProgressStore::fileName);
  EXPECT_EQ(onlyBackup.mine.progress.xp, 9);
  EXPECT_EQ(onlyBackup.mine.stamps.streak, 1);  // no file to date
  EXPECT_TRUE(fs::exists(folder / "progress.migrated.json.bak"));

  ScratchFolder empty;
  auto fresh = ProgressStore::migrate(empty.path, "A", empty / ProgressStore::fileName);
  EXPECT_EQ(fresh.mine.rev, 0);
  EXPECT_EQ(std::distance(fs::directory_iterator(empty.path), {}), 0);
}

TEST(ProgressStoreQueries, ThresholdChangesRivalsAndTheRacingBook) {
  ScratchFolder folder;
  ProgressStore store(folder.path, "A", nullptr, true, [] { return 1741305600.0; });
  FTPChange first{dateFromStored(100), 250, FTPSource::manual};
  FTPChange second{dateFromStored(400), 260, FTPSource::manual};
  store.recordFTP(first);
  store.recordFTP(second, first);
  EXPECT_EQ(store.progress->ftpChanges.size(), 1u);
  EXPECT_EQ(store.progress->ftpChanges.count(second.id()), 1u);

  EXPECT_FALSE(store.nemesis());
  Progress next = *store.progress;
  next.headToHead["race:aa"] = {1, 4};
  next.headToHead["bot:b"] = {0, 2};
  next.headToHead["bot:c"] = {5, 5};
  next.worldTitles["2026-03-B"] = dateFromStored(1);
  store.commit(*store.progress, next);
  EXPECT_EQ(store.nemesis(), "race:aa");
  EXPECT_EQ(store.record("nobody"), HeadToHead{});
  EXPECT_EQ(store.form("nobody"), 0);
  auto book = RacingBook::current();
  EXPECT_EQ(book.rivals.size(), 1u);
  EXPECT_EQ(book.worldTitles.count("2026-03-B"), 1u);
  EXPECT_EQ(store.mine().rev, 3);
}

TEST(ProgressStoreQueries, TheWeekStartsOnMonday) {
  const Calendar calendar("Europe/Paris");
  const double monday = 1'741'600'000;  // Monday 10 March 2025, 10:46 in Paris
  auto at = [](double s) {
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(s)));
  };
  RideRecord before, after;
  before.date = at(monday - 12 * 3600);  // Sunday evening
  before.distance = 5000;
  after.date = at(monday);
  after.distance = 20000;
  EXPECT_EQ(ProgressStore::weekDistance({before, after}, at(monday + 6 * 86400), calendar), 20);
}

TEST(ProgressStoreQueries, TheSavedProfileNeedsAnObject) {
  ScratchFolder folder;
  UserDefaults defaults(folder / "defaults.json");
  EXPECT_FALSE(ProgressStore::savedProfile(defaults));
  defaults.set(ProgressStore::profileKey, JSONValue::string("not a profile"));
  EXPECT_FALSE(ProgressStore::savedProfile(defaults));
  defaults.set(ProgressStore::profileKey, JSONValue::parse(R"({"weightKg": 70})"));
  ASSERT_TRUE(ProgressStore::savedProfile(defaults));
}

}  // namespace
}  // namespace tavik
