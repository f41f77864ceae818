#include <gtest/gtest.h>

#include <cmath>

#include "TavikApp/RideEngine/RideCore.h"
#include "TavikApp/tests/RideRig.h"

namespace tavik {
namespace {

using testing::RideRig;

TEST(RideStats, AveragesNormalisedPowerAndStress) {
  RideStats stats;
  EXPECT_EQ(stats.normalizedPower(), 0);
  EXPECT_EQ(stats.tss(0), 0);
  for (int i = 0; i < 29; ++i) stats.addSecond(i % 2 ? 100 : 300, 0, std::nullopt);
  // Before 30 seconds the normalised power is the average.
  EXPECT_DOUBLE_EQ(stats.normalizedPower(), stats.avgPower());
  EXPECT_EQ(stats.avgCadence(), 0);
  EXPECT_FALSE(stats.avgHR());
  EXPECT_EQ(stats.maxHR, 0);

  RideStats hour;
  for (int i = 0; i < 3600; ++i)
    hour.addSecond(250, 90, i % 2 ? std::optional<double>(140) : std::optional<double>(0));
  EXPECT_NEAR(hour.tss(250), 100, 1e-9);
  EXPECT_NEAR(hour.intensityFactor(250), 1, 1e-12);
  EXPECT_DOUBLE_EQ(hour.energy, 250 * 3600.0);
  EXPECT_DOUBLE_EQ(*hour.avgHR(), 140);  // seconds without a heart rate left out
  EXPECT_DOUBLE_EQ(hour.avgCadence(), 90);
}

TEST(RideStats, NormalisedPowerWeighsSurges) {
  RideStats stats;
  for (int i = 0; i < 600; ++i) stats.addSecond((i / 60) % 2 ? 400 : 100, 90, std::nullopt);
  EXPECT_NEAR(stats.avgPower(), 250, 1e-9);
  EXPECT_GT(stats.normalizedPower(), 280);
  EXPECT_EQ(stats.maxPower, 400);
}

struct Collected {
  std::vector<std::pair<double, double>> seconds;
  void operator()(double p, double c) { seconds.emplace_back(p, c); }
};

TEST(SecondAverager, TurnsTicksIntoWholeSeconds) {
  RideCore::SecondAverager sums;
  Collected out;
  sums.add(0, 200, 90, std::ref(out));
  sums.add(-1, 200, 90, std::ref(out));
  EXPECT_TRUE(out.seconds.empty());
  EXPECT_EQ(sums.time, 0);
  for (int i = 0; i < 3; ++i) sums.add(0.25, 200, 90, std::ref(out));
  EXPECT_TRUE(out.seconds.empty());
  sums.add(0.25, 200, 90, std::ref(out));
  ASSERT_EQ(out.seconds.size(), 1u);
  EXPECT_NEAR(out.seconds[0].first, 200, 1e-9);

  RideCore::SecondAverager longTick;
  Collected two;
  longTick.add(2.5, 200, 80, std::ref(two));
  ASSERT_EQ(two.seconds.size(), 2u);
  EXPECT_NEAR(two.seconds[1].first, 200, 1e-9);
  EXPECT_NEAR(longTick.time, 0.5, 1e-12);
  // The straddling second takes the time-weighted mean of both ticks.
  longTick.add(0.5, 100, 80, std::ref(two));
  ASSERT_EQ(two.seconds.size(), 3u);
  EXPECT_NEAR(two.seconds[2].first, 150, 1e-9);

  RideCore::SecondAverager negative;
  Collected zero;
  negative.add(1, -50, -5, std::ref(zero));
  EXPECT_EQ(zero.seconds.at(0), std::make_pair(0.0, 0.0));
}

class RideCoreTest : public ::testing::Test {
 protected:
  RideRig rig;
};

TEST_F(RideCoreTest, RecordsSamplesBestsAndTellsEachSecond) {
  RideCore core(*rig.hub, &rig.defaults);
  std::vector<std::size_t> windowCounts;
  RideCore::SampleBuilder sample = [](double p, double c) {
    RideSample s;
    s.p = std::llround(p);
    s.c = std::llround(c);
    return s;
  };
  RideCore::SecondListener second = [&](double, double, RideCore::WindowAverages averages) {
    windowCounts.push_back(averages.size());
  };
  for (int i = 0; i < 16; ++i) core.record(0.25, 0, 0, std::nullopt, sample, second);  // 4 s at 0 W
  EXPECT_TRUE(core.powerBests().empty());
  core.record(1, 300, 90, 150.0, sample, second);
  EXPECT_EQ(core.powerBests().at(5), 60);  // one second of 300 W in five
  EXPECT_FALSE(core.powerBests().contains(30));
  for (int i = 0; i < 60; ++i) core.record(1, 300, 90, 150.0, sample, second);
  EXPECT_EQ(core.samples().size(), 65u);
  EXPECT_EQ(core.samples().back().p, 300);
  EXPECT_DOUBLE_EQ(core.powerBests().at(60), 300);
  EXPECT_EQ(windowCounts[3], 0u);
  EXPECT_EQ(windowCounts[4], 1u);      // the fifth second: the 5 s window
  EXPECT_EQ(windowCounts.back(), 3u);  // 65 s: 5, 30 and 60
  EXPECT_EQ(core.stats().seconds, 65);
  EXPECT_EQ(*core.stats().avgHR(), 150);
}

TEST_F(RideCoreTest, ShiftsWithinTheGearsAndRemembersThem) {
  rig.hub->setUseDemo(true);
  int retargets = 0;
  RideCore core(*rig.hub, &rig.defaults);
  core.attach(nullptr, nullptr, [&] { ++retargets; });
  EXPECT_EQ(core.resistanceMode(), ResistanceMode::erg);
  EXPECT_EQ(core.gears().gear, 11);
  core.shift(1);
  EXPECT_EQ(core.resistanceMode(), ResistanceMode::gears);
  EXPECT_EQ(rig.defaults.string("tavik.resistanceMode"), "gears");
  EXPECT_EQ(rig.defaults.number("tavik.gear"), 12);
  EXPECT_EQ(retargets, 1);
  for (int i = 0; i < 15; ++i) core.shift(1);
  EXPECT_EQ(core.gears().gear, 22);
  EXPECT_EQ(retargets, 16);  // a shift at the top still retargets
  core.setResistance(ResistanceMode::gears);
  EXPECT_EQ(retargets, 16);
  core.setResistance(ResistanceMode::erg);
  EXPECT_EQ(rig.defaults.string("tavik.resistanceMode"), "erg");

  RideCore next(*rig.hub, &rig.defaults);
  EXPECT_EQ(next.gears().gear, 22);
  EXPECT_EQ(next.resistanceMode(), ResistanceMode::erg);
  for (int i = 0; i < 30; ++i) next.shift(-1);
  EXPECT_EQ(next.gears().gear, 1);
}

TEST_F(RideCoreTest, WithoutGearsNothingShiftsAndARaceKeepsTheStoredMode) {
  RideCore core(*rig.hub, &rig.defaults);  // no trainer: neither ERG nor own gears
  core.shift(1);
  EXPECT_EQ(core.gears().gear, 11);
  EXPECT_EQ(core.resistanceMode(), ResistanceMode::erg);
  core.start(true, nullptr);
  EXPECT_EQ(core.resistanceMode(), ResistanceMode::erg);

  rig.hub->setUseDemo(true);
  RideCore forbidden(*rig.hub, &rig.defaults);
  forbidden.attach([] { return false; }, nullptr, nullptr);
  forbidden.start(true, nullptr);
  EXPECT_EQ(forbidden.resistanceMode(), ResistanceMode::erg);

  RideCore racing(*rig.hub, &rig.defaults);
  racing.start(true, nullptr);
  EXPECT_EQ(racing.resistanceMode(), ResistanceMode::gears);
  EXPECT_FALSE(rig.defaults.string("tavik.resistanceMode"));  // a race's gears are not stored
}

TEST_F(RideCoreTest, TheShifterControllersEventsMoveTheGear) {
  rig.hub->setUseDemo(true);
  RideCore core(*rig.hub, &rig.defaults);
  int retargets = 0;
  core.attach(
      nullptr, [] { return 200; }, [&] { ++retargets; });
  std::vector<std::string> lines;
  core.gearLog = [&](const std::string& line) { lines.push_back(line); };
  core.start(false, nullptr);
  rig.hub->onBikeGear(0, true);
  rig.hub->onBikeGear(23, true);
  EXPECT_EQ(core.gears().gear, 11);
  rig.hub->onBikeGear(14, true);
  EXPECT_EQ(core.gears().gear, 14);
  EXPECT_EQ(retargets, 0);  // in ERG a reported gear needs no new target
  rig.hub->onBikeShift(-2);
  EXPECT_EQ(core.gears().gear, 12);
  EXPECT_EQ(core.resistanceMode(), ResistanceMode::erg);
  core.shift(1);
  EXPECT_EQ(lines.back(), "[gear] button +1 \u2192 gear 13 \u00b7 GEARS \u00b7 target 200 W");
  EXPECT_EQ(lines.front(), "[gear] shifter -2 \u2192 gear 12 \u00b7 ERG \u00b7 target 200 W");
}

}  // namespace
}  // namespace tavik
