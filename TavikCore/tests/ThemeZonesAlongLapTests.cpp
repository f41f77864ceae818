#include <gtest/gtest.h>

#include "TavikCore/Theme/ThemeZones.h"

namespace tavik {
namespace {

using Zone = MapTheme::Zone;

Zone zone(double from, double to, double blend, std::string route = "r") {
  Zone z(std::move(route), from, to);
  z.blend = blend;
  return z;
}

MapTheme themeWith(std::vector<Zone> zones) {
  MapTheme theme;
  theme.zones = std::move(zones);
  return theme;
}

ThemeZones zonesOf(std::vector<Zone> zones, double length = 1000,
                   std::optional<std::string> sky = std::nullopt) {
  MapTheme theme = themeWith(std::move(zones));
  theme.sky.texture = std::move(sky);
  auto made = ThemeZones::make(theme, "r", length);
  if (!made) throw std::runtime_error("no zones");
  return *made;
}

// Weights from a list of values, for the queries that take weights.
ThemeZones::Weights weights(std::initializer_list<double> values) {
  ThemeZones::Weights out;
  for (double v : values) out.push(v);
  return out;
}

TEST(ThemeZonesLapTest, AbsentWithoutZonesOfTheRoute) {
  const MapTheme other = themeWith({zone(0, 0.5, 40, "other")});
  EXPECT_FALSE(ThemeZones::make(other, "r", 1000));
  EXPECT_FALSE(ThemeZones::make(std::nullopt, "r", 1000));
  const MapTheme mine = themeWith({zone(0, 0.5, 40)});
  EXPECT_FALSE(ThemeZones::make(mine, "r", 0));
  EXPECT_FALSE(ThemeZones::make(mine, "r", -5));
  const auto made = ThemeZones::make(themeWith({zone(0, 0.5, 40, "other"), zone(0.1, 0.2, 0)}), "r", 1000);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->zones().size(), 1u);
  EXPECT_EQ(made->zones()[0].from, 0.1);
}

TEST(ThemeZonesLapTest, WeightsAcrossTheStartLine) {
  const auto z = zonesOf({zone(0.9, 0.1, 40)}, 10'000);
  const std::pair<double, double> cases[] = {{9'000, 0.5}, {1'000, 0.5}, {0, 1},     {5'000, 0},
                                             {8'980, 0},   {9'020, 1},   {1'020, 0}, {980, 1}};
  for (const auto& [at, weight] : cases) EXPECT_DOUBLE_EQ(z.weights(at)[0], weight) << at;
  EXPECT_EQ(z.weights(-500)[0], z.weights(9'500)[0]);
  EXPECT_EQ(z.weights(19'000)[0], z.weights(9'000)[0]);
  EXPECT_DOUBLE_EQ(z.wrap(-500), 9'500);
  EXPECT_DOUBLE_EQ(z.zones()[0].weight(1'000, 10'000), 0.5);
  // The ramp is smooth: a quarter of the way in, 3t² − 2t³ at t = 0.75.
  EXPECT_DOUBLE_EQ(z.weights(9'010)[0], 0.84375);
}

TEST(ThemeZonesLapTest, HardEdgesWithoutABlend) {
  const auto z = zonesOf({zone(0.2, 0.4, 0)});
  const Zone& only = z.zones()[0];
  EXPECT_EQ(z.weights(200)[0], 1);
  EXPECT_EQ(z.weights(400)[0], 1);
  EXPECT_EQ(z.weights(199.9)[0], 0);
  EXPECT_EQ(z.weights(400.1)[0], 0);
  EXPECT_TRUE(only.contains(200, 1000));
  EXPECT_FALSE(only.contains(400, 1000));
  EXPECT_FALSE(only.contains(200, 0));
  EXPECT_EQ(only.weight(300, 0), 0);
}

TEST(ThemeZonesLapTest, AShortZoneNeverReachesOne) {
  const auto z = zonesOf({zone(0.5, 0.52, 40)});  // 20 m
  double greatest = 0;
  for (double at = 480; at <= 540; at += 0.5) greatest = std::max(greatest, z.weights(at)[0]);
  EXPECT_GT(greatest, 0.2);
  EXPECT_LT(greatest, 1);
}

TEST(ThemeZonesLapTest, AWholeLapZone) {
  Zone whole = zone(0, 1, 40);
  whole.indoors = MapTheme::Indoors{};
  whole.indoors->clear = 12;
  Zone spanning = zone(0.3, 1.3, 40);  // a span of 1 is the whole lap too
  const auto z = zonesOf({whole, spanning});
  for (double at : {0.0, 1.0, 500.0, 999.9}) {
    EXPECT_EQ(z.weights(at)[0], 1);
    EXPECT_EQ(z.weights(at)[1], 1);
    EXPECT_EQ(z.clear(at), 12);
  }
}

TEST(ThemeZonesLapTest, LaterZonesBlendOverEarlierOnes) {
  Zone first = zone(0, 0.5, 0), second = zone(0.25, 0.75, 0);
  first.look.sky.zenith = 0xFF0000;
  first.look.sky.horizon = 0x00FF00;
  second.look.sky.zenith = 0x0000FF;
  const auto z = zonesOf({first, second});
  Atmosphere base;
  base.water = {0.1f, 0.2f, 0.3f};
  const Atmosphere both = z.atmosphere(base, z.weights(300));
  Atmosphere expected = base;
  first.look.apply(expected);
  second.look.apply(expected);
  EXPECT_EQ(both, expected);
  // Half a zone's weight is half its change; weights at or below 0.0005 change nothing.
  const Atmosphere half = z.atmosphere(base, weights({0.5, 0.0005}));
  EXPECT_FLOAT_EQ(half.zenith[0], 0.5f);
  EXPECT_FLOAT_EQ(half.zenith[2], 0);
}

TEST(ThemeZonesLapTest, TheBaseKeepsItsWater) {
  Zone wet = zone(0, 0.5, 0);
  wet.look.water.color = 0xFFFFFF;
  wet.look.water.glow = 3;
  wet.look.water.flow = 2;
  const auto z = zonesOf({wet});
  Atmosphere base;
  base.waterGlow = 0.25f;
  const Atmosphere a = z.atmosphere(base, z.weights(100));
  EXPECT_EQ(a.water, base.water);
  EXPECT_EQ(a.waterGlow, base.waterGlow);
  EXPECT_EQ(a.waterFlow, base.waterFlow);
}

TEST(ThemeZonesLapTest, IndoorShare) {
  Zone inside = zone(0, 0.5, 0), outside = zone(0, 0.5, 0), bigger = zone(0, 0.5, 0);
  inside.indoors = MapTheme::Indoors{};
  inside.indoors->ceiling = 4;
  inside.indoors->width = 9;
  bigger.indoors = MapTheme::Indoors{};
  bigger.indoors->ceiling = 20;
  bigger.indoors->width = 40;
  {
    const auto share = zonesOf({inside}).indoors(weights({1}));
    EXPECT_EQ(share.weight, 1);
    EXPECT_EQ(share.ceiling, 4);
    EXPECT_EQ(share.width, 9);
  }
  EXPECT_EQ(zonesOf({inside, outside}).indoors(weights({1, 1})).weight, 0);
  {
    const auto share = zonesOf({outside}).indoors(weights({1}));
    EXPECT_EQ(share.weight, 0);
    EXPECT_EQ(share.ceiling, 6);
    EXPECT_EQ(share.width, 14);
  }
  // The first indoor zone is taken whatever its weight; a later one only when strictly heavier.
  EXPECT_EQ(zonesOf({inside, bigger}).indoors(weights({0, 0})).ceiling, 4);
  EXPECT_EQ(zonesOf({inside, bigger}).indoors(weights({0.5, 0.5})).ceiling, 4);
  EXPECT_EQ(zonesOf({inside, bigger}).indoors(weights({0.5, 0.6})).ceiling, 20);
  EXPECT_DOUBLE_EQ(zonesOf({inside, bigger}).indoors(weights({0.5, 0.5})).weight, 0.75);
}

TEST(ThemeZonesLapTest, MusicOfTheLastZoneAboveHalf) {
  Zone bright = zone(0, 0.5, 0), dark = zone(0, 0.5, 0), quiet = zone(0, 0.5, 0);
  bright.look.music = MapTheme::Music::bright;
  dark.look.music = MapTheme::Music::dark;
  const auto z = zonesOf({bright, dark, quiet});
  EXPECT_EQ(z.music(weights({1, 0.5, 1})), MapTheme::Music::bright);
  EXPECT_EQ(z.music(weights({1, 0.51, 1})), MapTheme::Music::dark);
  EXPECT_EQ(z.music(weights({0.5, 0.5, 1})), std::nullopt);
}

TEST(ThemeZonesLapTest, SkyPictures) {
  Zone inside = zone(0, 0.5, 0), starry = zone(0, 0.5, 0), plain = zone(0, 0.5, 0);
  inside.indoors = MapTheme::Indoors{};
  starry.look.sky.texture = "stars";
  const auto z = zonesOf({inside, starry, plain}, 1000, "sky");
  using Pictures = std::map<std::string, double>;
  EXPECT_EQ(z.skyPictures(weights({1, 0, 0})), (Pictures{{"", 1}}));
  EXPECT_EQ(z.skyPictures(weights({0.25, 0, 1})), (Pictures{{"", 0.25}, {"sky", 0.75}}));
  EXPECT_EQ(z.skyPictures(weights({0.5, 0.5, 0})), (Pictures{{"", 0.25}, {"sky", 0.25}, {"stars", 0.5}}));
  EXPECT_EQ(z.skyPictures(weights({})), (Pictures{{"sky", 1}}));
  EXPECT_EQ(zonesOf({starry}).skyPictures(weights({0.5})), (Pictures{{"", 0.5}, {"stars", 0.5}}));
  EXPECT_EQ(z.allSkyPictures(), (std::vector<std::string>{"sky", "stars"}));
  EXPECT_EQ(zonesOf({plain}).allSkyPictures(), std::vector<std::string>{});
}

TEST(ThemeZonesLapTest, RoadSlotsAndEdges) {
  std::vector<Zone> zones;
  for (std::uint32_t colour : {0x111111u, 0x222222u, 0x111111u, 0x333333u, 0x444444u}) {
    const double from = 0.125 * static_cast<double>(zones.size());
    Zone z = zone(from, from + 0.125, 0);
    z.look.road.color = colour;
    zones.push_back(z);
  }
  zones.push_back(zone(0, 1, 0));  // gives no road
  const auto z = zonesOf(zones);
  EXPECT_EQ(z.roadSlots(), (std::vector<int>{1, 2, 1, 3, 0, 0}));
  EXPECT_EQ(z.roads().size(), 3u);
  const std::pair<double, int> slots[] = {
      {50, 1},  {200, 2}, {300, 1}, {400, 3},
      {550, 0}, {800, 0}, {125, 2}};  // the start belongs to the zone, the end doesn't
  for (const auto& [at, slot] : slots) EXPECT_EQ(z.roadSlot(at), slot) << at;
  EXPECT_EQ(z.roadEdges(), (std::vector<double>{0, 125, 125, 250, 250, 375, 375, 500}));
}

TEST(ThemeZonesLapTest, PlacingZonesAndTheirWeights) {
  Zone green = zone(0, 0.5, 0), blue = zone(0.25, 0.75, 0), third = zone(0.5, 1, 0), road = zone(0, 1, 0);
  green.look.ground.color = 0x00FF00;
  blue.look.water.color = 0x0000FF;
  third.look.ground.color = 0xFF0000;
  road.look.road.color = 0x123456;
  const auto z = zonesOf({green, road, blue, third});
  EXPECT_EQ(z.placing(), (std::vector<std::size_t>{0, 2}));
  const auto at = [&](double s) {
    const auto w = z.placedWeights(s);
    return std::vector<float>(w.begin(), w.end());
  };
  EXPECT_EQ(at(100), (std::vector<float>{1, 0}));
  EXPECT_EQ(at(300), (std::vector<float>{0, 1}));  // the later zone covers the earlier one
  EXPECT_EQ(at(600), (std::vector<float>{0, 0}));  // a third placing zone still covers both
  EXPECT_TRUE(zonesOf({road}).placedWeights(0).empty());
}

TEST(ThemeZonesLapTest, Gates) {
  Zone both = zone(0.95, 0.05, 40), start = zone(0.5, 0.6, 40), end = zone(0.2, 0.5, 40);
  both.gate = MapTheme::Gate{};
  both.gate->at = MapTheme::Gate::At::both;
  start.gate = MapTheme::Gate{};
  end.gate = MapTheme::Gate{};
  end.gate->at = MapTheme::Gate::At::end;
  const auto z = zonesOf({both, start, end}, 2000);
  // Records at one position keep the zones' order.
  using G = ThemeZones::GateMark;
  EXPECT_EQ(z.gates(), (std::vector<G>{{100, 0, false}, {1000, 1, true}, {1000, 2, false}, {1900, 0, true}}));
}

TEST(ThemeZonesLapTest, ClearedDistance) {
  Zone hall = zone(0.2, 0.4, 0), tunnel = zone(0.3, 0.6, 100), open = zone(0, 1, 0);
  hall.indoors = MapTheme::Indoors{};
  hall.indoors->clear = 10;
  tunnel.indoors = MapTheme::Indoors{};
  tunnel.indoors->clear = 50;
  const auto z = zonesOf({hall, tunnel, open});
  EXPECT_EQ(z.clear(200), 10);
  EXPECT_EQ(z.clear(400), 50);  // both hold; the hall's end is inclusive
  EXPECT_EQ(z.clear(255), 10);  // the tunnel's weight there is below 0.02
  EXPECT_EQ(z.clear(260), 50);  // and here above it
  EXPECT_EQ(z.clear(700), 0);
}

}  // namespace
}  // namespace tavik
