#include <gtest/gtest.h>

#include <future>

#include "../Progress/ProgressTestSupport.h"
#include "TavikApp/Fitness/FitnessStore.h"
#include "TavikFoundation/Runtime/ManualLoop.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;

Date day(double days) {
  return dateFromStored(days * 86400 + 700'000'000);
}

struct FakeHistory final : FitnessStore::Rides {
  std::vector<RideRecord> list;
  std::map<std::string, fs::path> samples;
  std::vector<RideRecord> rides() const override { return list; }
  std::optional<fs::path> samplesFile(const UUID& ride) const override {
    auto found = samples.find(ride.uuidString());
    return found == samples.end() ? std::nullopt : std::optional(found->second);
  }
};

RideRecord record(double onDay, double ftp = 250) {
  RideRecord r;
  r.id = UUID::random();
  r.date = day(onDay);
  r.ftp = ftp;
  r.movingTime = 3599;
  return r;
}

struct Fitness : ::testing::Test {
  ScratchFolder root;
  FakeHistory history;
  UserDefaults defaults{root / "defaults.json"};
  ProgressStore progress{root / "progress", "A", nullptr, false};
  FakeClock clock;
  ManualLoop loop{clock};
  SerialQueue background{"fitness"};
  std::unique_ptr<FitnessStore> store;

  Fitness() { open(); }
  void open() {
    store = std::make_unique<FitnessStore>(history, progress, root.path, defaults, loop, background);
  }
  void withSamples(const RideRecord& r, int seconds, int watts) {
    std::string text = "[";
    for (int i = 0; i < seconds; ++i)
      text += std::string(i ? "," : "") + R"({"t":)" + std::to_string(i) + R"(,"p":)" +
              std::to_string(watts) + R"(,"c":90,"hr":140,"v":9,"d":0,"e":0,"tw":0})";
    ScratchFolder::write(root / (r.id.uuidString() + ".samples.json"), text + "]");
    history.samples[r.id.uuidString()] = root / (r.id.uuidString() + ".samples.json");
  }
  // Runs the background batches and their results on the main loop.
  void settle() {
    for (int i = 0; i < 100 && *store->catchingUp; ++i) {
      background.drain();
      loop.run();
    }
  }
};

TEST_F(Fitness, CatchUpWorksInBatchesOfTenAndSavesOnce) {
  for (int i = 0; i < 12; ++i) {
    history.list.push_back(record(i));
    withSamples(history.list.back(), 120, 200 + i);
  }
  std::vector<std::size_t> seen;
  auto watch = store->analyses.observe([&](const auto& all) { seen.push_back(all.size()); });
  store->catchUp();
  EXPECT_TRUE(*store->catchingUp);
  store->catchUp();  // ignored while running
  background.drain();
  // Holds the second batch back until the first one's results are counted.
  std::promise<void> gate;
  background.async([wait = gate.get_future().share()] { wait.wait(); });
  loop.run();
  EXPECT_EQ(store->analyses->size(), 10u);
  EXPECT_FALSE(fs::exists(store->url()));
  gate.set_value();
  settle();
  EXPECT_FALSE(*store->catchingUp);
  EXPECT_EQ(store->analyses->size(), 12u);
  EXPECT_EQ(seen.back(), 12u);
  open();
  EXPECT_EQ(store->analyses->size(), 12u);  // read back from the file
}

TEST_F(Fitness, AnAnalysisIsRedoneOnlyWhenTheThresholdMovesHalfAWatt) {
  history.list.push_back(record(1, 250));
  withSamples(history.list[0], 60, 220);
  store->catchUp();
  settle();
  history.list[0].ftp = 250.4;
  store->catchUp();
  EXPECT_FALSE(*store->catchingUp);
  history.list[0].ftp = 250.5;
  store->catchUp();
  EXPECT_TRUE(*store->catchingUp);
  settle();
  EXPECT_EQ(store->analysis(history.list[0].id)->ftp, 250.5);

  history.list.clear();
  store->catchUp();  // nothing due: only the analysis of the deleted ride goes
  EXPECT_TRUE(store->analyses->empty());
}

