#include "Tavik_Zaza/OSM/OSMRoads.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

// The route runs east along y = 0 from x = -1000 to 1000.
SegmentIndex route() {
  return SegmentIndex({{{-1000, 0}, {1000, 0}}}, 50, false);
}

OSMWorld::Line line(std::string kind, std::vector<Point2> pts, OSMTags tags = {}) {
  return {1, std::move(kind), std::move(pts), std::move(tags)};
}

TEST(OSMRoadsStyle, WidthMaterialAndLiftByKindAndSurface) {
  struct Case {
    const char* kind;
    OSMTags tags;
    std::optional<double> width;
    const char* material;
  } cases[] = {
      {"residential", {{"surface", "gravel"}}, 5.6, "drape-osm-track"},
      {"motorway", {{"surface", "gravel"}}, 11.0, "drape-osm-road"},
      {"primary", {}, 8.0, "drape-osm-road"},
      {"living_street", {}, 4.6, "drape-osm-paving"},
      {"pedestrian", {{"surface", "dirt"}}, 5.0, "drape-osm-track"},
      {"service", {{"service", "driveway"}}, 2.8, "drape-osm-road"},
      {"service", {{"service", "drive-through"}}, 4.0, "drape-osm-road"},
      {"service", {{"service", "alley"}}, 3.6, "drape-osm-road"},
      {"track", {{"surface", "asphalt"}}, 3.0, "drape-osm-track"},
      {"cycleway", {}, 2.4, "drape-osm-cycle"},
      {"footway", {}, 1.6, "drape-osm-paving"},
      {"footway", {{"surface", "grass"}}, 1.6, "drape-osm-path"},
      {"bridleway", {}, 1.6, "drape-osm-path"},
      {"steps", {}, std::nullopt, ""},
      {"proposed", {}, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    auto st = OSMRoads::style(c.kind, c.tags);
    ASSERT_EQ(st.has_value(), c.width.has_value()) << c.kind;
    if (!st) continue;
    EXPECT_DOUBLE_EQ(st->width, *c.width) << c.kind;
    EXPECT_EQ(st->material, c.material) << c.kind;
  }
  EXPECT_DOUBLE_EQ(OSMRoads::style("motorway", {})->lift, 0.16);
  EXPECT_DOUBLE_EQ(OSMRoads::style("footway", {})->lift, 0.09);
}

TEST(OSMRoadsRibbons, TagsThatDropAWay) {
  const std::vector<Point2> away = {{0, 100}, {0, 200}};
  struct Case {
    const char* kind;
    OSMTags tags;
    bool kept;
  } cases[] = {
      {"service", {{"access", "no"}}, false},          {"residential", {{"access", "no"}}, true},
      {"residential", {{"layer", "-1"}}, false},       {"residential", {{"layer", "1"}}, false},
      {"residential", {{"layer", "0"}}, true},         {"residential", {{"layer", "1;2"}}, true},
      {"residential", {{"layer", "0.5"}}, true},       {"residential", {{"layer", "+0"}}, true},
      {"footway", {{"footway", "sidewalk"}}, false},   {"footway", {{"footway", "crossing"}}, false},
      {"residential", {{"bridge", "yes"}}, false},     {"residential", {{"bridge", "no"}}, true},
      {"residential", {{"tunnel", "culvert"}}, false}, {"residential", {{"covered", "yes"}}, false},
      {"pedestrian", {{"area", "yes"}}, false},        {"path", {{"informal", "yes"}}, false},
      {"track", {{"informal", "yes"}}, true},
  };
  auto index = route();
  for (const auto& c : cases) {
    auto ribbons = OSMRoads::ribbons({line(c.kind, away, c.tags)}, index, 250);
    EXPECT_EQ(!ribbons.empty(), c.kept)
        << c.kind << " " << c.tags.begin()->first << "=" << c.tags.begin()->second;
  }
  // Entirely past reach + 30: nothing.
  EXPECT_TRUE(OSMRoads::ribbons({line("residential", {{0, 300}, {0, 400}})}, index, 250).empty());
}

TEST(OSMRoadsRibbons, CutWhereTheyCrossOrRunAlongTheRoute) {
  auto index = route();
  // Crossing at right angles: split in two, the gap within 5.6 + 0.56 m of the route.
  auto crossing = OSMRoads::ribbons({line("residential", {{0, -100}, {0, 100}})}, index, 250);
  ASSERT_EQ(crossing.size(), 2u);
  EXPECT_EQ(crossing[0].pts.front(), (Point2{0, -100}));
  EXPECT_NEAR(crossing[0].pts.back().y, -10, 1e-9);  // 5 m samples: -10 is the last outside 6.16 m
  EXPECT_NEAR(crossing[1].pts.front().y, 10, 1e-9);
  EXPECT_EQ(crossing[0].kind, "residential");
  EXPECT_DOUBLE_EQ(crossing[0].width, 5.6);
  // A crossing stub of under 6 m on either side is dropped.
  EXPECT_TRUE(OSMRoads::ribbons({line("footway", {{0, -9}, {0, 9}})}, index, 250).empty());

  // A parallel road 12 m off is dropped along the route; at 18 m it stays.
  EXPECT_TRUE(OSMRoads::ribbons({line("service", {{-100, 12}, {100, 12}})}, index, 250).empty());
  auto apart = OSMRoads::ribbons({line("service", {{-100, 18}, {100, 18}})}, index, 250);
  ASSERT_EQ(apart.size(), 1u);
  EXPECT_EQ(apart[0].pts.size(), 2u);  // simplified back to its ends
}

TEST(OSMRoadsDraw, StripOfCrossSections) {
  OSMRoads::Ribbon r{"residential", "drape-osm-road", 4, 0.14, {{100, 50}, {110, 50}}};
  std::vector<OBJText::Triple> positions = {{0, 0, 0}};
  std::vector<std::uint32_t> triangles;
  OSMRoads::draw(r, {100, 40}, positions, triangles);
  ASSERT_EQ(positions.size(), 1u + 6u);
  EXPECT_EQ(triangles, (std::vector<std::uint32_t>{1, 3, 4, 1, 4, 2, 3, 5, 6, 3, 6, 4}));
  // Heading east, the right edge lies south (+y) and the left north.
  EXPECT_DOUBLE_EQ(positions[1][0], 0);
  EXPECT_DOUBLE_EQ(positions[1][1], 0.14);
  EXPECT_DOUBLE_EQ(positions[1][2], 12);
  EXPECT_DOUBLE_EQ(positions[2][2], 8);
  EXPECT_DOUBLE_EQ(positions[5][0], 10);
  OSMRoads::draw({"x", "m", 4, 0, {{0, 0}}}, {0, 0}, positions, triangles);
  EXPECT_EQ(positions.size(), 7u);
}

}  // namespace
}  // namespace tavik
