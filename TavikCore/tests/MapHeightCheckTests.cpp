#include <gtest/gtest.h>

#include <random>

#include "TavikCore/Check/KeepOutGrid.h"
#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Model/HeightGrid.h"
#include "TavikCore/tests/MapCheckSupport.h"

namespace tavik {
namespace {

MapFile gridMap(double low) {
  auto map = checkedMap();
  map.format = MapWad::format;
  map.world.terrain = MapFile::Terrain{};
  map.world.terrain->grid = MapFile::TerrainBase{{0, 0}, 100, low, low + 1};
  return map;
}

MapWad wadOf(const MapFile& map, bool withHeights = true) {
  MapWad wad;
  wad.files["map.json"] = map.canonicalData();
  if (withHeights)
    wad.files["heights.png"] = HeightGrid::encodePNG(101, 101, std::vector<std::uint16_t>(101 * 101, 0));
  return wad;
}

MapReport checked(const MapWad& wad) {
  return MapValidation::check(wad, MapLimits::standard, MapWadLimits::standard, {});
}

// The road's start height as the rule checks build the route.
double roadStart() {
  auto report = checked(wadOf(gridMap(0)));
  return report.routes.at(0).lap->design().startHeight;
}

// Every point the gap is measured at along the map's one route.
std::vector<Point3> samplePoints(const MapReport& report) {
  const MapLap& lap = *report.routes.at(0).lap;
  const auto& box = report.file->world.box;
  std::vector<Point3> points;
  double step = 20 / std::max(lap.length(), 20.0);
  for (double t = 0; t < 1; t += step) {
    auto p = box.origin + RouteDesign::point(lap.drawn(), t) * box.size;
    points.push_back({p.x + 10, p.y, 0});
  }
  return points;
}

const std::string unusedPNG = "isn't used: world.terrain.base doesn't describe a grid";

TEST(MapHeightCheck, GridAndPictureMustComeTogether) {
  auto plain = gridMap(0);
  plain.world.terrain->grid.reset();
  auto report = checked(wadOf(plain));
  EXPECT_EQ(about(report.issues, "heights"), std::vector<MapIssue>{warning("heights.png", unusedPNG)});
  EXPECT_FALSE(report.heights);

  report = checked(wadOf(gridMap(0), false));
  EXPECT_EQ(about(report.issues, "terrain.base"),
            std::vector<MapIssue>{
                error("world.terrain.base", "describes a height grid, but heights.png isn't in the map")});

  auto wad = wadOf(gridMap(0));
  wad.files["heights.png"] = toBytes("not a png");
  report = checked(wad);
  auto found = about(report.issues, "heights.png");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].severity, MapIssue::Severity::error);
  EXPECT_FALSE(report.heights);
}

TEST(MapHeightCheck, GroundOnTheRoadLeavesNoGap) {
  auto report = checked(wadOf(gridMap(roadStart())));
  ASSERT_TRUE(report.heights);
  EXPECT_EQ(report.heights->width, 101);
  EXPECT_EQ(report.heights->bytes, 2 * 101 * 101);
  EXPECT_EQ(report.heights->cell, 100);
  EXPECT_NEAR(report.heights->roadGap, 0, 1e-3);
  EXPECT_TRUE(about(report.issues, "heights.png").empty());
}

TEST(MapHeightCheck, GroundAwayFromTheRoadWarnsUnlessBesideABridge) {
  auto map = gridMap(roadStart() - 3.4);
  auto report = checked(wadOf(map));
  ASSERT_TRUE(report.heights);
  EXPECT_NEAR(report.heights->roadGap, 3.4, 1e-3);
  EXPECT_EQ(report.heights->roadGapAt, "main at 0%");
  EXPECT_EQ(about(report.issues, "heights.png"),
            std::vector<MapIssue>{warning("heights.png",
                                          "is up to 3 m from the road's own height (main at 0%): the ground "
                                          "beside the road rises or falls to meet it there")});

  for (const auto* kind : {"bridge", "tunnel", "road"}) {
    map.world.network = MapFile::Network{};
    map.world.network->roads.push_back({"over", kind, "a", "b", samplePoints(report), std::nullopt});
    auto kept = checked(wadOf(map));
    ASSERT_TRUE(kept.heights) << kind;
    bool skipped = std::string(kind) != "road";
    EXPECT_NEAR(kept.heights->roadGap, skipped ? 0 : 3.4, 1e-3) << kind;
    EXPECT_EQ(kept.heights->roadGapAt.empty(), skipped) << kind;
  }
}

TEST(KeepOutGrid, AgreesWithAScanOfEveryPoint) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> spread(-500, 500);
  std::vector<Point2> points;
  KeepOutGrid grid(30);
  for (int i = 0; i < 300; ++i) {
    Point2 p{spread(random), spread(random)};
    points.push_back(p);
    grid.insert(p);
  }
  // Far-out and non-finite points take the slow path and still count.
  for (Point2 p : {Point2{1e300, 0}, Point2{NAN, 1}, Point2{-1e12, -1e12}}) {
    points.push_back(p);
    grid.insert(p);
  }
  auto scan = [&](Point2 q) {
    return std::any_of(points.begin(), points.end(), [&](Point2 p) {
      double dx = p.x - q.x, dy = p.y - q.y;
      return dx * dx + dy * dy < 900;
    });
  };
  std::vector<Point2> queries = {{points[0].x + 30, points[0].y},
                                 {points[0].x + 29.999, points[0].y},
                                 {1e300, 10},
                                 {-1e12 + 5, -1e12},
                                 {NAN, NAN}};
  for (int i = 0; i < 2000; ++i) queries.push_back({spread(random), spread(random)});
  for (Point2 q : queries) EXPECT_EQ(grid.near(q), scan(q)) << q.x << "," << q.y;
}

}  // namespace
}  // namespace tavik
