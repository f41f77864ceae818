#include <gtest/gtest.h>

#include <unordered_set>

#include "TavikCore/Theme/MapTheme.h"
#include "TavikCore/tests/ThemeTestSupport.h"

namespace tavik {
namespace {

using Names = std::set<std::string>;

TEST(MapThemeTest, EmptyThemeHasNothing) {
  const MapTheme theme;
  EXPECT_FALSE(theme.time());
  EXPECT_FALSE(theme.weather());
  EXPECT_TRUE(theme.zones.empty());
  EXPECT_FALSE(theme.pixelArt);
  EXPECT_TRUE(theme.textures().empty() && theme.groundTextures().empty() && theme.skyTextures().empty());
  EXPECT_EQ(theme.ground, MapTheme::Surface());
  EXPECT_FALSE(theme.shading.build);
  EXPECT_EQ(MapTheme::maxBytes, 65'536);
}

TEST(MapThemeTest, OneTimeOrWeatherStandsForTheList) {
  MapTheme theme;
  theme.timesOfDay = {TimeOfDay::night, TimeOfDay::day};
  EXPECT_FALSE(theme.time());
  theme.setTime(TimeOfDay::sunset);
  EXPECT_EQ(theme.timesOfDay, std::vector<TimeOfDay>{TimeOfDay::sunset});
  EXPECT_EQ(theme.time(), TimeOfDay::sunset);
  theme.setTime(std::nullopt);
  EXPECT_TRUE(theme.timesOfDay.empty());

  theme.setWeather(Weather::rain);
  EXPECT_EQ(theme.weather(), Weather::rain);
  theme.weathers.push_back(Weather::clear);
  EXPECT_FALSE(theme.weather());
  theme.setWeather(std::nullopt);
  EXPECT_TRUE(theme.weathers.empty());
}

TEST(MapThemeTest, ZoneSpanRunsAcrossTheStartLine) {
  const MapTheme::Zone across("r", 0.9, 0.1);
  EXPECT_NEAR(across.span(), 0.2, 1e-12);
  EXPECT_EQ(across.blend, 40);
  EXPECT_FALSE(across.indoors || across.gate);
  EXPECT_EQ(across.look, MapTheme());
  EXPECT_EQ(MapTheme::Zone("r", 0, 1).span(), 1);
  EXPECT_NEAR(MapTheme::Zone("r", 0.25, 0.75).span(), 0.5, 1e-12);
}

TEST(MapThemeTest, WhatAZonePlaces) {
  struct Case {
    const char* name;
    void (*give)(MapTheme&);
    bool ground, road;
  };
  const Case cases[] = {
      {"music only", [](MapTheme& t) { t.music = MapTheme::Music::dark; }, false, false},
      {"sky only", [](MapTheme& t) { t.sky.zenith = 0x112233; }, false, false},
      {"sun and fog", [](MapTheme& t) { t.sun.strength = 1, t.fog.near = 5; }, false, false},
      {"water colour", [](MapTheme& t) { t.water.color = 0x0000ff; }, true, false},
      {"water flow", [](MapTheme& t) { t.water.flow = 0; }, true, false},
      {"ground tile", [](MapTheme& t) { t.ground.tile = 2; }, true, false},
      {"road colour", [](MapTheme& t) { t.road.color = 0; }, false, true},
  };
  for (const auto& c : cases) {
    MapTheme::Zone zone("r", 0, 0.5);
    c.give(zone.look);
    EXPECT_EQ(zone.placesGround(), c.ground) << c.name;
    EXPECT_EQ(zone.placesRoad(), c.road) << c.name;
  }
}

TEST(MapThemeTest, DefaultsOfIndoorsAndGates) {
  const MapTheme::Indoors indoors;
  EXPECT_EQ(indoors, (MapTheme::Indoors{0xB4B8BC, 1, std::nullopt, 6, 14, 30}));
  const MapTheme::Gate gate;
  EXPECT_EQ(gate, (MapTheme::Gate{MapTheme::Gate::At::start, 0xFF6A20, 0xFFC040, MapTheme::Gate::Look::haze,
                                  6, 0.7}));
  EXPECT_EQ(MapTheme::Gate::rawValue(MapTheme::Gate::At::both), "both");
  EXPECT_EQ(MapTheme::Gate::rawValue(MapTheme::Gate::Look::grid), "grid");
}

TEST(MapThemeTest, TextureNameSets) {
  MapTheme theme;
  theme.sky.texture = "sky";
  theme.road.texture = "tarmac";
  theme.ground.texture = "grass";
  theme.ground.layers = std::vector<GroundLayer>{{"l1", "l1n", 4, 0, 5, false, {}, 1, 1},
                                                 {"l2", {}, 4, 20, 5, false, {}, 1, 1}};
  theme.ground.blocks = MapTheme::Blocks{};
  theme.ground.blocks->side = "cliff";
  theme.ground.blocks->sand = MapTheme::Blocks::Kind{"s1", {}, {}, {}, {}, 2};
  GroundKinds::Look sand(std::vector<GroundKinds::Picture>{{"k1", "k1n"}});
  theme.ground.kinds = GroundKinds({{GroundKinds::Kind::sand, sand}}, false);
  MapTheme::Zone zone("r", 0, 0.5);
  zone.look.sky.texture = "sky2";
  zone.look.ground.texture = "mud";
  zone.look.road.texture = "cobble";
  theme.zones.push_back(zone);

  EXPECT_EQ(theme.skyTextures(), (Names{"sky", "sky2"}));
  EXPECT_EQ(theme.groundTextures(), (Names{"grass", "cliff", "mud", "s1", "l1", "l1n", "l2", "k1", "k1n"}));
  EXPECT_EQ(theme.textures(), (Names{"sky", "tarmac", "grass", "l1", "l1n", "l2", "cliff", "s1", "k1", "k1n",
                                     "sky2", "mud", "cobble"}));
}

TEST(MapThemeTest, EqualThemesHashAlike) {
  const MapTheme a = readGood(R"({"sky":{"zenith":"#102030"},"zones":[{"route":"r","to":0.5,"gate":{}}],
      "ground":{"kinds":{"rock":{"texture":"rock"}}},"shading":{"build":{"photos":"base:x"}}})");
  MapTheme b = a;
  const MapThemeHash hash;
  EXPECT_EQ(a, b);
  EXPECT_EQ(hash(a), hash(b));
  b.zones[0].gate->flash = 0.5;
  EXPECT_NE(a, b);
  std::unordered_set<MapTheme, MapThemeHash> set{a, b, a};
  EXPECT_EQ(set.size(), 2u);
  MapTheme::Zone zero("r", 0, 1), negative("r", -0.0, 1);
  EXPECT_EQ(zero, negative);
  EXPECT_EQ(hash(zero), hash(negative));
}

}  // namespace
}  // namespace tavik
