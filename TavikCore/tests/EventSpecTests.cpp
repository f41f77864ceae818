// Event specs: race texts and ids, categories and pens, joining, heats,
// group workout targets, practice races and the stored form.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "TavikCore/Courses/CourseGenerator.h"
#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Race/EventSpec.h"
#include "TavikCore/Racing/StableHash.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

constexpr double newYear = 1767225600;  // 2026-01-01 00:00 UTC

EventSpec event(RideMode mode, std::string map = "coast", std::int64_t laps = 4) {
  EventSpec e;
  e.mode = mode;
  e.mapID = std::move(map);
  e.laps = laps;
  e.start = newYear;
  return e;
}

TEST(EventSpec, RaceTextAndIdOfAnUninstalledMap) {
  const EventSpec scratch = event(RideMode::scratch);
  EXPECT_EQ(scratch.raceText(), "tavik-race|tavik-main-2|3|coast|-|3|4|1767225600|0|-|0|-|open");
  EXPECT_EQ(scratch.id(), "8bb99017fa6b33e30d11ed46a6a0424e92ddf430d2b92681f87278bc828fbaa6");
  EXPECT_EQ(scratch.race64(), 0x8bb99017fa6b33e3ULL);

  EventSpec full = event(RideMode::points, "coast", 3);
  full.series = "2026-W02";
  full.stage = 5;
  full.category = RiderCategory::b;
  full.waitFor = 1;
  full.special = SpecialEvent::Tag{"spring", "Spring Classic", "About", std::nullopt};
  full.worlds = "2026-01";
  full.mapWad = "";
  for (int i = 0; i < 32; ++i) *full.mapWad += "ab";
  full.heatOf = 1767225000.9;
  full.startedEarly = newYear - 30;
  EXPECT_EQ(full.id(), "e3deb3af23534cd7a4fd27174844972f96999604e10e094b1c1330383d376fd2");

  // Only what decides the race enters the id.
  EventSpec early = scratch;
  early.startedEarly = newYear - 60;
  early.stage = 2;
  early.start += 0.75;
  EXPECT_EQ(early.id(), scratch.id());
  EXPECT_NE(scratch.heat(newYear + 600).id(), scratch.id());
}

TEST(EventSpec, InstalledMapsBringTheirPhysicsAndCustomMapsTheirIdentity) {
  const RouteDesign& home = MapLibrary::all().front();
  const EventSpec onHome = event(RideMode::scratch, home.id);
  EXPECT_NE(onHome.raceText().find("|" + home.id + "|" + MapLap::of(home)->physicsHash() + "|"),
            std::string::npos);
  EXPECT_EQ(onHome.design()->id, home.id);

  RouteDesign hill;
  hill.id = "hill@abc";
  hill.points = {{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}};
  const std::string mapID(64, 'c');
  MapLibrary::addCustom({hill}, mapID);
  const EventSpec onCustom = event(RideMode::scratch, "hill@abc");
  EXPECT_TRUE(onCustom.raceText().ends_with("|open|wad " + mapID));
  EventSpec wrongWad = onCustom;
  wrongWad.mapWad = std::string(64, 'd');
  EXPECT_FALSE(wrongWad.design());
  EXPECT_TRUE(wrongWad.raceText().ends_with("|open|wad " + *wrongWad.mapWad));
  MapLibrary::removeCustom({"hill@abc"});
}

TEST(EventSpec, TitlesAndSubtitles) {
  EventSpec e = event(RideMode::points);
  EXPECT_EQ(e.title(), "Points race");
  EXPECT_EQ(e.subtitle(), "coast · 4 laps");
  e.series = "2026-W02";
  e.stage = 3;
  e.category = RiderCategory::c;
  EXPECT_EQ(e.title(), "2026-W02 · Stage 3 · Points race · Cat C");
  EXPECT_EQ(e.heat(newYear).title(), "2026-W02 · Stage 3 · Points race · Your heat · Cat C");
  e.special = SpecialEvent::Tag{"x", "Spring Classic", "", std::nullopt};
  EXPECT_EQ(e.title(), "Spring Classic · Cat C");
  e.worlds = "2026-01";
  EXPECT_EQ(e.title(), "World Championships · Cat C");
  EXPECT_EQ(EventSpec::practice("nowhere", std::nullopt, 10, newYear).title(), "Practice race");
  e.laps = 1;
  EXPECT_EQ(e.subtitle(), "coast · 1 lap");
  EventSpec workout = event(RideMode::groupWorkout, "coast", 0);
  workout.minutes = 45;
  EXPECT_EQ(workout.subtitle(), "coast · 45 min");
  workout.workout = IntervalStyle::threshold;
  EXPECT_TRUE(workout.subtitle().starts_with("coast · ")) << workout.subtitle();
  EXPECT_TRUE(workout.subtitle().ends_with(" · 45 min"));
}

