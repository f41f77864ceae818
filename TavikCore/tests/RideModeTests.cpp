// Ride modes: numbers, wire names and flags that peers rely on.
#include <gtest/gtest.h>

#include "TavikCore/Racing/RideMode.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

TEST(RideMode, NumbersWireNamesAndFlags) {
  struct Row {
    RideMode mode;
    int raw;
    const char* wire;
    const char* symbol;
    bool isRace, together, drafting, points, powerUps;
  };
  const Row rows[] = {
      {RideMode::freeRide, 0, "Free ride", "bicycle", false, false, true, false, true},
      {RideMode::groupRide, 1, "Group ride", "person.3.fill", false, true, true, false, true},
      {RideMode::groupWorkout, 2, "Group workout", "waveform.path.ecg", false, true, false, false, false},
      {RideMode::scratch, 3, "Scratch race", "flag.checkered", true, false, true, false, false},
      {RideMode::points, 4, "Points race", "star.circle.fill", true, false, true, true, false},
      {RideMode::elimination, 5, "Elimination", "xmark.circle.fill", true, false, true, false, false},
      {RideMode::timeTrial, 6, "Time trial", "stopwatch.fill", true, false, false, false, false},
      {RideMode::hillClimb, 7, "Hill climb", "mountain.2.fill", true, false, true, false, false},
      {RideMode::crit, 8, "Crit", "bolt.fill", true, false, true, true, false},
      {RideMode::chase, 9, "Chase", "hare.fill", true, false, true, false, false},
      {RideMode::ghost, 10, "Ghost race", "figure.outdoor.cycle", false, false, false, false, false},
  };
  ASSERT_EQ(RideModes::allCases.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(r.wire);
    EXPECT_EQ(RideModes::allCases[i], r.mode);
    EXPECT_EQ(RideModes::raw(r.mode), r.raw);
    EXPECT_EQ(RideModes::fromRaw(r.raw), r.mode);
    EXPECT_EQ(RideModes::wireName(r.mode), r.wire);
    EXPECT_EQ(RideModes::fromWireName(r.wire), r.mode);
    EXPECT_EQ(RideModes::title(r.mode), r.wire);  // English interface
    EXPECT_FALSE(RideModes::blurb(r.mode).empty());
    EXPECT_EQ(RideModes::symbol(r.mode), r.symbol);
    EXPECT_EQ(RideModes::isRace(r.mode), r.isRace);
    EXPECT_EQ(RideModes::keepsTogether(r.mode), r.together);
    EXPECT_EQ(RideModes::drafting(r.mode), r.drafting);
    EXPECT_EQ(RideModes::scoresPoints(r.mode), r.points);
    EXPECT_EQ(RideModes::powerUps(r.mode), r.powerUps);
  }
  EXPECT_EQ(RideModes::blurb(RideMode::ghost), "Race your own best lap.");
}

TEST(RideMode, UnknownNumbersAndNamesGiveNoMode) {
  EXPECT_FALSE(RideModes::fromRaw(11));
  EXPECT_FALSE(RideModes::fromRaw(-1));
  for (const char* name : {"chase", "Chase ", ""}) EXPECT_FALSE(RideModes::fromWireName(name)) << name;
  EXPECT_EQ(RideModes::read(JSONValue::parse("9"), "mode"), RideMode::chase);
  for (const char* bad : {"11", "3.5", "-1", "\"Chase\"", "1e300"})
    EXPECT_THROW(RideModes::read(JSONValue::parse(bad), "mode"), MapDecodeError) << bad;
}

}  // namespace
}  // namespace tavik