TEST_F(Fitness, AnAnalysesFileOfAnotherVersionOrWithBadKeysLoadsEmpty) {
  const auto id = UUID::random().uuidString();
  ScratchFolder::write(store->url(), R"({"version": 2, "analyses": {}})");
  open();
  EXPECT_TRUE(store->analyses->empty());
  RideAnalysis a;
  a.ftp = 200;
  ScratchFolder::write(
      store->url(),
      std::string(asText(
          JSONValue::object({{"version", JSONValue::number(1)},
                             {"analyses", JSONValue::object({{"not-a-uuid", a.json()}, {id, a.json()}})}})
              .canonicalData())));
  open();
  EXPECT_EQ(store->analyses->size(), 1u);
}

TEST_F(Fitness, DeclinedRisesAndThresholdChanges) {
  store->decline({300, 1200, 316, day(1)});
  EXPECT_EQ(defaults.number(FitnessStore::declinedKey), 300);
  store->ftpChanged(260, FTPSource::manual, day(2));
  EXPECT_EQ(*store->declinedRise, 300);
  store->ftpChanged(265, FTPSource::manual, day(2) + std::chrono::seconds(100));
  EXPECT_EQ(progress.progress->ftpChanges.size(), 1u);  // a manual change soon after replaces the last
  store->ftpChanged(280, FTPSource::detected, day(3));
  EXPECT_FALSE(*store->declinedRise);
  EXPECT_FALSE(defaults.value(FitnessStore::declinedKey));
  EXPECT_EQ(progress.progress->ftpChanges.size(), 2u);
}

TEST_F(Fitness, StressAndTrainingRides) {
  auto powered = record(1);
  powered.tss = 80;
  powered.normalizedPower = 230;
  auto plain = record(2);
  plain.kilojoules = 500;
  plain.courseKey = "solo|race|x";
  history.list = {powered, plain};
  EXPECT_EQ(store->stress(powered).source, StressSource::power);
  auto none = store->stress(plain);
  EXPECT_EQ(none.source, StressSource::none);
  EXPECT_EQ(none.kilojoules, 500);
  EXPECT_EQ(none.seconds, 3599);
  auto rides = store->trainingRides();
  EXPECT_EQ(rides[1].minutes, 59);
  EXPECT_TRUE(rides[1].isRace);
  EXPECT_FALSE(rides[0].isRace);
}

TEST_F(Fitness, NewBestsAgainstAllTimeAndTheLastNinetyDays) {
  auto first = record(0);
  first.powerBests = std::map<std::int64_t, double>{{300, 300}};
  history.list = {first};
  EXPECT_TRUE(store->newBests(first, {{300, 350}}).empty());  // the first ride ever

  auto second = record(10);
  auto bests = store->newBests(second, {{300, 300.9}, {60, 400}});
  ASSERT_EQ(bests.size(), 1u);
  EXPECT_EQ(bests[0], (FitnessStore::NewBest{60, 400, std::nullopt, true}));
  EXPECT_EQ(store->newBests(second, {{300, 301}})[0], (FitnessStore::NewBest{300, 301, 300, true}));

  auto old = record(0);
  old.powerBests = std::map<std::int64_t, double>{{1200, 320}};
  auto recent = record(200);
  recent.powerBests = std::map<std::int64_t, double>{{1200, 280}};
  history.list = {old, recent};
  auto now = record(210);
  EXPECT_EQ(store->newBests(now, {{1200, 290}})[0], (FitnessStore::NewBest{1200, 290, 280, false}));
  EXPECT_TRUE(store->newBests(now, {{1200, 280.5}}).empty());

  EXPECT_EQ(store->curve(90, day(290)).size(), 1u);  // exactly 90 days back is in
  EXPECT_TRUE(store->curve(90, day(290) + std::chrono::seconds(1)).empty());
}

}  // namespace
}  // namespace tavik
