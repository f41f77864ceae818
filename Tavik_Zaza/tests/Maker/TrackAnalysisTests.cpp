#include <gtest/gtest.h>

#include <cmath>

#include "Tavik_Zaza/Maker/PlaneMath.h"
#include "Tavik_Zaza/Maker/SpatialIndex.h"
#include "Tavik_Zaza/Maker/TrackAnalysis.h"
#include "TrackFixtures.h"

namespace tavik {
namespace {

using fixtures::track;
using Sample = TrackAnalysis::Sample;

std::string failure(const GPXTrack& t) {
  try {
    TrackAnalysis analysis(t, fixtures::frame);
  } catch (const GPXError& e) {
    return e.description();
  }
  return "";
}

TEST(GeoFrame, ProjectsAroundItsOriginWithYSouth) {
  GeoFrame f{{45, 10}};
  Point2 north = f.point(46, 10);
  EXPECT_DOUBLE_EQ(north.y, -110574);
  Point2 east = f.point(45, 11);
  EXPECT_NEAR(east.x, 111320 * std::cos(45 * std::numbers::pi / 180), 1e-6);
  auto back = f.latLon({1234.5, -678.25});
  Point2 again = f.point(back.lat, back.lon);
  EXPECT_NEAR(again.x, 1234.5, 1e-6);
  EXPECT_NEAR(again.y, -678.25, 1e-6);
}

TEST(GeoFrame, CentresOnTheTrackBoxRoundedToTenThousandths) {
  GPXTrack t;
  t.points = {{46.00004, 7.00016, {}}, {46.00021, 7.00049, {}}};
  EXPECT_EQ(GeoFrame::centred(t).origin, (GeoFrame::LatLon{46.0001, 7.0003}));
  EXPECT_EQ(GeoFrame::centred(GPXTrack{}).origin, (GeoFrame::LatLon{0, 0}));
}

TEST(SpatialIndex, WithinIncludesTheExactRadiusAndVisitsCellsRowByRow) {
  SpatialIndex index({{25, 25}, {5, 5}, {-5, 5}, {5, -5}, {3, 4}}, 10);
  auto found = index.within({0, 0}, 5);
  // Row -1 first (the point at y = -5), then row 0: column -1, then column 0 ascending.
  EXPECT_EQ(found, (std::vector<std::int32_t>{4}));
  found = index.within({0, 0}, std::sqrt(50.0));
  EXPECT_EQ(found, (std::vector<std::int32_t>{3, 2, 1, 4}));
}

TEST(SpatialIndex, RefusesBadCellsAndLeavesOutPointsBeyondTheIntegerRange) {
  EXPECT_THROW(SpatialIndex({}, 0), std::invalid_argument);
  EXPECT_THROW(SpatialIndex({}, std::nan("")), std::invalid_argument);
  SpatialIndex index({{1e300, 0}, {std::nan(""), 0}, {1, 1}}, 1);
  EXPECT_EQ(index.grid.size(), 1u);
  EXPECT_EQ(index.within({0, 0}, 1e308), (std::vector<std::int32_t>{2}));
  EXPECT_TRUE(index.within({1e300, 0}, 5).empty());
  EXPECT_TRUE(index.within({0, 0}, std::nan("")).empty());
  EXPECT_FALSE(SpatialIndex::key({3e10, 0}, 1).has_value());
  EXPECT_EQ(SpatialIndex::key({-0.5, 25}, 10), (SpatialIndex::Key{-1, 2}));
}

TEST(TrackAnalysisCleaning, DropsNearDuplicatesSpikesAndZigzags) {
  // Duplicates within 1 m go.
  auto kept = TrackAnalysis::clean({{{0, 0}, 1}, {{0.5, 0}, 2}, {{2, 0}, 3}});
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[1], (Sample{{2, 0}, 3}));

  // A spike 100 m off a line between points 30 m apart goes; with 50 m legs it stays.
  auto spike = TrackAnalysis::clean({{{0, 0}, {}}, {{15, 100}, {}}, {{30, 0}, {}}, {{60, 0}, {}}});
  EXPECT_EQ(spike.size(), 3u);
  auto shallow = TrackAnalysis::clean({{{0, 0}, {}}, {{15, 47.7}, {}}, {{30, 0}, {}}, {{60, 0}, {}}});
  EXPECT_EQ(shallow.size(), 4u);

