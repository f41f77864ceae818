#include "TavikCore/Courses/MapLap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace tavik {
namespace {

RouteDesign design(std::string id, std::vector<Leg> legs = {}, std::vector<SplitDesign> splits = {}) {
  RouteDesign d;
  d.id = std::move(id);
  d.index = 3;
  d.name = "Test Loop";
  d.points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  d.legs = std::move(legs);
  d.splits = std::move(splits);
  return d;
}

SplitDesign split(double u0, double u1, std::vector<Leg> altLegs = {},
                  std::optional<std::string> altName = {}) {
  return SplitDesign{u0, u1, {}, std::move(altLegs), std::move(altName), {}};
}

std::vector<double> lengths(const std::vector<Segment>& stretches) {
  std::vector<double> out;
  for (const auto& s : stretches) out.push_back(s.length);
  return out;
}

TEST(MapLap, DesignWithoutLegsRidesAsOneFlatLeg) {
  auto lap = MapLap::of(design("plain"));
  EXPECT_EQ(lap->length(), 8000);
  ASSERT_EQ(lap->course().segments.size(), 1u);
  const Segment& s = lap->course().segments[0];
  EXPECT_EQ(s.kind, Segment::Kind::flat);
  EXPECT_DOUBLE_EQ(s.targetPct, 0.70);
  EXPECT_TRUE(lap->forks().empty());
  EXPECT_EQ(lap->physicsText(), "v3|plain|8000.00,0.000;");
  EXPECT_EQ(lap->physicsHash(), "bebf20d49d4bb4ad");
  EXPECT_EQ(lap->course().name, "Test Loop");
  EXPECT_EQ(lap->course().subtitle, "Lap · 8.0 km");
  const CourseRequest& r = lap->course().request;
  EXPECT_EQ(r.type, CourseType::rolling);
  EXPECT_EQ(r.seed, 3u * 7919 + 17);
  EXPECT_EQ(r.mapID, "plain");
  EXPECT_TRUE(r.isLap);
  EXPECT_EQ(r.durationMin, 0);
  ASSERT_TRUE(lap->course().road);
  EXPECT_EQ(lap->course().road->length, 8000);
}

TEST(MapLap, FingerprintCoversStretchesForksSegmentsAndWind) {
  RouteDesign d = design(
      "hashed", {Leg::up(1000, 5, "Col"), Leg::flat(2000, 0), Leg::sprint(300, "Line"), Leg::flat(1700, 0)});
  d.wind = {{0.1, 0.3, 4.25, 270}};
  d.suits = {CourseType::hilly, CourseType::flat};
  auto lap = MapLap::of(d);
  EXPECT_EQ(lap->physicsText(),
            "v3|hashed|1000.00,5.000;2000.00,-1.351;300.00,0.000;1700.00,-1.351;"
            "kom0-1000;sprint3000-3300;w0.100-0.300@4.2/270;");
  EXPECT_EQ(lap->physicsHash(), "9e032d57382c3a4f");
  ASSERT_EQ(lap->segments().size(), 2u);
  EXPECT_EQ(lap->segments()[0].name, "Col");
  EXPECT_EQ(lap->segments()[1].kind, RaceSegment::Kind::sprint);
  EXPECT_EQ(lap->course().request.type, CourseType::hilly);
}

TEST(MapLap, ForksEnterTheFingerprintBeforeTheirStretches) {
  auto lap = MapLap::of(design("forked", {Leg::flat(8000, 0)}, {split(0.15, 0.25, {Leg::flat(900, 0)})}));
  ASSERT_EQ(lap->forks().size(), 1u);
  EXPECT_EQ(lap->physicsText(),
            "v3|forked|1200.00,0.000;800.00,0.000;6000.00,0.000;f1200.00,800.00:900.00,0.000;");
}

TEST(MapLap, FingerprintWritesStretchesAndClimbsAsTheRulesShow) {
  // 412.5 m at 3.25 %, and a timed climb from 1234.9 m to 2000.2 m.
  auto lap = MapLap::of(
      design("examples", {Leg::up(412.5, 3.25), Leg::flat(822.4, 0), Leg::up(765.3, 4), Leg::flat(6000, 0)}));
  const std::string& text = lap->physicsText();
  EXPECT_EQ(text.rfind("v3|examples|412.50,3.250;822.40,", 0), 0u) << text;
  EXPECT_NE(text.find(";765.30,4.000;"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 13), "kom1234-2000;");
  EXPECT_EQ(lap->physicsHash().size(), 16u);
  EXPECT_EQ(lap->physicsHash().find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(MapLap, ScaledDesignsTakeTheDrawnLengthToTheNearestTenMetres) {
  RouteDesign d = design("scaled");
  d.metresPerUnit = 2000;
  const double drawn = d.polyline(MapLap::drawnSamples).cum.back();
  auto lap = MapLap::of(d);
  EXPECT_EQ(lap->length(), 10 * std::round(2000 * drawn / 10));
  EXPECT_EQ(std::fmod(lap->length(), 10), 0);
}

TEST(MapLap, LegsAreClosedToEndWhereTheyStart) {
  auto flatTakesAll = MapLap::of(design("close-flat", {Leg::up(3000, 4), Leg::flat(5000, 0)}));
  ASSERT_EQ(flatTakesAll->course().segments.size(), 2u);
  EXPECT_DOUBLE_EQ(flatTakesAll->course().segments[1].grade, -2.4);
  EXPECT_EQ(flatTakesAll->course().segments[0].grade, 4);

  auto longest = MapLap::of(design("close-steep", {Leg::up(3000, 4), Leg::down(4000, 2), Leg::up(1000, 3)}));
  const auto& s = longest->course().segments;
  EXPECT_EQ(s[0].grade, 4);
  EXPECT_DOUBLE_EQ(s[1].grade, -(120.0 + 30) / 4000 * 100);
  EXPECT_EQ(s[2].grade, 3);
  EXPECT_NEAR(longest->road().main.rise, 0, 1e-9);
}

TEST(MapLap, CutPointsWithinAMetreOfALegEndAreNotUsed) {
  // The second leg starts at 1000.4 m: a cut at 1001 m is 0.6 m inside it.
  auto near = MapLap::of(
      design("cut-near", {Leg::flat(1000.4, 0), Leg::flat(6999.6, 0)}, {split(1001.0 / 8000, 0.5)}));
  EXPECT_EQ(lengths(near->course().segments), (std::vector<double>{1000.4, 2999.6, 4000}));
  auto inside =
      MapLap::of(design("cut-in", {Leg::flat(999.8, 0), Leg::flat(7000.2, 0)}, {split(1001.0 / 8000, 0.5)}));
  EXPECT_EQ(lengths(inside->course().segments).size(), 4u);
  EXPECT_NEAR(inside->course().segments[1].length, 1.2, 1e-9);
}

TEST(MapLap, LabelsOnCutLegs) {
  struct Case {
    Leg leg;
    std::size_t labelled;
  };
  const Case cases[] = {{Leg::up(3000, 4, "Col"), 3},
                        {Leg{3000, 0.5, "Flat Road", Leg::Kind::road}, 1},
                        {Leg::sprint(3000, "Dash"), 1}};
  int n = 0;
  for (const Case& k : cases) {
    auto lap = MapLap::of(design("labels-" + std::to_string(n++),
                                 {Leg::flat(1000, 0), k.leg, Leg::flat(4000, 0)}, {split(0.25, 0.375)}));
    std::size_t labelled = 0;
    for (const auto& s : lap->course().segments) labelled += s.label == k.leg.name;
    EXPECT_EQ(lap->course().segments.size(), 5u);
    EXPECT_EQ(labelled, k.labelled) << *k.leg.name;
  }
}

TEST(MapLap, UnlabelledClimbsTakeTheStreetNameOutsideTunnels) {
  struct Case {
    std::vector<StreetSpan> streets;
    std::optional<std::string> name;
  };
  // The climb runs from 2000 m to 4000 m of 8000 m: its middle is at 0.375, 20 m before its end at 0.4975.
  const Case cases[] = {
      {{{0, "Start Road"}, {0.3, "Hill Street"}}, "Hill Street"},
      {{{0, "Start Road"}, {0.3, "Long Tunnel"}, {0.45, "Top Lane"}}, "Top Lane"},
      {{{0, "Start Road"}, {0.2501, "Foot Lane"}, {0.3, "Long Tunnel"}}, "Foot Lane"},
      {{{0, "Long Tunnel"}}, std::nullopt},
  };
  int n = 0;
  for (const Case& k : cases) {
    RouteDesign d =
        design("tunnel-" + std::to_string(n++), {Leg::flat(2000, 0), Leg::up(2000, 4), Leg::flat(4000, 0)});
    d.streets = k.streets;
    auto lap = MapLap::of(d);
    EXPECT_EQ(lap->course().segments[1].label, k.name) << n;
  }
}

TEST(MapLap, SplitsPlaceForksOnlyBetweenStretchStarts) {
  auto lap = MapLap::of(design("splits", {Leg::flat(8000, 0)},
                               {split(0.6, 0.55), split(0.7, 1.0), split(0.25, 0.5), split(0.75, 0.875)}));
  ASSERT_EQ(lap->forks().size(), 2u);
  const CourseFork& f = lap->forks()[0];
  EXPECT_EQ(f.id, 0);
  EXPECT_EQ(f.start, 2000);
  EXPECT_EQ(f.baseStart, 2000);
  EXPECT_EQ(f.mainLength, 2000);
  EXPECT_EQ(f.u0, 0.25);
  EXPECT_FALSE(f.tookAlt);
  EXPECT_EQ(lap->forks()[1].id, 1);
  // The second placed fork is generated from seed index × 31 + 1.
  EXPECT_EQ(lap->forks()[1].altSegments[1].grade, 5.5 + (3 * 31 + 1) % 3 * 0.6);
  EXPECT_EQ(lap->altCourses().size(), 2u);
  EXPECT_EQ(lap->road().forkCount, 2);
  EXPECT_EQ(lap->altCourses().at(0).forks[0].tookAlt, true);
}

TEST(MapLap, FlatMainPartGetsAHillyShortcut) {
  auto lap = MapLap::of(design("hilly-alt", {Leg::flat(8000, 0)}, {split(0.25, 0.5)}));
  const CourseFork& f = lap->forks().at(0);
  EXPECT_EQ(f.mainTitle, "FLATS");
  EXPECT_EQ(f.altTitle, "HILLS");
  ASSERT_EQ(f.altSegments.size(), 5u);
  const double a = f.altLength;
  const double shares[] = {0.12, 0.36, 0.08, 0.32};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(f.altSegments[i].length, shares[i] * a, 1e-9);
  EXPECT_EQ(f.altSegments[1].label, "The Shortcut");
  EXPECT_EQ(f.altSegments[1].kind, Segment::Kind::climb);
  EXPECT_EQ(f.altSegments[3].kind, Segment::Kind::descent);
  EXPECT_EQ(f.altSegments[1].grade, 5.5 + (3 * 31) % 3 * 0.6);
  double rise = 0;
  for (const auto& s : f.altSegments) rise += s.grade / 100 * s.length;
  EXPECT_NEAR(rise, 0, 1e-9);
  EXPECT_EQ(f.altClimbs, 1);
  EXPECT_EQ(f.mainClimbs, 0);
}

TEST(MapLap, HillyMainPartGetsAFlatAlternativeThatRisesAlike) {
  auto lap = MapLap::of(
      design("flat-alt", {Leg::flat(2000, 0), Leg::up(1000, 3), Leg::flat(5000, 0)}, {split(0.25, 0.5)}));
  const CourseFork& f = lap->forks().at(0);
  EXPECT_EQ(f.mainAscent, 30);
  EXPECT_EQ(f.mainTitle, "HILLS");
  EXPECT_EQ(f.altTitle, "FLATS");
  ASSERT_EQ(f.altSegments.size(), 2u);
  EXPECT_EQ(f.altSegments[0].length, f.altSegments[1].length);
  const auto& main = lap->course().segments;
  const double mainRise = main[1].grade / 100 * main[1].length + main[2].grade / 100 * main[2].length;
  EXPECT_NEAR(f.altSegments[0].grade / 100 * f.altSegments[0].length * 2, mainRise, 1e-9);
  EXPECT_EQ(f.altSegments[0].grade, f.altSegments[1].grade);
}

TEST(MapLap, ShortDrawnBranchStillGivesFourHundredMetres) {
  RouteDesign d = design("short-branch", {Leg::flat(8000, 0)}, {split(0.25, 0.26)});
  d.points = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  d.metresPerUnit = 10;
  d.legs = {};
  auto lap = MapLap::of(d);
  ASSERT_EQ(lap->forks().size(), 1u);
  EXPECT_DOUBLE_EQ(lap->forks()[0].altLength, 400);
}

TEST(MapLap, AuthoredAlternativesKeepTheirNames) {
  RouteDesign d = design("authored", {Leg::flat(8000, 0)},
                         {split(0.25, 0.5, {Leg::up(1000, 4, "Pass"), Leg::flat(1200, 0)}, "rue du col"),
                          split(0.6, 0.7, {Leg::up(1000, 4)})});
  d.streets = {{0, "Quai"}, {0.2, "Grand-Rue"}, {0.65, "Avenue"}};
  auto lap = MapLap::of(d);
  ASSERT_EQ(lap->forks().size(), 2u);
  const CourseFork& named = lap->forks()[0];
  EXPECT_EQ(named.altTitle, "RUE DU COL");
  EXPECT_EQ(named.mainTitle, "GRAND-RUE");
  EXPECT_EQ(named.altSegments[0].label, "Pass");
  EXPECT_NEAR(named.altSegments[1].grade, -40.0 / 1200 * 100, 1e-12);  // fitted to the main part's rise of 0
  // A lone climbing leg is the longest and takes the whole difference: no climb is left.
  EXPECT_EQ(lap->forks()[1].altSegments[0].grade, 0);
  EXPECT_EQ(lap->forks()[1].altTitle, "FLATS");
}

TEST(MapLap, SideOfTheAlternative) {
  // The square runs anticlockwise; the middle of the lap lies to the left of the road.
  RouteDesign left = design("side-left", {Leg::flat(8000, 0)}, {split(0.25, 0.5)});
  left.splits[0].alt = {{0.5, 0.5}};
  RouteDesign right = design("side-right", {Leg::flat(8000, 0)}, {split(0.25, 0.5)});
  right.splits[0].alt = {{2, -1}};
  EXPECT_EQ(MapLap::of(left)->forks().at(0).altSide, 1);
  EXPECT_EQ(MapLap::of(right)->forks().at(0).altSide, -1);
  EXPECT_FALSE(MapLap::of(right)->forks().at(0).leftIsAlt() == MapLap::of(left)->forks().at(0).leftIsAlt());
}

TEST(MapLap, ClimbCounting) {
  auto s = [](double length, double grade) { return MapLap::stretch(length, grade, Leg::Kind::road, {}); };
  EXPECT_EQ(MapLap::climbs({}), 0);
  EXPECT_EQ(MapLap::climbs({s(200, 3), s(100, 2)}), 1);
  EXPECT_EQ(MapLap::climbs({s(200, 3), s(60, 1), s(100, 3)}), 0);
  EXPECT_EQ(MapLap::climbs({s(300, 3), s(60, -2), s(300, 3)}), 2);
}

TEST(MapLap, StretchRule) {
  const Segment sprint = MapLap::stretch(200, 4, Leg::Kind::sprint, "S");
  EXPECT_EQ(sprint.kind, Segment::Kind::effort);
  EXPECT_EQ(sprint.targetPct, 1.3);
  EXPECT_EQ(MapLap::stretch(100, 1.6, Leg::Kind::road, {}).kind, Segment::Kind::climb);
  EXPECT_EQ(MapLap::stretch(100, -1.6, Leg::Kind::road, {}).kind, Segment::Kind::descent);
  EXPECT_EQ(MapLap::stretch(100, 1.5, Leg::Kind::road, {}).kind, Segment::Kind::flat);
  const Segment wall = MapLap::stretch(100, 100, Leg::Kind::road, {});
  EXPECT_EQ(wall.estDuration, 200);  // crawling speeds count as 0.5 m/s
}

class MapLapMotion : public ::testing::Test {
 protected:
  // A fork at 1000 m over 700 m of main road, with a 900 m alternative.
  std::shared_ptr<const MapLap> lap =
      MapLap::of(design("motion", {Leg::flat(8000, 0)}, {split(0.125, 0.2125, {Leg::flat(900, 0)})}));
  const std::set<std::int64_t> none;
  const std::set<std::int64_t> takeFork{0};
};

TEST_F(MapLapMotion, AdvanceAcrossTheLapLineAndOffAnAlternative) {
  EXPECT_EQ(lap->advance(-1, 8000 - 3, 5, none), (MapLap::Step{-1, 2, true}));
  EXPECT_EQ(lap->advance(0, 898, 5, none), (MapLap::Step{-1, 1703, false}));
  EXPECT_EQ(lap->advance(0, 100, 5, none), (MapLap::Step{0, 105, false}));
  EXPECT_EQ(lap->advance(-1, 999, 5, takeFork), (MapLap::Step{0, 4, false}));
  EXPECT_EQ(lap->advance(-1, 1000, 4, takeFork), (MapLap::Step{-1, 1004, false}));
  EXPECT_EQ(lap->advance(-1, 999, 5, none), (MapLap::Step{-1, 1004, false}));
  EXPECT_EQ(lap->advance(42, 999, 5, takeFork), (MapLap::Step{0, 4, false}));  // a line that names no fork
}

TEST_F(MapLapMotion, LineQueries) {
  EXPECT_EQ(lap->lineLength(0), 900);
  EXPECT_EQ(lap->lineLength(-1), 8000);
  EXPECT_EQ(lap->lineLength(5), 8000);
  EXPECT_EQ(lap->mainEquivalent(0, 450), 1350);
  EXPECT_EQ(lap->mainEquivalent(0, -5), 1000);
  EXPECT_EQ(lap->mainEquivalent(0, 2000), 1700);
  EXPECT_EQ(lap->mainEquivalent(-1, 2000), 2000);
  EXPECT_NEAR(lap->grade(-1, 4000), 0, 1e-9);
  EXPECT_NEAR(lap->grade(0, 450), 0, 1e-9);
}

TEST_F(MapLapMotion, HeadingAndWind) {
  Point2 h = lap->heading(lap->length() * 0.1);
  EXPECT_NEAR(h.x * h.x + h.y * h.y, 1, 1e-12);
  EXPECT_EQ(lap->crosswind(100, {1, 0}), 0);

  RouteDesign windy = design("windy");
  windy.wind = {{0, 0.5, 5, 0}, {0.5, 1, 5, 180}};
  auto w = MapLap::of(windy);
  EXPECT_NEAR(w->crosswind(1000, {1, 0}), -5, 1e-12);
  EXPECT_NEAR(w->crosswind(6000, {1, 0}), 5, 1e-12);

  RouteDesign dot = design("dot");
  dot.points = {{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}};
  EXPECT_EQ(MapLap::of(dot)->heading(100), (Point2{0, -1}));
}

TEST(MapLap, RoadNames) {
  RouteDesign d = design("roads");
  EXPECT_FALSE(MapLap::of(d)->roadName(10));
  d.id = "roads-2";
  d.streets = {{0.2, "A"}, {0.6, "B"}};
  auto lap = MapLap::of(d);
  EXPECT_EQ(lap->roadName(0.1 * 8000), "B");
  EXPECT_EQ(lap->roadName(0.7 * 8000), "B");
  EXPECT_EQ(lap->roadName(0.4 * 8000), "A");
  EXPECT_EQ(lap->roadName(-0.6 * 8000), "A");
}

// Downloaded designs can hold legs of no length; they must still give a finite lap.
TEST(MapLap, DegenerateLegsGiveAFiniteLap) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<Leg> legs;
    std::optional<double> metresPerUnit;
  };
  const Case cases[] = {{{Leg::flat(0, 0), Leg::up(0, 5)}, 100},
                        {{Leg::flat(-500, 0), Leg::up(500, 5)}, std::nullopt},
                        {{Leg::flat(nan, 0), Leg::up(1000, 5)}, 100},
                        {{Leg::flat(inf, 0), Leg::up(1000, 5)}, std::nullopt},
                        {{Leg::up(0, 5)}, std::nullopt}};
  int n = 0;
  for (const Case& k : cases) {
    RouteDesign d = design("degenerate-" + std::to_string(n++), k.legs, {split(0.2, 0.6)});
    d.metresPerUnit = k.metresPerUnit;
    auto lap = MapLap::of(d);
    EXPECT_TRUE(std::isfinite(lap->length())) << n;
    EXPECT_EQ(lap->physicsText().find("nan"), std::string::npos) << lap->physicsText();
    EXPECT_EQ(lap->physicsText().find("inf"), std::string::npos) << lap->physicsText();
    for (double h : lap->course().elevations) EXPECT_TRUE(std::isfinite(h)) << n;
    EXPECT_NO_THROW(lap->course().toJSON());
    EXPECT_TRUE(std::isfinite(lap->heading(10).x));
  }
  RouteDesign zero = design("degenerate-scale", {Leg::flat(0, 0), Leg::flat(0, 0)});
  zero.metresPerUnit = 50;
  EXPECT_EQ(MapLap::of(zero)->length(), 0);
}

TEST(MapLap, CacheKeysByIdAndRebuildsEvictedLapsIdentically) {
  MapLap::clearCache();
  RouteDesign first = design("cache-0", {Leg::up(2000, 3), Leg::flat(6000, 0)}, {split(0.5, 0.75)});
  auto lap = MapLap::of(first);
  RouteDesign changed = first;
  changed.legs = {};
  EXPECT_EQ(MapLap::of(changed), lap);  // same id, same lap, whatever the content

  for (std::size_t i = 1; i <= MapLap::cacheCapacity; ++i) MapLap::of(design("cache-" + std::to_string(i)));
  EXPECT_EQ(MapLap::cachedCount(), MapLap::cacheCapacity);
  auto rebuilt = MapLap::of(first);
  EXPECT_NE(rebuilt, lap);
  EXPECT_EQ(rebuilt->physicsHash(), lap->physicsHash());
  EXPECT_EQ(rebuilt->course().segments, lap->course().segments);
  EXPECT_EQ(rebuilt->forks(), lap->forks());
  EXPECT_EQ(rebuilt->road(), lap->road());
  EXPECT_NE(rebuilt->course().id, lap->course().id);

  // A lap asked for again is kept over one that was not.
  MapLap::of(design("cache-2"));
  MapLap::of(design("cache-extra"));
  EXPECT_EQ(MapLap::of(design("cache-2")), MapLap::of(design("cache-2")));
  EXPECT_EQ(MapLap::cachedCount(), MapLap::cacheCapacity);
}

TEST(MapLap, ThreadsThatMissTogetherGetEqualLaps) {
  MapLap::clearCache();
  const RouteDesign shared = design("threads", {Leg::up(1500, 4), Leg::flat(6500, 0)}, {split(0.25, 0.5)});
  std::vector<std::string> hashes(8);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < hashes.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) MapLap::of(design("churn-" + std::to_string(t) + "-" + std::to_string(i)));
      hashes[t] = MapLap::of(shared)->physicsHash();
    });
  }
  for (auto& thread : threads) thread.join();
  for (const auto& h : hashes) EXPECT_EQ(h, hashes[0]);
  EXPECT_LE(MapLap::cachedCount(), MapLap::cacheCapacity);
}

TEST(MapLap, SubtitleShowsTheLapInKilometres) {
  EXPECT_EQ(MapLap::of(design("subtitle", {Leg::flat(8234, 0)}))->course().subtitle, "Lap · 8.2 km");
}

}  // namespace
}  // namespace tavik
