#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "TavikCore/Courses/CourseGenerator.h"
#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Ride/Physics.h"

namespace tavik {
namespace {

using Kind = Segment::Kind;
using G = CourseGenerator;

constexpr double ftp = 250;
constexpr double mass = 80;

Segment seg(Kind kind, double length, double grade, double pct = 0.7, double time = 60,
            std::optional<std::string> label = {}) {
  Segment s;
  s.kind = kind;
  s.length = length;
  s.grade = grade;
  s.targetPct = pct;
  s.estDuration = time;
  s.label = std::move(label);
  return s;
}

RouteDesign square(std::string id) {
  RouteDesign d;
  d.id = std::move(id);
  d.points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  return d;
}

double lengthOf(const std::vector<Segment>& s) {
  return std::accumulate(s.begin(), s.end(), 0.0, [](double a, const Segment& x) { return a + x.length; });
}

double riseOf(const std::vector<Segment>& s) {
  return std::accumulate(s.begin(), s.end(), 0.0,
                         [](double a, const Segment& x) { return a + x.grade / 100 * x.length; });
}

TEST(CourseForks, ClimbCountNeedsLongSteadyRunsOfClimbs) {
  EXPECT_EQ(G::climbCount({seg(Kind::climb, 300, 4), seg(Kind::flat, 10, 0), seg(Kind::climb, 150, 3),
                           seg(Kind::climb, 150, 3)}),
            2);
  EXPECT_EQ(G::climbCount({seg(Kind::climb, 240, 12)}), 0);
  EXPECT_EQ(G::climbCount({seg(Kind::climb, 400, 2.4)}), 0);
  EXPECT_EQ(G::climbCount({seg(Kind::climb, 250, 2.5)}), 1);
  EXPECT_EQ(G::climbCount({seg(Kind::descent, 900, 6)}), 0);
  EXPECT_EQ(G::climbCount({}), 0);
}

TEST(CourseForks, BalanceAddsTheMissingRiseAsOneStretch) {
  struct Case {
    double missing;
    double length;
    double grade;
    Kind kind;
  };
  const std::vector<Segment> branch{seg(Kind::flat, 1000, 0)};
  for (const Case& k : {Case{100, 2500, 4, Kind::climb}, Case{120, 120.0 / 7 * 100, 7, Kind::climb},
                        Case{-9, 200, -4.5, Kind::descent}, Case{1, 40, 2.5, Kind::climb},
                        Case{-0.5, 40, -1.25, Kind::flat}}) {
    const auto out = G::balance(branch, k.missing, false, ftp, mass, 1.0);
    ASSERT_EQ(out.size(), 2u) << k.missing;
    const Segment& added = out.back();
    EXPECT_NEAR(added.length, k.length, 1e-9) << k.missing;
    EXPECT_NEAR(added.grade, k.grade, 1e-12) << k.missing;
    EXPECT_EQ(added.kind, k.kind);
    EXPECT_DOUBLE_EQ(added.targetPct, std::min(1.25, G::pctForGrade(added.grade)));
    EXPECT_DOUBLE_EQ(added.estDuration,
                     added.length / Physics::steadySpeed(added.targetPct * ftp, added.grade, mass));
    EXPECT_FALSE(added.label);
    EXPECT_NEAR(riseOf(out), k.missing, 1e-9);
  }
  EXPECT_EQ(G::balance(branch, 0.04, false, ftp, mass, 1.0), branch);
}

TEST(CourseForks, FlatBranchesAreTiltedWhenTheRiseIsSmall) {
  const std::vector<Segment> branch{seg(Kind::flat, 1000, 0.5), seg(Kind::flat, 1000, -0.5)};
  const auto out = G::balance(branch, 30, true, ftp, mass, 1.08);  // 1.5 % of 2000 m
  ASSERT_EQ(out.size(), 2u);
  EXPECT_DOUBLE_EQ(out[0].grade, 2.0);
  EXPECT_DOUBLE_EQ(out[1].grade, 1.0);
  EXPECT_DOUBLE_EQ(out[0].targetPct, G::pctForGrade(2.0) * 1.08);
  EXPECT_EQ(out[0].length, 1000);
  EXPECT_EQ(out[0].kind, Kind::flat);
  // Past 2 % of its length a flat branch gets the extra stretch instead.
  EXPECT_EQ(G::balance(branch, 50, true, ftp, mass, 1.0).size(), 3u);
}

TEST(CourseForks, BranchRecipesFillTheirTime) {
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    const double seconds = 200 + 60.0 * static_cast<double>(seed);
    SeededRNG a(seed), b(seed);
    const auto flats = G::altFlats(seconds, a);
    const auto hills = G::altHills(seconds, b);
    double ft = 0, ht = 0;
    for (const auto& x : flats) {
      ft += x.duration;
      EXPECT_EQ(x.kind, Kind::flat);
      EXPECT_FALSE(x.label);
    }
    for (const auto& x : hills) ht += x.duration;
    EXPECT_NEAR(ft, seconds, 1.0);
    EXPECT_NEAR(ht, seconds, 1.0);
    EXPECT_TRUE(std::any_of(hills.begin(), hills.end(), [](auto& x) { return x.kind == Kind::climb; }));
  }
}

// A generated course of known stretches: a warm-up, flat body and cool-down.
std::vector<Segment> flatCourse(double bodyMetres, double grade = 0.2) {
  std::vector<Segment> out{seg(Kind::warmup, 2000, 0, 0.6, 300)};
  for (double at = 0; at < bodyMetres; at += 500) out.push_back(seg(Kind::flat, 500, grade, 0.75, 60));
  out.push_back(seg(Kind::cooldown, 1500, -0.5, 0.5, 200));
  return out;
}

TEST(CourseForks, ForksLeaveAfterTheWarmUpAndRejoinBeforeTheCoolDown) {
  RouteDesign d = square("forks-square");
  d.splits = {SplitDesign{0.3, 0.7, {{1.2, 0.5}}, {}, {}, {}}};
  const auto segments = flatCourse(20000);
  SeededRNG rng(5);
  const auto forks = G::makeForks(segments, CourseRequest{}, ftp, mass, rng, d);
  ASSERT_EQ(forks.size(), 1u);
  const CourseFork& f = forks[0];
  const double total = lengthOf(segments);
  EXPECT_EQ(f.id, 0);
  EXPECT_EQ(f.start, f.baseStart);
  EXPECT_GE(f.start, 0.3 * total);
  EXPECT_GE(f.start - 2000, 900);
  EXPECT_LE(f.start + f.mainLength, 0.7 * total);
  EXPECT_GE(total - 1500 - (f.start + f.mainLength), 1400);
  EXPECT_GE(f.mainLength, 800);
  // A flat main road gets a hilly branch.
  EXPECT_EQ(f.mainTitle, "FLATS");
  EXPECT_EQ(f.altTitle, "HILLS");
  EXPECT_NEAR(riseOf(f.altSegments), f.mainLength * 0.002, 0.05);
  EXPECT_EQ(f.altLength, lengthOf(f.altSegments));
  EXPECT_EQ(f.mainClimbs, 0);
  EXPECT_TRUE(f.altSide == 1 || f.altSide == -1);
  EXPECT_FALSE(f.tookAlt);
  EXPECT_EQ(f.u0, 0.3);
  EXPECT_EQ(f.u1, 0.7);
  EXPECT_NEAR(f.mainAscent, f.mainLength * 0.002, 1e-6);
  EXPECT_LT(f.mainAscent, 30);
}

TEST(CourseForks, HillyMainRoadGetsAFlatBranch) {
  RouteDesign d = square("forks-hilly");
  d.splits = {SplitDesign{0.2, 0.8, {}, {}, {}, {}}};
  // 7 m of ascent per 500 m piece: well over 30 m along the stretch.
  const auto segments = flatCourse(20000, 1.4);
  SeededRNG rng(9);
  const auto forks = G::makeForks(segments, CourseRequest{}, ftp, mass, rng, d);
  ASSERT_EQ(forks.size(), 1u);
  EXPECT_EQ(forks[0].mainTitle, "HILLS");
  EXPECT_EQ(forks[0].altTitle, "FLATS");
}

TEST(CourseForks, MissingPiecesGiveNoFork) {
  RouteDesign d = square("forks-none");
  SeededRNG rng(1);
  EXPECT_TRUE(G::makeForks(flatCourse(20000), CourseRequest{}, ftp, mass, rng, d).empty());  // no splits
  d.splits = {SplitDesign{0.3, 0.7, {}, {}, {}, {}}};
  auto noWarmup = flatCourse(20000);
  noWarmup.front().kind = Kind::flat;
  EXPECT_TRUE(G::makeForks(noWarmup, CourseRequest{}, ftp, mass, rng, d).empty());
  // Too short a body to leave 900 m after the warm-up and 1400 m before the cool-down.
  EXPECT_TRUE(G::makeForks(flatCourse(2500), CourseRequest{}, ftp, mass, rng, d).empty());
  EXPECT_EQ(rng, SeededRNG(1));
}

TEST(CourseForks, GeneratedCoursesOnAbstractDesignsForkAtSplits) {
  RouteDesign d = square("forks-make");
  d.splits = {SplitDesign{0.25, 0.6, {}, {}, {}, {}}};
  CourseRequest req;
  req.type = CourseType::rolling;
  req.durationMin = 90;
  const Course c = G::make(req, ftp, mass, d);
  ASSERT_EQ(c.forks.size(), 1u);
  req.type = CourseType::mountain;
  EXPECT_TRUE(G::make(req, ftp, mass, d).forks.empty());
}

class LapFitting : public ::testing::Test {
 protected:
  // Climbs 4 % for the first 2000 m of each lap and drops back after.
  RouteDesign design(std::string id, std::vector<SplitDesign> splits = {}) const {
    RouteDesign d = square(std::move(id));
    d.legs = {Leg::up(2000, 4), Leg::flat(6000, 0)};
    d.metresPerUnit = 2000;
    d.splits = std::move(splits);
    return d;
  }
  std::vector<Segment> plan(double lapLength, double laps) const {
    const double body = lapLength * laps - 3000;
    return {seg(Kind::warmup, 1000, 0, 0.6, 200, "Neutral roll-out"),
            seg(Kind::flat, body, 0, 0.75, 3000, "Go"), seg(Kind::cooldown, 2000, 0, 0.5, 400)};
  }
};

TEST_F(LapFitting, SubtitleTellsLapsAndKilometres) {
  const RouteDesign d = design("fit-subtitle");
  const double L = MapLap::of(d)->length();
  char km[32];
  std::snprintf(km, sizeof km, "%.1f", L / 1000);
  struct Case {
    double laps;
    std::string text;
  };
  for (const Case& k : {Case{1, "1 lap"}, Case{0.96, "1 lap"}, Case{1.04, "1 lap"}, Case{2.34, "2.3 laps"},
                        Case{1.06, "1.1 laps"}}) {
    const Course c = G::fitToLaps("Name", "Rolling", CourseRequest{}, plan(L, k.laps), d);
    EXPECT_EQ(c.subtitle, "Rolling · " + k.text + " of " + km + " km") << k.laps;
  }
}

TEST_F(LapFitting, RoadTakesTheLapsGradesAndKeepsThePlansTargets) {
  const RouteDesign d = design("fit-grades");
  const auto lap = MapLap::of(d);
  const double L = lap->length();
  const auto made = plan(L, 2.5);
  const Course c = G::fitToLaps("Name", "Sub", CourseRequest{}, made, d);
  EXPECT_NEAR(c.totalLength, lengthOf(made), 1e-6);
  EXPECT_NEAR(c.estDuration, 3600, 1e-6);
  EXPECT_TRUE(c.road);
  bool sawClimb = false;
  std::size_t labelled = 0;
  for (const Segment& s : c.segments) {
    if (s.label == "Go") ++labelled;
    if (s.targetPct == 0.75) {
      EXPECT_EQ(s.kind, s.grade > 1.5 ? Kind::climb : s.grade < -1.5 ? Kind::descent : Kind::flat);
      sawClimb = sawClimb || s.kind == Kind::climb;
    }
  }
  EXPECT_TRUE(sawClimb);
  EXPECT_EQ(labelled, 1u);
  // Warm-up and cool-down keep their kinds on any grade.
  EXPECT_EQ(c.segments.front().kind, Kind::warmup);
  EXPECT_EQ(c.segments.front().grade, lap->course().segments.front().grade);
  EXPECT_EQ(c.segments.back().kind, Kind::cooldown);
}

TEST_F(LapFitting, PiecesNearTheLapsEndStartTheNextLap) {
  const RouteDesign d = design("fit-edge");
  const auto lap = MapLap::of(d);
  const double L = lap->length();
  const std::vector<Segment> made{seg(Kind::flat, L - 0.03, 0, 0.7, 100), seg(Kind::flat, 100, 0, 0.8, 10)};
  const Course c = G::fitToLaps("Name", "Sub", CourseRequest{}, made, d);
  const Segment& next = *std::find_if(c.segments.begin(), c.segments.end(),
                                      [](const Segment& s) { return s.targetPct == 0.8; });
  EXPECT_EQ(next.grade, lap->course().segments.front().grade);
  EXPECT_EQ(next.length, 100);
}

TEST_F(LapFitting, LapForksRepeatInsideTheRace) {
  const RouteDesign d = design("fit-forks", {SplitDesign{0.4, 0.6, {}, {}, {}, {}}});
  const auto lap = MapLap::of(d);
  ASSERT_EQ(lap->forks().size(), 1u);
  const double L = lap->length();
  const Course c = G::fitToLaps("Name", "Sub", CourseRequest{}, plan(L, 3), d);
  const CourseFork& own = lap->forks()[0];
  std::vector<std::int64_t> ids;
  for (const CourseFork& f : c.forks) {
    ids.push_back(f.id);
    EXPECT_DOUBLE_EQ(f.start, own.start + static_cast<double>(f.id) * L);
    EXPECT_GT(f.start, c.raceStart + 1);
    EXPECT_LT(f.start + f.mainLength, c.raceFinish - 1);
    for (const Segment& s : f.altSegments) EXPECT_DOUBLE_EQ(s.targetPct, 0.75);
  }
  EXPECT_EQ(ids, (std::vector<std::int64_t>{0, 1, 2}));
}

TEST_F(LapFitting, DegenerateLapsLeaveThePlanAsItIs) {
  RouteDesign d = design("fit-zero");
  d.legs = {Leg::flat(0, 0), Leg::flat(0, 0)};
  d.metresPerUnit = 50;
  const auto made = plan(10000, 1);
  const Course c = G::fitToLaps("Name", "Sub", CourseRequest{}, made, d);
  EXPECT_EQ(c.segments, made);
  EXPECT_EQ(c.subtitle, "Sub");
  EXPECT_FALSE(c.road);
}

TEST_F(LapFitting, TrueScaleCoursesOnlyHaveTheLapsForks) {
  const RouteDesign d = design("fit-make", {SplitDesign{0.4, 0.6, {}, {}, {}, {}}});
  for (CourseType type : {CourseType::flat, CourseType::crit, CourseType::intervals}) {
    CourseRequest req;
    req.type = type;
    req.durationMin = 60;
    const Course c = G::make(req, ftp, mass, d);
    for (const CourseFork& f : c.forks)
      EXPECT_EQ(f.altSegments.size(), MapLap::of(d)->forks()[0].altSegments.size());
    EXPECT_NE(c.subtitle.find(" of "), std::string::npos);
  }
}

TEST_F(LapFitting, FittedCoursesStopAtTwentyThousandStretches) {
  RouteDesign d = design("fit-many");
  d.legs = {};
  for (int i = 0; i < 200; ++i) d.legs.push_back(i % 2 ? Leg::flat(40, 0) : Leg::up(40, 3));
  const auto lap = MapLap::of(d);
  const Course c = G::fitToLaps("Name", "Sub", CourseRequest{}, plan(lap->length(), 300), d);
  EXPECT_EQ(c.segments.size(), 20000u);
}

}  // namespace
}  // namespace tavik
