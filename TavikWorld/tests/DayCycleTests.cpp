#include <gtest/gtest.h>

#include <cmath>

#include "TavikWorld/Model/DayCycle.h"

namespace tavik {
namespace {

DayCycle cycle(Weather weather = Weather::clear, bool mars = false, bool shared = false) {
  return DayCycle(TimeOfDay::day, weather, 0.7f, false, mars, shared, Atmosphere::direction(0.7f, 1),
                  std::nullopt);
}

TEST(DayCycle, MinutesWrapAndShare) {
  EXPECT_EQ(DayCycle::wrap(-1), 74);
  EXPECT_EQ(DayCycle::wrap(75), 0);
  EXPECT_EQ(DayCycle::wrap(150.5), 0.5);
  EXPECT_EQ(DayCycle::sharedMinute(0), 35);
  EXPECT_EQ(DayCycle::sharedMinute(60 * 75), 35);
  EXPECT_EQ(DayCycle::startMinute(TimeOfDay::sunset), 53);
}

TEST(DayCycle, WeightsAndWarmCool) {
  auto at = [](double m) { return DayCycle::weights(m); };
  EXPECT_GT(at(10)[0], 0);
  EXPECT_GT(at(10)[1], 0);
  EXPECT_EQ(at(20), (DayCycle::Weights{0, 1, 0, 0}));
  EXPECT_EQ(at(66), (DayCycle::Weights{0, 0, 0, 1}));
  EXPECT_GT(at(74.9)[0], 0.99f);
  // The weights are continuous where their pieces meet and always sum to 1.
  for (double m : {27.0, 60.5, 68.0}) {
    auto a = at(m - 1e-9);
    auto b = at(m);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(a[k], b[k], 1e-5) << m;
  }
  for (double m = 0; m < 75; m += 0.25) {
    auto w = at(m);
    EXPECT_NEAR(w[0] + w[1] + w[2] + w[3], 1, 1e-6) << m;
  }
  DayCycle::Weights night{0, 0, 0.5f, 0.5f};
  EXPECT_EQ(DayCycle::warmCool(night).first, night);
  DayCycle::Weights day{0, 1, 0, 0};
  EXPECT_EQ(DayCycle::warmCool(day).second, day);
  auto [warm, cool] = DayCycle::warmCool({0.3f, 0.7f, 0, 0});
  EXPECT_GT(warm[0], 0.3f);
  EXPECT_LT(cool[0], 0.3f);
  EXPECT_NEAR(warm[0] + warm[1], 1, 1e-6);
}

TEST(DayCycle, CurvesAreMonotoneBetweenPointsAndStraightBeyond) {
  DayCycle::Curve c({{0, 0}, {1, 1}, {2, 1}, {3, 5}});
  EXPECT_EQ(c(1), 1);
  for (double x = 0; x < 3; x += 0.01) EXPECT_LE(c(x), c(x + 0.01) + 1e-12) << x;
  EXPECT_DOUBLE_EQ(c(-1), 0 - c.ms[0]);
  EXPECT_DOUBLE_EQ(c(4), 5 + c.ms[3]);
  EXPECT_EQ(c.ms[1], 0);  // the flat interval holds both its ends
}

TEST(DayCycle, BlendTakesDiscreteFieldsFromTheHeaviestPreset) {
  DayCycle d = cycle();
  Atmosphere a = blendAtmospheres(d.presets, {0.5f, 0.5f, 0, 0});
  EXPECT_EQ(a.sunDir, d.presets[0].sunDir);
  EXPECT_EQ(a.discStyle, d.presets[0].discStyle);
  EXPECT_FLOAT_EQ(a.fogDensity, 0.5f * (d.presets[0].fogDensity + d.presets[1].fogDensity));
}

TEST(DayCycle, SunMoonSwapsAndWeather) {
  DayCycle d = cycle();
  Atmosphere swap = d.atmosphere(62.5);
  EXPECT_EQ(swap.glow, (Vec3f{0, 0, 0}));
  EXPECT_EQ(swap.cloudLit, swap.cloudDark);
  // The moon at its highest: elevation 0.5 rad, azimuth rise + pi/2.
  Atmosphere moon = d.atmosphere(67.75);
  Vec3f want = Atmosphere::direction(static_cast<float>(3.14159265358979 / 2) + d.rise, 0.5f);
  EXPECT_NEAR(moon.sunDir.x, want.x, 1e-5);
  EXPECT_NEAR(moon.sunDir.y, want.y, 1e-5);
  // Unshared, the sun stands where the day preset puts it at the day's start minute.
  Atmosphere start = d.atmosphere(DayCycle::startMinute(TimeOfDay::day));
  Vec3f preset = d.presets[1].sunDir;
  EXPECT_NEAR(std::atan2(start.sunDir.x, -start.sunDir.z), std::atan2(preset.x, -preset.z), 1e-4);
  // The sun's height follows its curve: highest at 27, on the horizon at 0 and 60.
  EXPECT_NEAR(d.atmosphere(27).sunDir.y, std::sin(1.05), 1e-5);
  EXPECT_NEAR(d.atmosphere(0).sunDir.y, 0, 1e-6);
  Atmosphere dust = cycle(Weather::rain, true).atmosphere(20);
  EXPECT_GT(dust.dust, 0);
  EXPECT_EQ(dust.rain, 0);
  Atmosphere rain = cycle(Weather::rain).atmosphere(20);
  EXPECT_GT(rain.rain, 0);
  EXPECT_EQ(cycle(Weather::clear, false, true).rise, 0.7f - 3.1415925f);
}

}  // namespace
}  // namespace tavik

#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikCore/Courses/MapLap.h"
#include "TavikWorld/Model/WorldModel.h"

namespace tavik {
namespace {

TEST(DayCycle, AWorldsCycleStartsWhereItsOwnSunStands) {
  BuiltInPacks::use(std::filesystem::path(TAVIK_CONTENT) / "Zaza");
  RouteDesign d = BuiltInPacks::designs().front();
  WorldModel w(MapLap::of(d)->course(), SceneryChoice{}, 2, d);
  DayCycle c(w, false);
  EXPECT_EQ(c.bakedSun, w.atmosphere().sunDir);
  EXPECT_EQ(c.weather, w.plan().weather);
  Atmosphere start = c.atmosphere(DayCycle::startMinute(w.plan().time));
  Vec3f sun = c.presets[static_cast<std::size_t>(w.plan().time)].sunDir;
  EXPECT_NEAR(std::atan2(start.sunDir.x, -start.sunDir.z), std::atan2(sun.x, -sun.z), 1e-4);
}

}  // namespace
}  // namespace tavik
