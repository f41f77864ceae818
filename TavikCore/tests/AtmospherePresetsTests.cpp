#include "TavikCore/Theme/Atmosphere.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavik {
namespace {

using C = Atmosphere::Vec3;

C times(C c, float k) {
  return {c.x * k, c.y * k, c.z * k};
}

TEST(AtmospherePresets, LinearColoursOfTheirTables) {
  EXPECT_EQ(Atmosphere::lin(0xFFFFFF, 6), (C{6, 6, 6}));
  EXPECT_EQ(Atmosphere::lin(0x000000, 3), (C{0, 0, 0}));
  const C mixed = Atmosphere::lin(0x0A8000, 1);
  EXPECT_FLOAT_EQ(mixed.x, 10 / 255.0f / 12.92f);  // below the knee: linear
  EXPECT_NEAR(mixed.y, 0.2158605f, 1e-6f);
  EXPECT_EQ(mixed.z, 0);
}

TEST(AtmospherePresets, SunDirectionHasItsElevationWhateverTheAzimuth) {
  for (float azimuth : {0.0f, 1.0f, -2.5f, 6.0f}) {
    const Atmosphere day = Atmosphere::make(TimeOfDay::day, Weather::clear, azimuth, false, false);
    EXPECT_NEAR(day.sunDir.y, std::sin(0.85f), 1e-6f);
    EXPECT_NEAR(day.sunDir.y, 0.7513f, 1e-4f);
    const float length =
        std::sqrt(day.sunDir.x * day.sunDir.x + day.sunDir.y * day.sunDir.y + day.sunDir.z * day.sunDir.z);
    EXPECT_NEAR(length, 1, 1e-6f);
  }
  const auto north = Atmosphere::direction(0, 0);
  EXPECT_NEAR(north.z, -1, 1e-7f);
  const auto east = Atmosphere::direction(static_cast<float>(M_PI / 2), 0);
  EXPECT_NEAR(east.x, 1, 1e-7f);
}

TEST(AtmospherePresets, PresetsTakeTheirTables) {
  const Atmosphere sunrise = Atmosphere::make(TimeOfDay::sunrise, Weather::clear, 0, false, false);
  EXPECT_EQ(sunrise.zenith, Atmosphere::lin(0x3E63B8, 1));
  EXPECT_EQ(sunrise.sunColor, Atmosphere::lin(0xFFD2B4, 1.4f));
  EXPECT_EQ(sunrise.fogDensity, 0.0052f);
  EXPECT_EQ(sunrise.night, 0.25f);
  const Atmosphere day = Atmosphere::make(TimeOfDay::day, Weather::clear, 0, true, false);
  EXPECT_EQ(day.cloudLit, (C{1, 1, 1}));
  EXPECT_EQ(day.lampColor, (C{1, 1, 1}));
  EXPECT_EQ(day.aurora, 0);
  EXPECT_EQ(day.disc2Dir, (C{0, 1, 0}));
  EXPECT_EQ(day.shadowBake, 1);
  EXPECT_EQ(day.waterFlow, 1);
  EXPECT_FALSE(day.fogColor);
  const Atmosphere night = Atmosphere::make(TimeOfDay::night, Weather::clear, 0, false, false);
  EXPECT_EQ(night.discStyle, 2);
  EXPECT_EQ(night.headlight, 1.4f);
  EXPECT_EQ(night.disc2Radius, 0);
}

TEST(AtmospherePresets, AuroraOnlyOnSnowyEarthNights) {
  for (int t = 0; t < 4; ++t) {
    const auto time = static_cast<TimeOfDay>(t);
    EXPECT_EQ(Atmosphere::make(time, Weather::clear, 0, true, false).aurora,
              time == TimeOfDay::night ? 1 : 0);
    EXPECT_EQ(Atmosphere::make(time, Weather::clear, 0, true, true).aurora, 0);
  }
}

TEST(AtmospherePresets, RainDarkensWithTheHour) {
  const C light = Atmosphere::lin(0x5E6678, 1);
  const C dark = Atmosphere::lin(0x0C1020, 1);
  struct Case {
    TimeOfDay time;
    bool lightning;
    float night;
    C grey;
  };
  for (const Case& k :
       {Case{TimeOfDay::sunrise, false, 0.6f, light}, Case{TimeOfDay::day, false, 0.6f, light},
        Case{TimeOfDay::sunset, true, 0.6f, light}, Case{TimeOfDay::night, true, 1, dark}}) {
    const Atmosphere clear = Atmosphere::make(k.time, Weather::clear, 0.3f, true, false);
    const Atmosphere wet = Atmosphere::make(k.time, Weather::rain, 0.3f, true, false);
    EXPECT_EQ(wet.lightning, k.lightning);
    EXPECT_EQ(wet.night, k.night);
    const C dark = times(k.grey, 0.55f);
    EXPECT_NEAR(wet.cloudDark.x, dark.x, 1e-7f);
    EXPECT_NEAR(wet.cloudDark.y, dark.y, 1e-7f);
    EXPECT_NEAR(wet.cloudDark.z, dark.z, 1e-7f);
    EXPECT_EQ(wet.wet, 1);
    EXPECT_EQ(wet.rain, 1);
    EXPECT_EQ(wet.clouds, 1);
    EXPECT_EQ(wet.stars, 0);
    EXPECT_EQ(wet.aurora, 0);
    EXPECT_EQ(wet.headlight, std::max(0.8f, clear.headlight));
    EXPECT_EQ(wet.bloomThreshold, std::min(0.9f, clear.bloomThreshold));
    EXPECT_EQ(wet.fogDensity, clear.fogDensity * 2.6f);
    EXPECT_EQ(wet.disc, times(clear.disc, 0.12f));
    EXPECT_EQ(wet.ground, clear.ground);
    EXPECT_EQ(wet.water, clear.water);
    EXPECT_EQ(wet.fogMax, clear.fogMax);
  }
  EXPECT_EQ(Atmosphere::make(TimeOfDay::night, Weather::rain, 0, false, false).headlight, 1.4f);
}

TEST(AtmospherePresets, RainOnMarsIsADustStorm) {
  for (int t = 0; t < 4; ++t) {
    const auto time = static_cast<TimeOfDay>(t);
    const Atmosphere clear = Atmosphere::makeMars(time, Weather::clear, 0.7f);
    const Atmosphere storm = Atmosphere::make(time, Weather::rain, 0.7f, true, true);
    EXPECT_EQ(storm.wet, 0);
    EXPECT_EQ(storm.rain, 0);
    EXPECT_FALSE(storm.lightning);
    EXPECT_EQ(storm.dust, 1);
    EXPECT_EQ(storm.disc2Radius, 0);
    EXPECT_EQ(storm.fogMax, 0.99f);
    EXPECT_EQ(storm.ground, Atmosphere::lin(0xC27A42, 0.5f));
    EXPECT_EQ(storm.night, std::max(0.5f, clear.night));
    EXPECT_EQ(storm.disc2, clear.disc2);
  }
  const Atmosphere night = Atmosphere::makeMars(TimeOfDay::night, Weather::clear, 0);
  EXPECT_EQ(night.disc2Radius, 0.02f);
  EXPECT_EQ(night.disc2, Atmosphere::lin(0xD8D0C8, 2.4f));
  EXPECT_EQ(night.disc2Dir, Atmosphere::direction(1.1f, 0.62f));
}

TEST(AtmospherePresets, MartianTwilightsDifferOnlyInTheSunsAzimuth) {
  Atmosphere rise = Atmosphere::makeMars(TimeOfDay::sunrise, Weather::clear, 0.5f);
  const Atmosphere set = Atmosphere::makeMars(TimeOfDay::sunset, Weather::clear, 0.5f);
  EXPECT_EQ(rise.sunDir, Atmosphere::direction(0.7f, 0.08f));
  EXPECT_EQ(set.sunDir, Atmosphere::direction(0.5f, 0.08f));
  rise.sunDir = set.sunDir;
  EXPECT_EQ(rise, set);
  EXPECT_EQ(set.glow, Atmosphere::lin(0x6A8ED8, 1.3f));  // the blue Martian twilight
}

TEST(AtmospherePresets, WeatherIsAppliedOnce) {
  Atmosphere a = Atmosphere::make(TimeOfDay::day, Weather::clear, 0, false, false);
  const Atmosphere before = a;
  a.addWeather(Weather::clear, false);
  EXPECT_EQ(a, before);
  a.addWeather(Weather::rain, false);
  EXPECT_EQ(a, Atmosphere::make(TimeOfDay::day, Weather::rain, 0, false, false));
}

}  // namespace
}  // namespace tavik