TEST(EventSpec, CategoryRacesAdmissionAndPens) {
  EventSpec b = event(RideMode::points);
  b.category = RiderCategory::b;
  EXPECT_FALSE(b.open().category);
  EXPECT_EQ(b.race(RiderCategory::a).category, RiderCategory::a);
  const auto races = b.open().categoryRaces();
  ASSERT_EQ(races.size(), 4u);
  std::set<std::string> ids;
  for (std::size_t i = 0; i < races.size(); ++i) {
    EXPECT_EQ(races[i].category, allCases<RiderCategory>()[i]);
    ids.insert(races[i].id());
  }
  EXPECT_EQ(ids.size(), 4u);
  for (EventSpec same : {event(RideMode::chase), event(RideMode::groupRide)}) {
    EXPECT_EQ(same.race(RiderCategory::a), same);
    EXPECT_EQ(same.categoryRaces(), std::vector<EventSpec>{same});
  }
  EventSpec privateRace = b;
  privateRace.isPrivate = true;
  EXPECT_EQ(privateRace.open(), privateRace);
  EXPECT_FALSE(privateRace.splitsByCategory());
  EXPECT_FALSE(privateRace.scoresCategoryPoints());
  EXPECT_TRUE(b.scoresCategoryPoints());
  EXPECT_FALSE(b.heat(newYear).scoresCategoryPoints());

  EXPECT_FALSE(b.admits("A"));
  for (const char* ok : {"B", "C", "D", "E", ""}) EXPECT_TRUE(b.admits(ok)) << ok;
  EXPECT_EQ(b.pen(RiderCategory::d), RiderCategory::b);
  EXPECT_EQ(event(RideMode::chase).pen(RiderCategory::d), RiderCategory::d);
  EXPECT_FALSE(event(RideMode::scratch).pen(RiderCategory::d));

  EXPECT_EQ(hashValueStable(""), 17250528330627);
  EXPECT_EQ(hashValueStable("abc"), 1447634181885);
  const auto spot = EventSpec::penSpot(1000, RiderCategory::a, "abc");
  EXPECT_EQ(spot.s, 979);
  EXPECT_EQ(spot.lane, -2);
  EXPECT_EQ(EventSpec::penSpot(1000, RiderCategory::d, "abc").s, 979 - 72);
}

TEST(EventSpec, ChaseDelays) {
  const RouteDesign& home = MapLibrary::all().front();
  EventSpec chase = event(RideMode::chase, home.id, 0);
  for (RiderCategory c : allCases<RiderCategory>()) EXPECT_EQ(chase.startDelay(c), 0);
  EXPECT_EQ(event(RideMode::chase, "nowhere").startDelay(RiderCategory::a), 0);
  const double lap = MapLap::of(home)->length();
  chase.laps = 4;
  const double km = 4 * lap / 1000;
  EXPECT_EQ(chase.startDelay(RiderCategory::d), 0);
  EXPECT_EQ(chase.startDelay(RiderCategory::a), std::llround(28 * km));
  EXPECT_EQ(chase.startDelay(RiderCategory::b), std::llround(28 * km) - std::llround(9 * km));
  EXPECT_EQ(event(RideMode::scratch, home.id).startDelay(RiderCategory::a), 0);
  EXPECT_DOUBLE_EQ(*chase.raceDistance(), 4 * lap);
  EXPECT_FALSE(event(RideMode::groupRide, home.id).raceDistance());
}

