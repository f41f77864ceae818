#include <gtest/gtest.h>

#include "../Progress/ProgressTestSupport.h"
#include "TavikApp/PlanStore/PlanStore.h"
#include "TavikCore/Plans/PlanCatalog.h"
#include "TavikCore/Plans/PlanFitness.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;

Date at(double secondsSince1970) {
  return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(secondsSince1970)));
}

// Two computers: each its own defaults and plan folder, one shared folder.
struct Plans : ::testing::Test {
  ScratchFolder root;
  Calendar calendar{"Europe/Paris"};
  double clock = 1'741'600'000;  // a Monday in March 2025, 10:46 in Paris
  UserDefaults defaultsA{root / "a.json"};
  UserDefaults defaultsB{root / "b.json"};
  std::shared_ptr<FolderPlanCloud> cloudA, cloudB;
  Plans() {
    fs::create_directories(root / "shared");
    cloudA = std::make_shared<FolderPlanCloud>(root / "shared");
    cloudB = std::make_shared<FolderPlanCloud>(root / "shared");
  }
  std::unique_ptr<PlanStore> open(UserDefaults& defaults, std::shared_ptr<PlanCloud> cloud,
                                  std::optional<std::string> launch = std::nullopt) {
    return std::make_unique<PlanStore>(defaults, root / ("plans-" + std::to_string(&defaults == &defaultsA)),
                                       cloud, calendar, launch, [this] { return at(clock); });
  }
  static const TrainingPlan& firstPlan() { return PlanCatalog::library().front(); }
};

TEST_F(Plans, NothingStoredMeansNoPlan) {
  ASSERT_FALSE(PlanCatalog::library().empty());
  auto store = open(defaultsA, nullptr);
  EXPECT_FALSE(*store->enrolment);
  EXPECT_FALSE(store->plan());
  EXPECT_FALSE(store->changeOn(at(clock)));
  store->update({1}, 3, std::nullopt, 7);
  store->change(at(clock), PlanChange::Skip{});
  EXPECT_FALSE(defaultsA.value(PlanStore::key));
  EXPECT_FALSE(store->schedule(
      {}, 250,
      [] {
        return std::make_unique<RideFitness>(std::vector<TrainingRide>{}, 250, std::nullopt, Calendar());
      },
      false, at(clock)));
}

TEST_F(Plans, AnEnrolmentTravelsAndTheNewerStampWins) {
  auto a = open(defaultsA, cloudA);
  auto b = open(defaultsB, cloudB);
  a->start(firstPlan(), {7, 2, 2}, 5, 6, at(clock + 3600), 18, 240);
  EXPECT_EQ((*a->enrolment)->days, (std::vector<std::int64_t>{2, 7}));
  EXPECT_EQ((*a->enrolment)->start, calendar.startOfDay(at(clock)));
  cloudB->changed();
  ASSERT_TRUE(*b->enrolment);
  EXPECT_EQ((*b->enrolment)->planID, firstPlan().id);
  EXPECT_TRUE(defaultsB.value(PlanStore::key));

  clock += 60;
  b->leave();
  cloudA->changed();
  EXPECT_FALSE(*a->enrolment);  // leaving travels like any change

  // An older or equal stamp changes nothing.
  clock -= 3600;
  const auto before = defaultsA.value(PlanStore::key);
  PlanStore::Saved older{PlanEnrolment(firstPlan().id, at(clock), {1}, 2, std::nullopt, 6, 200, {}),
                         at(clock)};
  cloudA->set(older.json().canonicalData());
  cloudA->changed();
  EXPECT_FALSE(*a->enrolment);
  EXPECT_EQ(defaultsA.value(PlanStore::key), before);
}

TEST_F(Plans, DayChangesReplaceTheirDayAndAlwaysSave) {
  auto store = open(defaultsA, nullptr);
  store->start(firstPlan(), {1, 3, 5}, 6, std::nullopt, at(clock), 18, 250);
  const auto firstStamp = store->updated();
  clock += 10;
  store->change(at(clock + 5 * 3600), PlanChange::Skip{});
  store->change(at(clock + 7 * 3600), PlanChange::Skip{});
  ASSERT_EQ((*store->enrolment)->changes.size(), 1u);
  EXPECT_EQ((*store->enrolment)->changes[0].day, calendar.startOfDay(at(clock)));
  EXPECT_TRUE(store->changeOn(at(clock)));
  EXPECT_GT(store->updated(), firstStamp);
  store->change(at(clock), std::nullopt);
  EXPECT_TRUE((*store->enrolment)->changes.empty());
  store->update({7, 2, 2}, 4, 6, 7);
  EXPECT_EQ((*store->enrolment)->days, (std::vector<std::int64_t>{2, 7}));
}

TEST_F(Plans, TheScheduleIsCachedWithinTheHour) {
  auto store = open(defaultsA, nullptr);
  store->start(firstPlan(), {2, 4, 6}, 6, std::nullopt, at(clock), 18, 250);
  int built = 0;
  auto fitness = [&] {
    ++built;
    return std::make_unique<RideFitness>(std::vector<TrainingRide>{}, 250, std::nullopt, calendar);
  };
  ASSERT_TRUE(store->schedule({}, 250, fitness, false, at(clock)));
  store->schedule({}, 250, fitness, false, at(clock + 60));
  EXPECT_EQ(built, 1);
  store->schedule({}, 250, fitness, false, at(clock + 3600));
  EXPECT_EQ(built, 2);
  store->schedule({}, 260, fitness, false, at(clock + 3600));
  EXPECT_EQ(built, 3);
}

TEST_F(Plans, OwnPlansNeverShadowBuiltInsAndTheLaunchFlagIsForOneRun) {
  auto stored = open(defaultsA, nullptr);
  stored->start(firstPlan(), {1}, 3, std::nullopt, at(clock), 7, 200);
  auto none = open(defaultsA, nullptr, "none");
  EXPECT_FALSE(*none->enrolment);
  EXPECT_TRUE(defaultsA.value(PlanStore::key)->asObject()->contains("enrolment"));
  auto unknown = open(defaultsA, nullptr, "no-such-plan");
  EXPECT_EQ((*unknown->enrolment)->planID, firstPlan().id);
  const auto& second = PlanCatalog::library().back();
  auto trying = open(defaultsA, nullptr, second.id);
  EXPECT_EQ((*trying->enrolment)->planID, second.id);
  EXPECT_EQ((*trying->enrolment)->days, (std::vector<std::int64_t>{2, 4, 6, 7}));
  EXPECT_EQ((*trying->enrolment)->start, PlanStore::monday(at(clock), calendar));

  for (const auto& place : PlanCatalog::sources())
    if (fs::exists(place / (firstPlan().id + ".json"))) {
      fs::copy_file(place / (firstPlan().id + ".json"), trying->folder() / "mine.json");
      break;
    }
  trying->rescan();
  EXPECT_EQ(trying->own->size(), 1u);
  EXPECT_EQ(trying->plans().size(), PlanCatalog::library().size());
  EXPECT_EQ(PlanStore::monday(at(clock + 6 * 86400), calendar), calendar.startOfDay(at(clock)));  // Sunday
}

}  // namespace
}  // namespace tavik
