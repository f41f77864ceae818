#include <gtest/gtest.h>

#include <cmath>

#include "Tavik_Zaza/Maker/MapMaker.h"
#include "Tavik_Zaza/Maker/MapMakerOSM.h"

namespace tavik {
namespace {

std::vector<Point2> square(double side) {
  return {{0, 0}, {side, 0}, {side, side}, {0, side}};
}

TEST(MapMakerOptions, StartWithTheDefaults) {
  MapMaker::Options o("  Any Name ");
  EXPECT_EQ(o.name, "  Any Name ");
  EXPECT_EQ(o.author, "Map Maker");
  EXPECT_EQ(o.wayBack, WayBack::asRecorded);
  EXPECT_EQ(o.heights, MapMaker::HeightSource::terrain);
  EXPECT_TRUE(o.nameRoads);
  EXPECT_TRUE(o.layers.empty());
  EXPECT_EQ(o.theme.canonicalText(), R"({"music":"driving","time":"any","weather":"any"})");
  EXPECT_FALSE(o.id || o.cache || o.created);

  EXPECT_EQ(MapMaker::heightSource("terrain"), MapMaker::HeightSource::terrain);
  EXPECT_EQ(MapMaker::heightSource("gpx"), MapMaker::HeightSource::gpx);
  EXPECT_EQ(MapMaker::heightSource("GPX"), std::nullopt);
  EXPECT_EQ(MapMaker::heightSource(""), std::nullopt);
}

TEST(MapMakerResult, SummarisesTheLapInOneLine) {
  EXPECT_EQ(MapMaker::summary(23460, 512.4, 2, 1), "23.5 km lap, 512 m up, 2 climbs, 1 sprint");
  EXPECT_EQ(MapMaker::summary(23460, 512.4, 0, 0), "23.5 km lap, 512 m up");
  EXPECT_EQ(MapMaker::summary(5000, 80, 1, 3), "5.0 km lap, 80 m up, 1 climb, 3 sprints");
}

TEST(MapMakerHeights, FillsGapsAlongTheRing) {
  auto filled = MapMaker::fillHeights({std::nullopt, 10.0, std::nullopt, 20.0}, square(100));
  EXPECT_EQ(filled, (std::vector<double>{15, 10, 15, 20}));
  EXPECT_EQ(MapMaker::fillHeights({std::nullopt, std::nullopt}, square(100)), (std::vector<double>{0, 0}));
  EXPECT_EQ(MapMaker::fillHeights({std::nullopt, 7.0, std::nullopt}, square(100)),
            (std::vector<double>{7, 7, 7}));
  EXPECT_TRUE(MapMaker::fillHeights({}, {}).empty());
  // Points on one spot: the previous known height, no division by zero.
  EXPECT_EQ(MapMaker::fillHeights({3.0, std::nullopt, 9.0}, {{0, 0}, {0, 0}, {0, 0}}),
            (std::vector<double>{3, 3, 9}));
}

TEST(MapMakerHeights, QuantisesIntoAtLeastTwoMetres) {
  HeightGrid g = MapMaker::quantise({12.5f, 12.5f, 12.5f, 12.5f}, 2, 2, {10, 20}, 5, 0, std::nullopt);
  EXPECT_EQ(g.low, 11);
  EXPECT_EQ(g.high, 14);
  EXPECT_EQ(g.samples, (std::vector<std::uint16_t>(4, 32768)));
  EXPECT_EQ(g.origin, (Point2{10, 20}));
  EXPECT_EQ(g.cell, 5);

  HeightGrid floored = MapMaker::quantise({-5.0f, 0.1f, 2.0f, 10.0f}, 2, 2, {}, 10, 0, 0.3);
  EXPECT_EQ(floored.low, std::floor(0.3 - 1));
  EXPECT_EQ(floored.samples[0], floored.samples[1]);
  EXPECT_EQ(floored.samples[3],
            std::uint16_t(std::round((10 - floored.low) / (floored.high - floored.low) * 65535)));

  HeightGrid lifted = MapMaker::quantise({-3.0f, 5.0f}, 2, 1, {}, 10, 4, std::nullopt);
  EXPECT_EQ(lifted.low, 0);
  EXPECT_EQ(lifted.high, 10);

  HeightGrid empty = MapMaker::quantise({}, 0, 0, {}, 10, 0, std::nullopt);
  EXPECT_EQ(empty.low, -1);
  EXPECT_EQ(empty.high, 2);
}

TEST(MapMakerHeights, EasesTheGroundOntoTheRoad) {
  // A road along y = 0 at 100 m; ground of 0 m in 1 m cells out to 50 m south.
  std::vector<Point2> road;
  std::vector<double> heights;
  for (int x = -200; x <= 200; ++x) road.push_back({double(x), 0}), heights.push_back(100);
  const std::int64_t w = 3, h = 51;
  std::vector<float> samples(std::size_t(w * h), 0.0f);
  MapMaker::easeOntoRoad(samples, w, h, {-1, 0}, 1, road, heights, 10, 40);
  auto at = [&](int row) { return samples[std::size_t(row * w + 1)]; };
  EXPECT_FLOAT_EQ(at(5), 100);
  EXPECT_FLOAT_EQ(at(25), 50);
  EXPECT_FLOAT_EQ(at(41), 0);
  EXPECT_GT(at(20), 50);

  std::vector<float> untouched(std::size_t(w * h), 1.0f);
  MapMaker::easeOntoRoad(untouched, w, h, {}, 1, {{0, 0}}, {100}, 10, 40);
  MapMaker::easeOntoRoad(untouched, w, h, {}, 1, road, {100, 100}, 10, 40);
  EXPECT_EQ(untouched, std::vector<float>(std::size_t(w * h), 1.0f));
}

TEST(MapMakerHeights, NearestHeightWidensItsSearch) {
  EXPECT_EQ(MapMaker::NearestHeight({}, {})({5, 5}), 0);
  std::vector<Point2> road;
  std::vector<double> heights;
  for (int i = 0; i <= 100; ++i) road.push_back({i * 10.0, 0}), heights.push_back(i);
  MapMaker::NearestHeight nearest(road, heights);
  EXPECT_EQ(nearest.heights.size(), 21u);  // one sample every 50 m of the 1 km road
  EXPECT_EQ(nearest({12, 3}), 0);
  EXPECT_EQ(nearest({520, 10}), 50);
  EXPECT_EQ(nearest({1000, 600}), 100);  // found in the 1000 m search
  EXPECT_EQ(nearest({-5000, 10}), 0);    // found by the full scan
  EXPECT_EQ(nearest({9000, 10}), 100);
}

TEST(MapMakerHeights, RegionsByAltitude) {
  std::vector<Point2> road;
  for (int i = 0; i < 100; ++i) road.push_back({i * 100.0, 0});
  MapMaker::Box box{{-100, -5000}, 10000};
  auto mountains =
      MapMaker::altitudeRegions(road, std::vector<double>(100, 1800), 100, 10000, 46, "temperate", box);
  ASSERT_EQ(mountains.size(), 1u);
  EXPECT_EQ(mountains[0], (MapMaker::Region{"Mountains", "alpine", {4900, 0}, 7500, "alpine"}));

  std::vector<double> crossing;
  for (int i = 0; i < 100; ++i) crossing.push_back(1000 + i * 10);
  auto split = MapMaker::altitudeRegions(road, crossing, 100, 10000, 46, "temperate", box);
  ASSERT_EQ(split.size(), 7u);  // every 1500 m below 10 km
  EXPECT_EQ(split[0], (MapMaker::Region{"Countryside", "village", {0, 0}, 1350, "temperate"}));
  EXPECT_EQ(split[6].name, "Mountains");

  auto north =
      MapMaker::altitudeRegions(road, std::vector<double>(100, 600), 100, 10000, -60, "temperate", box);
  EXPECT_EQ(north[0].biome, "alpine");
  auto snow =
      MapMaker::altitudeRegions(road, std::vector<double>(100, 2000), 100, 10000, 55, "temperate", box);
  EXPECT_EQ(snow[0].name, "Snowfields");
  auto none = MapMaker::altitudeRegions(road, std::vector<double>(100, 0), 100, 0, 40, "mediterranean", box);
  EXPECT_EQ(none[0], (MapMaker::Region{"Countryside", "village", {4900, 0}, 7500, "mediterranean"}));
}

TEST(MapMakerHeights, MirrorAxesOfAnOutAndBack) {
  // Out 0..10 and back; the ring starts at index 2.
  std::vector<Point2> track;
  for (int i = 0; i <= 10; ++i) track.push_back({i * 10.0, 0});
  for (int i = 9; i >= 1; --i) track.push_back({i * 10.0, 0.5});
  const std::size_t count = track.size(), start = 2;
  std::vector<Point2> ring(count);
  for (std::size_t k = 0; k < count; ++k) ring[k] = track[(k + start) % count];
  std::vector<Point2> road(ring.begin(), ring.end());
  auto axes = MapMaker::mirrorAxes(road, ring, 10, start, count);
  ASSERT_TRUE(axes);
  EXPECT_EQ(axes->turn, 8u);
  EXPECT_EQ(axes->axis, count - start);
  EXPECT_FALSE(MapMaker::mirrorAxes(road, ring, 0, start, count));  // the turn lies on the first point
  EXPECT_FALSE(MapMaker::mirrorAxes({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, ring, 10, start, count));
  EXPECT_FALSE(MapMaker::mirrorAxes(road, ring, 10, start, count - 1));
}

TEST(MapMakerHeights, TidiesToTheCentimetre) {
  EXPECT_EQ(MapMaker::tidy({1.234, -5.678}), (Point2{1.23, -5.68}));
  EXPECT_EQ(MapMaker::tidy({0.005, 0}), (Point2{0.01, 0}));
  EXPECT_EQ(MapMaker::rounded(1234.5, 0), 1235);
  EXPECT_FALSE(std::signbit(MapMaker::rounded(-0.04, 1)));
}

struct FakeOSM : MapMakerOSM {
  std::vector<std::array<double, 4>> boxes;
  bool fail = false;
  std::vector<RoadWay> roads(double s, double w, double n, double e, const GeoFrame&,
                             const HttpCancel*) override {
    boxes.push_back({s, w, n, e});
    if (fail && boxes.size() == 2) throw std::runtime_error("no connection");
    RoadWay shared, own;
    shared.id = 7;
    own.id = 100 + std::int64_t(boxes.size());
    shared.name = "Chunk " + std::to_string(boxes.size());
    return {shared, own};
  }
  SceneryResult scenery(const SceneryRequest&, const Progress&, const HttpCancel*) override { return {}; }
};

TEST(MapMakerHeights, AsksForRoadsChunkByChunk) {
  std::vector<Point2> path;
  for (int i = 0; i < 1700; ++i) path.push_back({i * 5.0, 0});
  GeoFrame frame{{45, 7}};
  FakeOSM osm;
  auto ways = MapMaker::corridorRoads(path, frame, osm);
  ASSERT_EQ(osm.boxes.size(), 3u);
  EXPECT_EQ(ways.size(), 4u);  // one shared road and one of each chunk's own
  auto shared = std::find_if(ways.begin(), ways.end(), [](const RoadWay& w) { return w.id == 7; });
  EXPECT_EQ(shared->name, "Chunk 3");  // a later copy replaces the earlier one
  const double lonMetres = 111320 * std::cos(45 * M_PI / 180);
  EXPECT_DOUBLE_EQ(osm.boxes[0][1], 7 + (0 - 150) / lonMetres);
  EXPECT_DOUBLE_EQ(osm.boxes[0][3], 7 + (4000 + 150) / lonMetres);
  EXPECT_DOUBLE_EQ(osm.boxes[1][1], 7 + (4000 - 150) / lonMetres);
  EXPECT_DOUBLE_EQ(osm.boxes[2][3], 7 + (8495 + 150) / lonMetres);
  EXPECT_DOUBLE_EQ(osm.boxes[0][0], 45 - 150 / 110574.0);
  EXPECT_DOUBLE_EQ(osm.boxes[0][2], 45 + 150 / 110574.0);

  FakeOSM failing;
  failing.fail = true;
  EXPECT_THROW(MapMaker::corridorRoads(path, frame, failing), std::runtime_error);
  FakeOSM idle;
  EXPECT_TRUE(MapMaker::corridorRoads({}, frame, idle).empty());
  EXPECT_TRUE(idle.boxes.empty());
}

}  // namespace
}  // namespace tavik
