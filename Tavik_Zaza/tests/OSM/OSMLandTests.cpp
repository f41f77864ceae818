#include "Tavik_Zaza/OSM/OSMLand.h"

#include <gtest/gtest.h>

#include "Tavik_Zaza/Maker/Geo2.h"

namespace tavik {
namespace {

using Points = std::vector<Point2>;
using AreaKind = OSMWorld::AreaKind;
using Feel = OSMBuildings::Feel;

Points rect(double x, double y, double w, double h) {
  return Geo2::anticlockwise({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

void area(OSMWorld& w, AreaKind kind, Points ring, std::vector<Points> holes = {}) {
  w.areas.emplace_back(static_cast<std::int64_t>(w.areas.size() + 1), kind,
                       std::vector<Points>{std::move(ring)}, std::move(holes), OSMTags{});
}

const OSMGeo alps{{45.9, 7.0}};

TEST(OSMLandFeel, ByLatitudeLongitudeAndHeight) {
  EXPECT_EQ(OSMLand::feel(43.3, 5.4, std::nullopt), Feel::mediterranean);
  EXPECT_EQ(OSMLand::feel(51.5, -0.1, std::nullopt), Feel::temperate);
  EXPECT_EQ(OSMLand::feel(51.5, -0.1, 700), Feel::alpine);
  EXPECT_EQ(OSMLand::feel(45, 7, 900), Feel::temperate);
  EXPECT_EQ(OSMLand::feel(45, 7, 1001), Feel::alpine);
  EXPECT_EQ(OSMLand::feel(10, 7, std::nullopt), Feel::other);
  EXPECT_EQ(OSMLand::feel(44.5, 10, std::nullopt), Feel::temperate);
  EXPECT_EQ(OSMLand::feel(-33.9, 18.4, std::nullopt), Feel::mediterranean);
  EXPECT_EQ(OSMLand::feel(66, 20, std::nullopt), Feel::other);
  EXPECT_EQ(OSMLand::feelName(Feel::mediterranean), "mediterranean");
}

TEST(OSMLandCover, PriorityHolesAndSea) {
  OSMWorld w;
  area(w, AreaKind::beach, rect(0, 0, 100, 100));
  area(w, AreaKind::rock, rect(0, 0, 100, 100));
  area(w, AreaKind::farmland, rect(0, 0, 300, 300));
  area(w, AreaKind::wood, rect(200, 0, 100, 100), {rect(220, 20, 20, 20)});
  std::vector<std::int32_t> all = {0, 1, 2, 3};
  EXPECT_EQ(OSMLand::cover({50, 50}, {}, w.areas, all), OSMLand::Cover::sand);  // met first, same priority
  EXPECT_EQ(OSMLand::cover({250, 50}, {}, w.areas, all), OSMLand::Cover::wood);
  EXPECT_EQ(OSMLand::cover({230, 30}, {}, w.areas, all), OSMLand::Cover::farm);  // in the wood's hole
  EXPECT_EQ(OSMLand::cover({500, 500}, {}, w.areas, all), OSMLand::Cover::farm);
  EXPECT_EQ(OSMLand::cover({500, 500}, {rect(0, 0, 300, 300)}, w.areas, all), OSMLand::Cover::sea);
  EXPECT_EQ(OSMLand::cover({250, 50}, {rect(0, 0, 300, 300)}, w.areas, all), OSMLand::Cover::wood);
}

TEST(OSMLandRegions, GridSizesBiomesAndNames) {
  struct Grid {
    double size;
    std::size_t regions;
  } grids[] = {{2000, 9}, {4800, 9}, {7000, 25}, {7700, 36}, {20000, 36}};
  for (const auto& g : grids)
    EXPECT_EQ(OSMLand::regions({}, {{0, 0}, g.size}, {}, alps, {}).size(), g.regions) << g.size;
  auto plain = OSMLand::regions({}, {{0, 0}, 2000}, {}, alps, {});
  EXPECT_DOUBLE_EQ(plain[0].radius, 480);
  EXPECT_EQ(plain[0].name, "Countryside 1");
  EXPECT_EQ(plain[8].name, "Countryside 9");
  EXPECT_EQ(plain[0].biome, "village");
  EXPECT_EQ(plain[0].centre, (Point2{333.3, 333.3}));
  EXPECT_EQ(plain[0].flavour, "temperate");

  // Each of the nine 666.7 m cells of a 2 km box gets its own cover.
  const double c = 2000.0 / 3;
  OSMWorld w;
  area(w, AreaKind::glacier, rect(0, 0, 0.26 * c, c));            // cell 0: 26 % ice
  area(w, AreaKind::commercial, rect(c, 0, 0.3 * c, c));          // cell 1: 30 % commercial,
  area(w, AreaKind::residential, rect(1.3 * c, 0, 0.15 * c, c));  //   15 % residential
  area(w, AreaKind::water, rect(1.9 * c, 0, 0.1 * c, c));         //   10 % water
  area(w, AreaKind::wood, rect(2 * c, 0, 0.4 * c, c));            // cell 2: 40 % wood
  area(w, AreaKind::wood, rect(0, c, 0.5 * c, c));                // cell 3: 50 % wood
  area(w, AreaKind::wood, rect(c, c, 0.5 * c, c));                // cell 4: 50 % wood
  area(w, AreaKind::rock, rect(2 * c, c, 0.5 * c, c));            // cell 5: 50 % rock
  area(w, AreaKind::beach, rect(0, 2 * c, 0.5 * c, c));           // cell 6: 50 % sand
  area(w, AreaKind::water, rect(c, 2 * c, c, c));                 // cell 7: all water
  auto regions = OSMLand::regions(w, {{0, 0}, 2000}, {}, alps, [&](Point2 p) -> std::optional<double> {
    return p.x > 2 * c && p.y > 2 * c ? 1500 : 300;
  });
  ASSERT_EQ(regions.size(), 8u);  // the water cell makes none
  std::vector<std::string> names;
  for (const auto& r : regions) names.push_back(r.name + " " + r.biome);
  EXPECT_EQ(names, (std::vector<std::string>{"Snowfields 1 snow", "Town 1 city", "Countryside 1 village",
                                             "Woods 1 forest", "Woods 2 forest", "High Ground 1 alpine",
                                             "Sands 1 desert", "High Ground 2 alpine"}));
  EXPECT_EQ(regions.back().flavour, "alpine");  // 1500 m up

  // Sea: 61 sea samples make no region, 60 make one.
  auto seaBox = [&](Points land) { return OSMLand::regions({}, {{0, 0}, 2000}, {land}, alps, {}); };
  EXPECT_EQ(seaBox(rect(-10, -10, 10 + 0.4 * c, 3000)).size(),
            3u);  // 60 sea in each cell of the first column
  // One sample fewer on land in the first cell: 61 sea.
  EXPECT_EQ(seaBox(Geo2::anticlockwise({{-10, -10},
                                        {0.4 * c, -10},
                                        {0.4 * c, 0.9 * c},
                                        {0.3 * c, 0.9 * c},
                                        {0.3 * c, 3000},
                                        {-10, 3000}}))
                .size(),
            0u);
}

TEST(OSMLandVillages, KindsRadiiAndDistance) {
  OSMWorld w;
  auto place = [&](std::string name, std::string kind, Point2 at,
                   std::optional<std::int64_t> pop = std::nullopt) {
    w.places.push_back({std::move(name), std::move(kind), at, pop});
  };
  place("Portville", "city", {100, 1000});  // 500 m from the coast
  place("Nets", "hamlet", {200, 1000});     // also by the coast
  place("Shore", "hamlet", {1000, 2300});   // 300 m from a lake, 1200 m up
  place("Peak", "hamlet", {3000, 2300});    // 1200 m up
  place("Market Town", "town", {4000, 1400}, 10000);
  place("Smallbury", "village", {5000, 1400}, 100);
  place("Market Town", "village", {6000, 1200});  // the same label again
  place("Far", "village", {7000, 2499.5});        // 1499.5 m from the route
  place("Too Far", "village", {7100, 2500.5});
  place("Outside", "village", {9000, -50});
  place("東京", "town", {8000, 1100});
  const std::vector<Points> routes = {{{0, 1000}, {9000, 1000}}};
  const SegmentIndex route(routes, 50, false);
  const SegmentIndex coast({{{0, 500}, {1000, 500}}}, 200, false);
  MapFile::Lake lake;
  lake.points = {{1000, 2600}, {1100, 2600}, {1100, 2700}};
  auto ground = [](Point2 p) -> std::optional<double> { return p.y > 2000 ? 1200.0 : 200.0; };
  auto villages = OSMLand::villages(w, {{0, 0}, 10000}, route, coast, {lake}, ground, 10);
  std::vector<std::string> got;
  for (const auto& v : villages) got.push_back(v.name + ":" + v.kind + ":" + std::to_string(int(v.radius)));
  ASSERT_GE(got.size(), 7u);
  EXPECT_EQ(got[0], "Portville:harbour:2200");
  EXPECT_EQ(got[1], "Nets:fishing:170");
  EXPECT_NE(std::find(got.begin(), got.end(), "Market Town:market:700"), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), "Smallbury:hill:228"), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), "Shore:lakeside:170"), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), "Peak:alpine:170"), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), "Far:alpine:380"), got.end());
  for (const auto& g : got) EXPECT_EQ(g.find("Too Far"), std::string::npos);
  for (const auto& g : got) EXPECT_EQ(g.find("Outside"), std::string::npos);
  EXPECT_EQ(std::count_if(got.begin(), got.end(), [](auto& g) { return g.starts_with("Market Town"); }), 1);
  EXPECT_EQ(OSMLand::villages(w, {{0, 0}, 10000}, route, coast, {lake}, ground, 2).size(), 2u);
}