TEST(EventSpec, JoiningWindowsAndHeats) {
  const EventSpec race = event(RideMode::scratch);
  EXPECT_TRUE(race.isJoinable(newYear - 599.9));
  EXPECT_TRUE(race.isJoinable(newYear + 19.9));
  EXPECT_FALSE(race.isJoinable(newYear - 600));
  EXPECT_FALSE(race.isJoinable(newYear + 20));
  EventSpec ride = event(RideMode::groupRide, "coast", 0);
  ride.minutes = 20;
  EXPECT_TRUE(ride.isJoinable(newYear + 28 * 60 - 0.1));
  EXPECT_FALSE(ride.isJoinable(newYear + 28 * 60));
  EventSpec waiting = race;
  waiting.waitFor = 4;
  EXPECT_TRUE(waiting.isJoinable(newYear - 59.9));
  EXPECT_FALSE(waiting.isJoinable(newYear - 60));
  EXPECT_TRUE(waiting.isJoinable(newYear + 10799));
  EXPECT_FALSE(waiting.isJoinable(newYear + 10800));

  const double noon = newYear + 12 * 3600;
  EXPECT_EQ(EventSpec::heatStart(noon + 19), noon + 60);
  EXPECT_EQ(EventSpec::heatStart(noon + 20), noon + 60);
  EXPECT_EQ(EventSpec::heatStart(noon + 21), noon + 120);
  EventSpec started = race;
  started.startedEarly = newYear - 10;
  const EventSpec heat = started.heat(noon);
  EXPECT_EQ(heat.heatOf, newYear);
  EXPECT_EQ(heat.start, noon);
  EXPECT_FALSE(heat.startedEarly);
  EXPECT_TRUE(heat.isHeat());
}

TEST(EventSpec, GroupWorkoutTargets) {
  EventSpec workout = event(RideMode::groupWorkout, "coast", 0);
  workout.minutes = 20;
  EXPECT_FALSE(workout.workoutPct(0));
  workout.workout = IntervalStyle::threshold;
  EXPECT_DOUBLE_EQ(*workout.workoutPct(0), 0.5);
  EXPECT_DOUBLE_EQ(*workout.workoutPct(-5), 0.5);
  EXPECT_DOUBLE_EQ(*workout.workoutPct(150), 0.6);
  EXPECT_DOUBLE_EQ(*workout.workoutPct(1500.01), 0.5);
  const auto blocks = CourseGenerator::intervals(IntervalStyle::threshold, 1200, 1).blocks;
  ASSERT_FALSE(blocks.empty());
  EXPECT_DOUBLE_EQ(*workout.workoutPct(300), blocks.front().pct);
}

TEST(EventSpec, PracticeRaces) {
  const auto p = EventSpec::practice("nowhere", RiderCategory::c, 10, newYear + 0.4);
  EXPECT_EQ(p.laps, 1);
  EXPECT_EQ(p.start, newYear + 75);
  EXPECT_TRUE(p.isPractice());
  EXPECT_EQ(p.category, RiderCategory::c);
  EXPECT_EQ(p.mode, RideMode::scratch);
  EXPECT_EQ(EventSpec::practice("nowhere", std::nullopt, 20, newYear).laps, 3);  // 2.5 rounds up
  const RouteDesign& home = MapLibrary::all().front();
  const double lap = MapLap::of(home)->length();
  EXPECT_EQ(EventSpec::practice(home.id, std::nullopt, 3 * lap / 1000, newYear).laps, 3);
}

TEST(EventSpec, OrganiserTag) {
  EventSpec e = event(RideMode::scratch);
  e.nonce = 663 * 64 + 1;
  EXPECT_FALSE(e.organiserTag());
  e.waitFor = 1;
  EXPECT_EQ(e.organiserTag(), 663);
}

TEST(EventSpec, StoredForm) {
  EventSpec e = event(RideMode::crit);
  EXPECT_EQ(
      e.json().canonicalText(),
      R"({"isPrivate":false,"laps":4,"mapID":"coast","minutes":0,"mode":8,"nonce":0,"start":1767225600})");
  e.startedEarly = newYear - 5;
  e.workout = IntervalStyle::vo2;
  e.series = "2026-W01";
  e.stage = 4;
  e.category = RiderCategory::d;
  e.waitFor = 3;
  e.special = SpecialEvent::Tag{"id", "T", "A", "https://example.invalid/x"};
  e.mapWad = std::string(64, 'e');
  e.worlds = "2026-01";
  e.heatOf = newYear - 600;
  EXPECT_EQ(EventSpec::read(JSONValue::parse(e.json().canonicalText())), e);
  for (const char* bad :
       {R"({"mode":8,"mapID":"x","laps":1,"start":0,"minutes":0,"isPrivate":false})",
        R"({"mode":11,"mapID":"x","laps":1,"start":0,"minutes":0,"isPrivate":false,"nonce":0})",
        R"({"mode":1,"mapID":"x","laps":1,"start":0,"minutes":0,"isPrivate":false,"nonce":0,"category":"E"})",
        R"({"mode":1,"mapID":"x","laps":1,"start":0,"minutes":0,"isPrivate":1,"nonce":0})"})
    EXPECT_THROW(EventSpec::read(JSONValue::parse(bad)), MapDecodeError) << bad;
}

}  // namespace
}  // namespace tavik
