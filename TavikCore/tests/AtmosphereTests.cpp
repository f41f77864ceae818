#include <gtest/gtest.h>

#include <cmath>

#include "TavikCore/Theme/Atmosphere.h"
#include "TavikCore/Theme/MapTheme.h"

namespace tavik {
namespace {

using Vec3 = Atmosphere::Vec3;

void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-6f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

Vec3 times(const Vec3& v, float k) {
  return v * k;
}

// A bright day with something in every field, so changes show.
Atmosphere day() {
  Atmosphere a;
  a.zenith = {0.1f, 0.2f, 0.6f};
  a.horizon = {0.5f, 0.6f, 0.7f};
  a.ground = {0.2f, 0.2f, 0.2f};
  a.glow = {0.3f, 0.2f, 0.1f};
  a.sunDir = {0, 0.6f, -0.8f};
  a.sunColor = {4, 2, 1};
  a.disc = {5, 5, 4};
  a.discRadius = 0.02f;
  a.ambSky = {0.4f, 0.2f, 0.1f};
  a.ambGround = {0.2f, 0.2f, 0.2f};
  a.fogDensity = 0.001f;
  a.fogMax = 0.9f;
  a.stars = 0;
  a.clouds = 0.5f;
  a.headlight = 0.2f;
  a.lightning = true;
  a.water = {0, 0.1f, 0.2f};
  a.waterGlow = 0.3f;
  a.waterFlow = 1;
  return a;
}

TEST(AtmosphereTest, LinearLight) {
  expectNear(Atmosphere::lin(0xFFFFFF, 1), {1, 1, 1});
  expectNear(Atmosphere::lin(0x000000, 1), {0, 0, 0});
  // 10/255 is below the linear toe; 128/255 is on the curve.
  const float toe = static_cast<float>(10.0 / 255 / 12.92);
  const float mid = static_cast<float>(std::pow((128.0 / 255 + 0.055) / 1.055, 2.4));
  expectNear(Atmosphere::lin(0x0A8000, 2), {2 * toe, 2 * mid, 0});
}

TEST(AtmosphereTest, MixEndsAndMiddle) {
  Atmosphere a = day(), b;
  b.zenith = {1, 1, 1};
  b.sunDir = {0, 1, 0};
  b.lightning = false;
  b.disc2Dir = {1, 0, 0};
  EXPECT_EQ(Atmosphere::mix(a, b, 0), a);
  EXPECT_EQ(Atmosphere::mix(a, b, -1), a);
  EXPECT_EQ(Atmosphere::mix(a, b, 1), b);
  const Atmosphere m = Atmosphere::mix(a, b, 0.25f);
  expectNear(m.zenith, {0.325f, 0.4f, 0.7f});
  EXPECT_NEAR(m.clouds, 0.375f, 1e-6f);
  // The flag and the second disc's direction switch at one half.
  EXPECT_TRUE(Atmosphere::mix(a, b, 0.49f).lightning);
  EXPECT_EQ(Atmosphere::mix(a, b, 0.49f).disc2Dir, a.disc2Dir);
  EXPECT_FALSE(Atmosphere::mix(a, b, 0.5f).lightning);
  EXPECT_EQ(Atmosphere::mix(a, b, 0.5f).disc2Dir, b.disc2Dir);
  // The sun's direction stays a unit vector.
  const Vec3 s = m.sunDir;
  EXPECT_NEAR(length(s), 1, 1e-6);
}

TEST(AtmosphereTest, MixOfOppositeSunsKeepsTheSecond) {
  Atmosphere a, b;
  a.sunDir = {0, 1, 0};
  b.sunDir = {0, -1, 0};
  EXPECT_EQ(Atmosphere::mix(a, b, 0.5f).sunDir, b.sunDir);
}

TEST(AtmosphereTest, MixOfFogColours) {
  Atmosphere a, b;
  a.horizon = {1, 0, 0};
  b.horizon = {0, 1, 0};
  EXPECT_FALSE(Atmosphere::mix(a, b, 0.25f).fogColor);
  b.fogColor = Vec3{0, 0, 1};
  const auto m = Atmosphere::mix(a, b, 0.25f);
  ASSERT_TRUE(m.fogColor);
  expectNear(*m.fogColor, {0.75f, 0, 0.25f});  // a's horizon toward b's fog
}

TEST(ThemeAtmosphereTest, AnEmptyThemeChangesNothing) {
  Atmosphere a = day();
  MapTheme().apply(a);
  EXPECT_EQ(a, day());
}

TEST(ThemeAtmosphereTest, HorizonGroundAndFogColour) {
  {
    MapTheme theme;
    theme.fog.color = 0x808080;
    Atmosphere a = day();
    theme.apply(a);
    expectNear(a.horizon, Atmosphere::lin(0x808080, 1));
    expectNear(a.ground, times(Atmosphere::lin(0x808080, 1), 0.35f));
    EXPECT_FALSE(a.fogColor);
  }
  {
    MapTheme theme;
    theme.sky.horizon = 0xFF0000;
    theme.fog.color = 0x0000FF;
    Atmosphere a = day();
    theme.apply(a);
    expectNear(a.horizon, {1, 0, 0});
    ASSERT_TRUE(a.fogColor);
    expectNear(*a.fogColor, {0, 0, 1});
    expectNear(a.ground, {0, 0, 0.35f});
  }
}

TEST(ThemeAtmosphereTest, Stars) {
  MapTheme theme;
  theme.sky.stars = false;
  Atmosphere a = day();
  a.stars = 3;
  theme.apply(a);
  EXPECT_EQ(a.stars, 0);
  theme.sky.stars = true;
  a.stars = 3;
  theme.apply(a);
  EXPECT_EQ(a.stars, 3);
  a.stars = 0.2f;
  theme.apply(a);
  EXPECT_EQ(a.stars, 1);
}

TEST(ThemeAtmosphereTest, Sun) {
  {
    MapTheme theme;  // strength alone keeps the hue
    theme.sun.strength = 2;
    Atmosphere a = day();
    theme.apply(a);
    expectNear(a.sunColor, {2, 1, 0.5f});
    EXPECT_EQ(a.disc, day().disc);
    EXPECT_EQ(a.glow, day().glow);
  }
  {
    MapTheme theme;
    theme.sun.color = 0xFFFFFF;
    theme.sun.strength = 2;
    Atmosphere a = day();
    theme.apply(a);
    expectNear(a.sunColor, {2, 2, 2});
    expectNear(a.glow, {0.25f, 0.25f, 0.25f});  // the strength counts at most 1 for the glow
    expectNear(a.disc, {3, 3, 3});
  }
  {
    MapTheme theme;
    theme.sun.height = 90;
    Atmosphere a = day();
    theme.apply(a);
    expectNear(a.sunDir, {0, 1, 0});
    theme.sun.height = 0;
    theme.sun.from = 90;
    theme.apply(a);
    expectNear(a.sunDir, {1, 0, 0});
  }
  {
    MapTheme theme;  // from alone keeps the elevation
    theme.sun.from = 0;
    Atmosphere a = day();
    a.sunDir = {0.8f, 0.6f, 0};
    theme.apply(a);
    expectNear(a.sunDir, {0, 0.6f, -0.8f});
  }
}

TEST(ThemeAtmosphereTest, AmbientFogAndWater) {
  MapTheme theme;
  theme.ambient.strength = 0.5;
  theme.fog.near = 100;
  theme.fog.far = 105;
  theme.water.color = 0xFFFFFF;
  theme.water.glow = 2;
  theme.water.flow = 0.5;
  Atmosphere a = day();
  theme.apply(a);
  expectNear(a.ambSky, {0.5f, 0.25f, 0.125f});
  expectNear(a.ambGround, {0.3f, 0.15f, 0.075f});
  EXPECT_FLOAT_EQ(a.fogDensity, 0.3f);  // the distance counts as at least 10
  EXPECT_FLOAT_EQ(a.fogNear, 100);
  EXPECT_FLOAT_EQ(a.fogMax, 0.98f);
  expectNear(a.water, {1, 1, 1});
  EXPECT_EQ(a.waterGlow, 2);
  EXPECT_EQ(a.waterFlow, 0.5f);
  MapTheme far;
  far.fog.far = 310;
  far.apply(a);
  EXPECT_FLOAT_EQ(a.fogDensity, 3.0f / 310);
}

TEST(ThemeAtmosphereTest, IndoorsOverABrightDay) {
  MapTheme::Indoors inside;
  inside.light = 0xFFFFFF;
  inside.strength = 2;
  Atmosphere a = day();
  inside.apply(a, MapTheme::Fog{});
  const Vec3 wall = {0.12f, 0.12f, 0.12f};
  for (const Vec3& v : {a.zenith, a.horizon, a.ground, a.cloudLit, a.cloudDark}) expectNear(v, wall);
  ASSERT_TRUE(a.fogColor);
  expectNear(*a.fogColor, wall);
  expectNear(a.sunColor, {0, 0, 0});
  EXPECT_EQ(a.night, 1);
  EXPECT_FALSE(a.lightning);
  expectNear(a.ambSky, {2, 2, 2});
  expectNear(a.ambGround, {1.4f, 1.4f, 1.4f});
  expectNear(a.lampColor, times(Atmosphere::lin(0xFFE6C4, 1), 2));
  EXPECT_EQ(a.headlight, 0.5f);
  EXPECT_FLOAT_EQ(a.fogDensity, 3.0f / 160);
  EXPECT_EQ(a.fogNear, 0);
  EXPECT_EQ(a.fogMax, 0.985f);
  EXPECT_EQ(a.water, day().water);
  EXPECT_EQ(a.sunDir, day().sunDir);

  // Its own result is dark: a second pass keeps the first wall and fog.
  Atmosphere again = a;
  again.fogDensity = 0.5f;
  MapTheme::Indoors other;
  other.light = 0x000000;
  other.apply(again, MapTheme::Fog{});
  expectNear(*again.fogColor, wall);
  expectNear(again.zenith, wall);
  EXPECT_EQ(again.fogDensity, 0.5f);
}

TEST(ThemeAtmosphereTest, AZoneAppliesItsIndoorsThenItsLook) {
  MapTheme::Zone zone("r", 0, 0.5);
  zone.indoors = MapTheme::Indoors{};
  zone.look.fog.color = 0x00FF00;
  zone.look.sky.zenith = 0xFF0000;
  Atmosphere a = day();
  zone.apply(a);
  expectNear(a.zenith, {1, 0, 0});    // the look over the indoors
  expectNear(a.cloudLit, {0, 1, 0});  // walls in the fog's colour
  expectNear(a.horizon, {0, 1, 0});
}

}  // namespace
}  // namespace tavik