TEST(OSMLandVerges, BesideTheRouteThroughTown) {
  const std::vector<Points> routes = {{{0, 0}, {24, 0}}};
  const SegmentIndex route(routes, 50, false);
  MapFile::Region town{"Town 1", "city", {0, 0}, 500, std::nullopt};
  MapFile::Region country{"Countryside 1", "village", {5000, 0}, 500, std::nullopt};
  EXPECT_TRUE(OSMLand::townVerges({country}, routes, route).empty());
  auto verges = OSMLand::townVerges({town, country}, routes, route);
  ASSERT_EQ(verges.size(), 4u);  // two points, right then left
  EXPECT_EQ(verges[0].at, (Point2{0, 26}));
  EXPECT_EQ(verges[1].at, (Point2{0, -26}));
  EXPECT_DOUBLE_EQ(verges[0].radius, 13.5);
  // A nearest route point 12 m away gives radius 11; 8 m gives 13.5.
  const SegmentIndex near({{{-100, 14}, {100, 14}}, {{-100, -34}, {100, -34}}}, 50, false);
  auto closer = OSMLand::townVerges({town}, routes, near);
  EXPECT_DOUBLE_EQ(closer[0].radius, 11);
  EXPECT_DOUBLE_EQ(closer[1].radius, 13.5);
}

}  // namespace
}  // namespace tavik
