#include <future>

#include "ProjectTestSupport.h"

namespace tavik {
namespace {

struct Recheck : ProjectTest {
  std::shared_ptr<MapProject> map;
  int published = 0;
  Subscription watch;
  void SetUp() override {
    ProjectTest::SetUp();
    map = project();
    settle(map);
    watch = map->report.observe([this](const MapProject::Report&) { ++published; });
  }
  void rename(const std::string& name) {
    loop.post([&] { map->set({{"map.json", share(mapJSON(name))}}, "Rename Map"); });
    loop.run();
  }
  std::string reportedName() { return *map->report ? (*map->report)->file->name : ""; }
};

TEST_F(Recheck, ABurstOfChangesLeadsToOneCheckAfterTheLast) {
  rename("One");
  loop.advance(seconds(0.1));
  rename("Two");
  loop.advance(seconds(0.1));
  rename("Three");
  EXPECT_TRUE(*map->checking);
  loop.advance(seconds(0.349));
  settle(map);
  EXPECT_EQ(published, 0);
  loop.advance(seconds(0.001));
  settle(map);
  EXPECT_EQ(published, 1);
  EXPECT_EQ(reportedName(), "Three");
  EXPECT_FALSE(*map->checking);
}

TEST_F(Recheck, AChangeWhileACheckRunsDropsItsReport) {
  std::promise<void> gate;
  auto opened = gate.get_future().share();
  rename("First");
  background.async([opened] { opened.wait(); });  // holds the first check back
  loop.advance(seconds(0.35));                    // the first check is handed over
  loop.advance(seconds(0.2));
  rename("Second");
  gate.set_value();
  settle(map);
  EXPECT_EQ(published, 0);
  EXPECT_TRUE(*map->checking);
  loop.advance(seconds(0.35));
  settle(map);
  EXPECT_EQ(published, 1);
  EXPECT_EQ(reportedName(), "Second");
  EXPECT_FALSE(*map->checking);
}

TEST_F(Recheck, TheFirstCheckStartsAtOnce) {
  auto broken = project({{"map.json", share("{")}});
  EXPECT_TRUE(*broken->checking);
  EXPECT_FALSE(*broken->report);
  settle(broken);
  ASSERT_TRUE(*broken->report);
  EXPECT_FALSE(*broken->checking);
  ASSERT_FALSE(broken->errors().empty());
  EXPECT_EQ(broken->errors()[0].path, "map.json");
  EXPECT_EQ(clock.now().time_since_epoch(), Clock::Duration(0));
}

TEST_F(Recheck, ACleanMapHasAnIDAndOnlyItsUnsignedWarning) {
  ASSERT_TRUE(*map->report);
  EXPECT_TRUE(map->errors().empty());
  EXPECT_EQ(map->warnings().size(), 1u);
  EXPECT_EQ(map->checkedID(), MapWad{MapFiles::plain(*map->files)}.contentID());
}

TEST_F(Recheck, AnUndoAsksForACheckAndANoOpDoesNot) {
  loop.post([&] { map->set({{"map.json", share(mapJSON())}}, "Nothing"); });
  loop.run();
  EXPECT_FALSE(*map->checking);
  rename("Renamed");
  loop.advance(seconds(1));
  settle(map);
  map->undo.undo();
  EXPECT_TRUE(*map->checking);
  loop.advance(seconds(0.35));
  settle(map);
  EXPECT_EQ(reportedName(), "Hill Loop");
}

TEST_F(Recheck, AReleasedProjectPublishesNothing) {
  std::promise<void> gate;
  auto opened = gate.get_future().share();
  rename("Gone");
  background.async([opened] { opened.wait(); });
  loop.advance(seconds(0.35));
  map.reset();
  gate.set_value();
  settle();
  EXPECT_EQ(published, 0);
}

}  // namespace
}  // namespace tavik
