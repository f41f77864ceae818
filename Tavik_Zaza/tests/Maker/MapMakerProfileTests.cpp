#include <gtest/gtest.h>

#include <cmath>

#include "Tavik_Zaza/Maker/MapMakerProfile.h"
#include "Tavik_Zaza/Maker/TerrainTiles.h"

namespace tavik {
namespace {

using Leg = ProfileFitter::Leg;
using Names = MapMakerProfile::Names;

TEST(MapMakerProfile, SprintsAndShortestLegsByLapLength) {
  struct Case {
    double lap;
    int count;
    double length;
  } cases[] = {{3000, 1, 200},  {6000, 1, 300},  {12000, 2, 300}, {36000, 4, 300},
               {40000, 4, 300}, {41000, 4, 400}, {300000, 4, 400}};
  for (const auto& c : cases) {
    EXPECT_EQ(MapMakerProfile::sprintCount(c.lap), c.count) << c.lap;
    EXPECT_EQ(MapMakerProfile::sprintLength(c.lap), c.length) << c.lap;
  }
  EXPECT_EQ(MapMakerProfile::shortestLeg(7990), 30);
  EXPECT_EQ(MapMakerProfile::shortestLeg(8000), 50);
  EXPECT_EQ(MapMakerProfile::cellFor(24000), 10);
  EXPECT_EQ(MapMakerProfile::cellFor(24001), 15);
  EXPECT_EQ(MapMakerProfile::samplesFor(24000, 10), 2401);
}

TEST(MapMakerProfile, NamesSprintsByRoadOrOrder) {
  const std::vector<ProfileFitter::Span> spans{{1000, 1300}, {4000, 4300}, {9700, 10000}};
  Names none({}, 10000);
  EXPECT_EQ(MapMakerProfile::sprintNames(spans, 10000, none),
            (std::vector<std::string>{"First Sprint", "Second Sprint", "Finish Sprint"}));

  std::vector<std::optional<std::string>> roads(100, std::string("Rue du Lac"));
  roads[98] = std::string(42, 'a');
  Names named(roads, 10000);
  EXPECT_EQ(MapMakerProfile::sprintNames(spans, 10000, named),
            (std::vector<std::string>{"Rue du Lac Sprint", "Rue du Lac Sprint II", "Finish Sprint"}));
}

TEST(MapMakerProfile, NamesClimbsGenericallyWhenNothingElseFits) {
  struct Case {
    double length;
    double grade;
    std::string name;
  } cases[] = {{2000, 7, "The Wall"},
               {900, 9, "The Wall"},
               {900, 5, "The Ramp"},
               {2000, 6.9, "The Climb"},
               {4500, 8, "The Long Climb"}};
  for (const auto& c : cases) EXPECT_EQ(MapMakerProfile::genericClimbName(c.length, c.grade), c.name);

  Names names({}, 10000);
  EXPECT_EQ(names.unique("The Climb", "The Climb"), "The Climb");
  EXPECT_EQ(names.unique("The Climb", "The Climb"), "The Climb II");
  EXPECT_EQ(names.unique("www.spam.example", "The Ramp"), "The Ramp");
  for (int i = 0; i < 8; ++i) names.unique("The Climb", "The Climb");
  EXPECT_EQ(names.unique("The Climb", "The Climb"), "The Climb");  // all ten taken: the base, unrecorded
}

TEST(MapMakerProfile, CountsRoadNamesOverASpan) {
  std::vector<std::optional<std::string>> roads(10);
  roads[2] = "Beta";
  roads[3] = "Alpha";
  Names names(roads, 1000);
  EXPECT_EQ(names.over(200, 400), "Alpha");  // equal counts: the first in text order
  EXPECT_EQ(names.over(250, 280), "Beta");   // one named point is enough
  EXPECT_EQ(names.over(500, 900), std::nullopt);
  EXPECT_EQ(names.over(400, 400), std::nullopt);
  EXPECT_EQ(names.at(300), "Alpha");
  EXPECT_EQ(names.at(5000), std::nullopt);
  EXPECT_EQ(Names({}, 1000).at(10), std::nullopt);
}

// A lap of 6 km: a flat kilometre, a 1.5 km climb at 6 %, then a long easy descent.
MapMakerProfile::Lap straightLap(double length) {
  MapMakerProfile::Lap lap;
  lap.length = length;
  lap.step = 10;
  for (int i = 0; i < int(length / 10); ++i) lap.drawn.push_back({i * 10.0, 0});
  return lap;
}

TEST(MapMakerProfile, NamesAClimbAfterAWaypointNearItsTop) {
  auto lap = straightLap(6000);
  std::vector<Leg> legs{{1000, 0, {}, false}, {1500, 6, {}, false}, {3500, -90.0 / 35, {}, false}};
  GeoFrame::LatLon origin{45, 7};
  auto waypointAt = [&](double x, std::string name) {
    return GPXTrack::Waypoint{origin.lat, origin.lon + x / (std::cos(45 * M_PI / 180) * 111320),
                              std::move(name)};
  };
  struct Case {
    std::vector<GPXTrack::Waypoint> waypoints;
    std::string name;
  } cases[] = {
      {{waypointAt(2500 + 299, "Col des Saisies")}, "Climb to Col des Saisies"},
      {{waypointAt(2500 + 300, "Col des Saisies")}, "The Climb"},
      {{waypointAt(2500, std::string(40, 'b'))}, "The Climb"},
      {{waypointAt(2500, "Far"), waypointAt(2510, "Near")}, "Climb to Far"},
  };
  for (const auto& c : cases) {
    auto named = legs;
    Names names({}, 6000);
    auto climbs = MapMakerProfile::nameClimbs(named, lap, c.waypoints, origin, names);
    ASSERT_EQ(climbs.size(), 1u);
    EXPECT_EQ(named[1].name, c.name);
  }
  auto named = legs;
  Names roads(std::vector<std::optional<std::string>>(600, std::string("Route des Cols")), 6000);
  MapMakerProfile::nameClimbs(named, lap, {}, origin, roads);
  EXPECT_EQ(named[1].name, "Route des Cols");
}

TEST(MapMakerProfile, LiftsTheGroundSoTheLowestPointStandsAtOneMetre) {
  TerrainDEM dem;
  dem.zoom = 12;
  auto [gx, gy] = TerrainTiles::pixel(45.01, 6.99, 12);
  dem.px0 = std::int64_t(gx);
  dem.py0 = std::int64_t(gy);
  dem.width = dem.height = 64;
  for (std::int64_t y = 0; y < 64; ++y)
    for (std::int64_t x = 0; x < 64; ++x) dem.samples.push_back(-40.0f + float(x) * 0.5f);
  std::vector<Point2> drawn{{0, 0}, {100, 0}, {200, 0}, {300, 0}};
  std::vector<double> profile;
  auto ground = MapMakerProfile::layGround(dem, {45, 7}, {{-500, -500}, 1000}, drawn, profile);
  EXPECT_EQ(ground.cell, 10);
  EXPECT_EQ(ground.n, 101);
  EXPECT_EQ(ground.samples.size(), 101u * 101u);
  double lowest = *std::min_element(profile.begin(), profile.end());
  EXPECT_NEAR(lowest, 1, 1e-9);
  EXPECT_GT(ground.lift, 0);
  HeightGrid unlifted = MapMaker::quantise(ground.samples, 101, 101, {-500, -500}, 10, 0, std::nullopt);
  EXPECT_NEAR(ground.grid.heightAtMetres(drawn[0]), unlifted.heightAtMetres(drawn[0]) + ground.lift, 0.01);

  HttpCancel cancel;
  cancel.cancel();
  EXPECT_THROW(MapMakerProfile::layGround(dem, {45, 7}, {{-500, -500}, 1000}, drawn, profile, &cancel),
               TaskCancelled);
}

TEST(MapMakerProfile, MirrorsAnOutAndBackAboutItsTurn) {
  // 4 km out rising 80 m and back: axis at drawn point 0, turn at 200.
  auto lap = straightLap(4000);
  std::vector<double> raw(400);
  for (int i = 0; i < 400; ++i)
    raw[std::size_t(i)] = 10 + 80 * (1 - std::fabs(i - 200) / 200.0) + (i % 7) * 0.3;
  auto fitted = MapMakerProfile::fit(raw, lap, MapMaker::HeightSource::gpx, MapMaker::MirrorAxes{200, 0});
  for (int i = 1; i < 200; ++i)
    EXPECT_DOUBLE_EQ(fitted.profile[std::size_t(i)], fitted.profile[std::size_t(400 - i)]);
  EXPECT_NEAR(ProfileFitter::totalLength(fitted.legs), 4000, 1e-6);
  EXPECT_DOUBLE_EQ(fitted.startHeight, fitted.profile[0]);
  double up = 0, down = 0;
  for (const auto& leg : fitted.legs) (leg.grade > 0 ? up : down) += leg.rise();
  EXPECT_NEAR(up + down, 0, 0.5);
  EXPECT_GT(up, 40);

  auto closed = MapMakerProfile::fit(raw, lap, MapMaker::HeightSource::terrain, std::nullopt);
  EXPECT_NEAR(ProfileFitter::totalLength(closed.legs), 4000, 1e-6);
  for (const auto& leg : closed.legs) EXPECT_DOUBLE_EQ(leg.grade, std::round(leg.grade * 100) / 100);
}

}  // namespace
}  // namespace tavik