  // A short back-and-forth jitter loses its turning point.
  auto zig = TrackAnalysis::clean({{{0, 0}, {}}, {{10, 0}, {}}, {{4, 0}, {}}, {{14, 0}, {}}, {{24, 0}, {}}});
  for (const auto& s : zig) EXPECT_NE(s.p, (Point2{10, 0}));
  EXPECT_EQ(zig.size(), 4u);
}

TEST(TrackAnalysisResampling, StepsEveryFiveMetresAndFillsHeights) {
  std::vector<Sample> points{{{0, 0}, {}}, {{10, 0}, 10}, {{10, 0}, 20}, {{20, 0}, {}}, {{22, 0}, 30}};
  auto r = TrackAnalysis::resample(points, 5);
  ASSERT_EQ(r.path.size(), 6u);  // 0, 5, 10, 15, 20, then 22 (more than 1.5 m on)
  EXPECT_EQ(r.path[5], (Point2{22, 0}));
  // Missing heights: the first copies the first known, the middle one is interpolated by index.
  EXPECT_EQ(r.ele[0], 10);
  EXPECT_EQ(r.ele[1], 10);
  EXPECT_EQ(r.ele[4], 25);
  EXPECT_EQ(r.ele[5], 30);

  auto shortEnd = TrackAnalysis::resample({{{0, 0}, {}}, {{11, 0}, {}}}, 5);
  EXPECT_EQ(shortEnd.path.size(), 3u);  // 1 m past the last sample is not added
  EXPECT_FALSE(shortEnd.ele[1].has_value());
  EXPECT_THROW(TrackAnalysis::resample(points, 0), std::invalid_argument);
}

TEST(TrackAnalysisSmoothing, LeavesShortPathsAndSmallSigmasAlone) {
  std::vector<Point2> four{{0, 0}, {1, 5}, {2, 0}, {3, 5}};
  EXPECT_EQ(TrackAnalysis::smoothed(four, 2, false), four);
  std::vector<Point2> six{{0, 0}, {1, 5}, {2, 0}, {3, 5}, {4, 0}, {5, 5}};
  EXPECT_EQ(TrackAnalysis::smoothed(six, 0.3, false), six);
  auto open = TrackAnalysis::smoothed(six, 1.2, false);
  EXPECT_EQ(open.front(), six.front());
  EXPECT_EQ(open.back(), six.back());
  EXPECT_LT(open[2].y, 5);
  EXPECT_GT(open[2].y, 0);
  auto closed = TrackAnalysis::smoothed(six, 1.2, true);
  EXPECT_NE(closed.front(), six.front());
}

TEST(TrackAnalysis, RefusesTracksThatGoNowhereOrAreTooShort) {
  EXPECT_EQ(failure(track({{0, 0}, {0.3, 0.2}, {0.1, 0.6}})),
            "The track doesn't go anywhere: all its points are in one spot.");
  EXPECT_EQ(failure(GPXTrack{}), "The track doesn't go anywhere: all its points are in one spot.");
  EXPECT_EQ(failure(track({{0, 0}, {30, 0}})), "The track is only 30 m long.");
  TrackAnalysis ok(track({{0, 0}, {35, 0}}), fixtures::frame);
  EXPECT_EQ(ok.path.size(), 8u);
  EXPECT_EQ(ok.shape, TrackAnalysis::Shape::loop);  // 35 m apart is within the 150 m of a loop
}

TEST(TrackAnalysis, LeavesOutPointsThatAreNoPlaceOnEarth) {
  auto t = track(fixtures::line(100, 10));
  t.points.insert(t.points.begin() + 3, {std::nan(""), 7.5, {}});
  t.points.insert(t.points.begin() + 5, {46.5, 1e308, {}});
  TrackAnalysis analysis(t, fixtures::frame);
  EXPECT_NEAR(analysis.length, 100, 0.01);
  EXPECT_EQ(analysis.track.points.size(), t.points.size());  // kept whole
}

TEST(TrackAnalysis, HeightsAreAllOrNothingAndGiveTheAscent) {
  auto flat = TrackAnalysis(track(fixtures::line(500, 10)), fixtures::frame);
  EXPECT_FALSE(flat.ascent.has_value());
  for (const auto& e : flat.ele) EXPECT_FALSE(e.has_value());

  auto points = fixtures::line(1000, 10);
  std::vector<std::optional<double>> ele(points.size());
  ele[10] = 100;
  ele[90] = 140;  // 40 m up between, ends copied
  TrackAnalysis climb(track(points, ele), fixtures::frame);
  for (const auto& e : climb.ele) ASSERT_TRUE(e.has_value());
  EXPECT_DOUBLE_EQ(*climb.ele.front(), 100);
  EXPECT_DOUBLE_EQ(*climb.ele.back(), 140);
  ASSERT_TRUE(climb.ascent.has_value());
  EXPECT_NEAR(*climb.ascent, 40, 1.0);
}

struct ShapeCase {
  const char* name;
  std::vector<Point2> points;
  TrackAnalysis::Shape shape;
};

TEST(TrackAnalysis, TellsLoopsOutAndBacksAndOneWayRides) {
  // A 10 km circuit that stops short of its start by an arc of 200 m or 400 m.
  auto circuit = [](double shortBy) {
    auto c = fixtures::circle(10000, 20);
    c.resize(static_cast<std::size_t>((10000 - shortBy) / 20) + 1);
    return c;
  };
  auto threeKm = fixtures::circle(3000, 10);
  threeKm.resize(threeKm.size() - 13);  // about 120 m short: more than 3 %, not more than 150 m
  std::vector<ShapeCase> cases{
      {"short 200 m of 10 km", circuit(200), TrackAnalysis::Shape::loop},
      {"short 400 m of 10 km", circuit(400), TrackAnalysis::Shape::oneWay},
      {"3 km loop 120 m short", threeKm, TrackAnalysis::Shape::loop},
      {"out and back", fixtures::outAndBack(2000, 10), TrackAnalysis::Shape::outAndBack},
      {"straight line", fixtures::line(2000, 10), TrackAnalysis::Shape::oneWay},
  };
  for (const auto& c : cases) {
    TrackAnalysis a(track(c.points), fixtures::frame);
    EXPECT_EQ(a.shape, c.shape) << c.name << " gap " << a.gap << " length " << a.length;
    EXPECT_EQ(a.turn.has_value(), c.shape == TrackAnalysis::Shape::outAndBack) << c.name;
  }
  TrackAnalysis ob(track(fixtures::outAndBack(2000, 10)), fixtures::frame);
  EXPECT_NEAR(ob.path[*ob.turn].x, 2000, 20);  // the smoothed hairpin, farthest out
}

TEST(TrackAnalysis, CutsATailThatRidesOverTheStartAgain) {
  auto ride = fixtures::circle(10000, 20, 1.1);  // once round and 1 km further
  TrackAnalysis a(track(ride), fixtures::frame);
  EXPECT_EQ(a.shape, TrackAnalysis::Shape::loop);
  EXPECT_LT(a.gap, 5);
  EXPECT_NEAR(a.length, 10000, 20);

  // A tail that leaves the route (home after the lap) stays.
  auto home = fixtures::circle(10000, 20);
  for (double s = 20; s <= 1000; s += 20) home.push_back({-s, s});
  TrackAnalysis h(track(home), fixtures::frame);
  EXPECT_GT(h.length, 10900);
}

TEST(TrackAnalysis, OvershootAndTurnNeedLongEnoughPaths) {
  EXPECT_FALSE(TrackAnalysis::overshoot(fixtures::line(1000, 5)).has_value());  // 201 points, ends far apart
  auto small = fixtures::circle(900, 5, 1.1);                                   // 199 points
  EXPECT_FALSE(TrackAnalysis::overshoot(small).has_value());
  EXPECT_FALSE(TrackAnalysis::outAndBackTurn(fixtures::outAndBack(195, 5), 3).has_value());  // 390 m
  EXPECT_EQ(TrackAnalysis::pathLength({}), 0);
  EXPECT_EQ(TrackAnalysis::pathLength({{1, 1}}), 0);
}

TEST(TrackAnalysis, OffersWaysBackByShape) {
  TrackAnalysis a(track(fixtures::line(500, 10)), fixtures::frame);
  EXPECT_EQ(a.choices(), (std::vector<WayBack>{WayBack::byRoads, WayBack::sameWay, WayBack::straight}));
  a.shape = TrackAnalysis::Shape::loop;
  EXPECT_EQ(a.choices(), (std::vector<WayBack>{WayBack::asRecorded, WayBack::sameWay}));
  a.shape = TrackAnalysis::Shape::outAndBack;
  EXPECT_EQ(a.choices(), (std::vector<WayBack>{WayBack::sameWay, WayBack::asRecorded}));
  EXPECT_EQ(TrackAnalysis::shapeNamed("outAndBack"), TrackAnalysis::Shape::outAndBack);
  EXPECT_FALSE(TrackAnalysis::shapeNamed("circle").has_value());
}

}  // namespace
}  // namespace tavik
