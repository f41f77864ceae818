#include "TavikCore/Courses/Course.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TavikCore/Courses/CourseGenerator.h"

namespace tavik {
namespace {

using Kind = Segment::Kind;

Segment seg(Kind kind, double length, double grade = 0, double est = 10,
            std::optional<std::string> label = {}, std::optional<std::int64_t> rep = {}) {
  Segment s;
  s.kind = kind;
  s.length = length;
  s.grade = grade;
  s.targetPct = 0.7;
  s.estDuration = est;
  s.label = std::move(label);
  s.rep = rep;
  return s;
}

Course course(std::vector<Segment> segments, std::vector<CourseFork> forks = {},
              std::optional<LapRoad> road = {}, CourseRequest request = {}) {
  return Course("Test", "", std::move(request), std::move(segments), std::move(forks), std::move(road),
                UUID{});
}

CourseFork fork(std::int64_t id, double start, double mainLength, std::vector<Segment> alt) {
  CourseFork f;
  f.id = id;
  f.start = start;
  f.baseStart = start;
  f.mainLength = mainLength;
  for (const auto& s : alt) f.altLength += s.length;
  f.altSegments = std::move(alt);
  return f;
}

TEST(Course, EmptyCourseAnswersZeroEverywhere) {
  Course c = course({});
  EXPECT_EQ(c.totalLength, 0);
  EXPECT_EQ(c.elevations, std::vector<double>{40});
  EXPECT_EQ(c.ascent, 0);
  EXPECT_TRUE(c.features.empty());
  EXPECT_EQ(c.raceStart, 0);
  EXPECT_EQ(c.raceFinish, 0);
  for (double x : {0.0, 5.0, 1e6}) EXPECT_EQ(c.remainingTime(x), 0);
  EXPECT_EQ(c.lapStarts, std::vector<double>{0});
  EXPECT_TRUE(c.lapForks.empty());
  ASSERT_TRUE(c.ownProfile.has_value());
  EXPECT_EQ(c.elevation(100), 40);
}

TEST(Course, SamplesEveryFiveMetresEndAtTheTotal) {
  Course c = course({seg(Kind::flat, 12)});
  EXPECT_EQ(c.elevations.size(), 4u);
  EXPECT_EQ(c.starts, std::vector<double>{0});
  EXPECT_EQ(c.minElevation(), 40);
  EXPECT_EQ(c.maxElevation(), 40);
}

TEST(Course, RaceStartsAfterTheLastWarmupAndFinishesAtTheFirstCooldown) {
  Course c =
      course({seg(Kind::warmup, 100), seg(Kind::flat, 50), seg(Kind::warmup, 30), seg(Kind::climb, 20)});
  EXPECT_EQ(c.raceStart, 180);
  EXPECT_EQ(c.raceFinish, 200);
  Course d = course({seg(Kind::flat, 100), seg(Kind::cooldown, 50), seg(Kind::cooldown, 30)});
  EXPECT_EQ(d.raceStart, 0);
  EXPECT_EQ(d.raceFinish, 100);
}

TEST(Course, ClimbsAreKeptFromTwoHundredFiftyMetresAndTheirIdsCountDroppedOnes) {
  Course c =
      course({seg(Kind::flat, 500), seg(Kind::climb, 249, 8), seg(Kind::flat, 500), seg(Kind::climb, 250, 8),
              seg(Kind::flat, 500), seg(Kind::climb, 600, 1), seg(Kind::flat, 500)});
  ASSERT_EQ(c.features.size(), 1u);
  EXPECT_EQ(c.features[0].id, 1);
  EXPECT_EQ(c.features[0].start, 1249);
  EXPECT_EQ(c.features[0].length(), 250);
  EXPECT_GE(c.features[0].avgGrade, 2.5);
  EXPECT_EQ(c.climbCount(), 1);
  EXPECT_EQ(c.effortCount(), 0);
}

TEST(Course, EffortRunsSplitByRepetition) {
  struct Case {
    std::optional<std::int64_t> first, second;
    std::size_t features;
  };
  for (const Case& k : {Case{1, 2, 2}, Case{{}, {}, 1}, Case{1, {}, 2}, Case{3, 3, 1}}) {
    Course c =
        course({seg(Kind::effort, 100, 0, 10, "A", k.first), seg(Kind::effort, 100, 0, 10, "B", k.second)});
    ASSERT_EQ(c.features.size(), k.features);
    EXPECT_EQ(c.features[0].name, "A");
    EXPECT_EQ(c.features[0].rep, k.first);
    if (k.features == 1) EXPECT_EQ(c.features[0].estDuration, 20);
  }
}

TEST(Course, ClimbTakesTheFirstLabelAmongItsStretches) {
  Course unnamed = course({seg(Kind::climb, 300, 6), seg(Kind::climb, 300, 6)});
  ASSERT_EQ(unnamed.features.size(), 1u);
  EXPECT_FALSE(unnamed.features[0].name);
  Course second = course({seg(Kind::climb, 300, 6), seg(Kind::climb, 300, 6, 10, "Col")});
  EXPECT_EQ(second.features.at(0).name, "Col");
}

TEST(Course, SegmentLookupClampsAtBothEnds) {
  Course c = course({seg(Kind::flat, 100), seg(Kind::climb, 100, 3), seg(Kind::flat, 100)});
  struct Case {
    double x;
    std::size_t index;
  };
  for (const Case& k : {Case{-5, 0}, Case{0, 0}, Case{99.9, 0}, Case{100, 1}, Case{250, 2}, Case{300, 2},
                        Case{1e9, 2}, Case{std::numeric_limits<double>::quiet_NaN(), 0},
                        Case{std::numeric_limits<double>::infinity(), 2}}) {
    EXPECT_EQ(c.segmentIndex(k.x), k.index) << k.x;
  }
}

TEST(Course, NonFiniteQueryDistancesHaveDefinedAnswers) {
  LapRoad road;
  road.length = 1000;
  road.main = RoadProfile({{500, 2}, {500, -2}}, true);
  Course lap = course({seg(Kind::flat, 1000)}, {}, road);
  Course plain = course({seg(Kind::climb, 1000, 3)});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const Course* c : {&lap, &plain}) {
    for (double x : {nan, inf, -inf}) {
      EXPECT_TRUE(std::isfinite(c->elevation(x))) << x;
      EXPECT_TRUE(std::isfinite(c->grade(x))) << x;
      EXPECT_TRUE(std::isfinite(c->targetPct(x))) << x;
      EXPECT_GE(c->remainingTime(x), 0) << x;
    }
    EXPECT_EQ(c->remainingTime(nan), 0);
    EXPECT_FALSE(c->feature(nan));
    EXPECT_FALSE(c->nextFork(nan));
  }
}

TEST(Course, StretchesOfNoUsableLengthCountAsZero) {
  Course c = course({seg(Kind::flat, 100), seg(Kind::flat, std::numeric_limits<double>::quiet_NaN()),
                     seg(Kind::flat, -50), seg(Kind::flat, std::numeric_limits<double>::infinity())});
  EXPECT_EQ(c.totalLength, 100);
  EXPECT_EQ(c.starts, (std::vector<double>{0, 100, 100, 100}));
  EXPECT_EQ(c.elevations.size(), 21u);
  EXPECT_NO_THROW(c.toJSON());
}

TEST(Course, NextForkIsOfferedUntilOneMetrePastItsStart) {
  Course c =
      course({seg(Kind::flat, 1000), seg(Kind::flat, 1000)}, {fork(0, 1000, 1000, {seg(Kind::flat, 900)})});
  EXPECT_TRUE(c.nextFork(1000.9));
  EXPECT_FALSE(c.nextFork(1001.1));
  Course decided = c.resolving(0, false);
  EXPECT_EQ(decided.forks[0].tookAlt, false);
  EXPECT_FALSE(decided.nextFork(0));
  EXPECT_EQ(decided.id, c.id);
}

TEST(Course, ResolvingLaysTheAlternativeInOnlyAtStretchBoundaries) {
  const std::vector<Segment> stretches{seg(Kind::flat, 1000), seg(Kind::flat, 1000), seg(Kind::flat, 1000)};
  struct Case {
    double offset;
    bool laidIn;
  };
  for (const Case& k : {Case{0.4, true}, Case{0.6, false}}) {
    CourseFork f =
        fork(0, 1000 + k.offset, 1000 - k.offset, {seg(Kind::climb, 700, 4), seg(Kind::descent, 600, -4)});
    Course c = course(stretches, {f});
    Course taken = c.resolving(0, true);
    EXPECT_EQ(taken.forks[0].tookAlt, k.laidIn) << k.offset;
    EXPECT_EQ(taken.segments.size(), k.laidIn ? 4u : 3u) << k.offset;
    EXPECT_EQ(taken.totalLength, k.laidIn ? 3300 : 3000) << k.offset;
    // A decided fork, or one the course does not have, leaves the course as it is.
    EXPECT_EQ(taken.resolving(0, false).forks[0].tookAlt, k.laidIn);
    EXPECT_EQ(c.resolving(9, true).forks[0].tookAlt, std::nullopt);
  }
}

class MapLapCourse : public ::testing::Test {
 protected:
  static constexpr double L = 3000;
  LapRoad road() const {
    LapRoad r;
    r.length = L;
    r.main = RoadProfile({{1000, 0}, {1000, 2}, {1000, -2}}, true);
    r.branches[0] = RoadProfile({{1300, 0}}, false);
    r.forkCount = 1;
    return r;
  }
  std::vector<Segment> laps(int count) const {
    std::vector<Segment> out;
    for (int i = 0; i < count; ++i) {
      out.push_back(seg(Kind::flat, 1000));
      out.push_back(seg(Kind::climb, 1000, 2));
      out.push_back(seg(Kind::descent, 1000, -2));
    }
    return out;
  }
};

TEST_F(MapLapCourse, LapTableListsOneLapPastTheEnd) {
  Course c = course(laps(3), {}, road());
  EXPECT_EQ(c.lapStarts, (std::vector<double>{0, L, 2 * L, 3 * L, 4 * L, 5 * L}));
  EXPECT_EQ(c.lapForks.size(), 5u);
  EXPECT_EQ(c.place(2.5 * L), (Course::Place{-1, 0.5 * L}));
  EXPECT_FALSE(c.ownProfile);
}

TEST_F(MapLapCourse, TakingALongerAlternativeShiftsWhatFollows) {
  std::vector<CourseFork> forks{fork(0, 1000, 1000, {seg(Kind::flat, 1300)}),
                                fork(1, 1000 + L, 1000, {seg(Kind::flat, 1300)})};
  Course c = course(laps(2), forks, road());
  Course taken = c.resolving(0, true);
  EXPECT_EQ(taken.forks[1].start, 1000 + L + 300);
  EXPECT_EQ(taken.forks[1].baseStart, 1000 + L);
  EXPECT_EQ(taken.lapStarts[1], L + 300);
  EXPECT_EQ(taken.place(1500), (Course::Place{0, 500}));
  EXPECT_EQ(taken.place(2400), (Course::Place{-1, 2100}));
  EXPECT_EQ(taken.place(L + 300 + 10), (Course::Place{-1, 10}));
  // The alternative's heights come from its branch profile.
  EXPECT_DOUBLE_EQ(taken.elevation(1500), road().branches.at(0).elevation(500) + 40);
  EXPECT_EQ(taken.segmentPlace(1500), taken.place(1500));
}

TEST(Course, RemainingTimeCountsShortStretchesInMetres) {
  Course c = course({seg(Kind::flat, 0.5, 0, 8), seg(Kind::flat, 100, 0, 20)});
  EXPECT_DOUBLE_EQ(c.remainingTime(0.25), 8 * 0.75 + 20);
  EXPECT_DOUBLE_EQ(c.remainingTime(50.5), 10);
  EXPECT_EQ(c.remainingTime(100.5), 0);
}

TEST(Course, SoloPlansReplaceTargetsExceptInWorkoutsAndEfforts) {
  std::vector<Segment> stretches{seg(Kind::climb, 1000, 4), seg(Kind::effort, 200, 0)};
  stretches[1].targetPct = 1.4;
  struct Case {
    std::optional<SoloMode> mode;
    double climbTarget;
  };
  const double grade = course(stretches).grade(300);
  for (const Case& k :
       {Case{std::nullopt, 0.7}, Case{SoloMode::workout, 0.7},
        Case{SoloMode::race, CourseGenerator::roadPct(grade, Kind::climb, SoloMode::race)},
        Case{SoloMode::justRide, CourseGenerator::roadPct(grade, Kind::climb, SoloMode::justRide)}}) {
    CourseRequest r;
    if (k.mode) {
      r.solo = SoloPlan{};
      r.solo->mode = *k.mode;
    }
    Course c = course(stretches, {}, {}, r);
    EXPECT_DOUBLE_EQ(c.targetPct(300), k.climbTarget);
    EXPECT_EQ(c.targetPct(1100), 1.4);
  }
}

TEST(Course, EstimatedTrainingStressOfAnHourAtThreshold) {
  Segment s = seg(Kind::flat, 30000, 0, 3600);
  s.targetPct = 1.0;
  EXPECT_NEAR(course({s}).estimatedTSS(), 100, 1e-9);
  EXPECT_NEAR(course({}).estimatedTSS(), 0, 1e-12);
}

TEST(Course, WrittenAndReadBackKeepsEveryField) {
  LapRoad r;
  r.length = 2000;
  r.main = RoadProfile({{1000, 3}, {1000, -3}}, true);
  r.branches[0] = RoadProfile({{900, 0}}, false);
  r.forkCount = 1;
  Segment labelled = seg(Kind::effort, 1000, 3, 100, "Kicker", 2);
  labelled.repCount = 4;
  CourseFork f = fork(0, 1000, 1000, {seg(Kind::flat, 900)});
  f.tookAlt = false;
  Course c("Name", "Sub", CourseRequest{}, {seg(Kind::flat, 1000), labelled}, {f}, r, UUID::random());
  Course back = Course::fromJSON(JSONValue::parse(c.toJSON().canonicalText()));
  EXPECT_EQ(back.toJSON(), c.toJSON());
  EXPECT_EQ(back.id, c.id);
  EXPECT_EQ(back.segments, c.segments);
  EXPECT_EQ(back.forks, c.forks);
  EXPECT_EQ(back.road, c.road);
  EXPECT_EQ(back.lapForks, c.lapForks);
  EXPECT_EQ(back.id.uuidString().size(), 36u);
}

// Documents whose tables disagree would send queries out of bounds.
TEST(Course, ReadingRefusesTablesThatDisagree) {
  LapRoad r;
  r.length = 1000;
  r.main = RoadProfile({{1000, 0}}, true);
  r.forkCount = 1;
  Course lap =
      course({seg(Kind::flat, 1000), seg(Kind::flat, 1000)}, {fork(0, 500, 200, {seg(Kind::flat, 300)})}, r);
  const JSONValue good = lap.toJSON();
  auto edited = [&](const char* key, JSONValue value) {
    JSONObject o = *good.asObject();
    o.set(key, std::move(value));
    return JSONValue::object(std::move(o));
  };
  const JSONValue bad[] = {
      edited("starts", JSONValue::parse("[0]")),
      edited("lapStarts", JSONValue::parse("[0]")),
      edited("lapForks", JSONValue::parse("[[0],[7],[]]")),
      edited("lapForks", JSONValue::parse("[[-1],[],[]]")),
      edited("road",
             JSONValue::parse(R"({"length":1000,"main":{"length":1000,"isLoop":true,"heights":[],"rise":0},
                                          "branches":{},"forkCount":1})")),
      edited("id", JSONValue::string("not-a-uuid")),
      edited("segments",
             JSONValue::parse(R"([{"kind":"sideways","length":1,"grade":0,"targetPct":1,"estDuration":1}])")),
  };
  EXPECT_NO_THROW(Course::fromJSON(good));
  for (const JSONValue& doc : bad) EXPECT_THROW(Course::fromJSON(doc), MapDecodeError) << doc.canonicalText();
  EXPECT_THROW(Course::fromJSON(edited("starts", JSONValue::parse("[0]"))), Course::InconsistentTables);

  JSONObject plain = *course({seg(Kind::flat, 10)}).toJSON().asObject();
  plain.set("lapForks", JSONValue::parse("[[]]"));
  EXPECT_THROW(Course::fromJSON(JSONValue::object(plain)), Course::InconsistentTables);
}

TEST(Course, RecordsReadUnknownKeysAndFailOnMissingOnes) {
  Segment s = Segment::fromJSON(JSONValue::parse(
      R"({"kind":"climb","length":5,"grade":1,"targetPct":1,"estDuration":2,"extra":true})"));
  EXPECT_EQ(s.kind, Kind::climb);
  EXPECT_FALSE(s.label);
  EXPECT_THROW(Segment::fromJSON(JSONValue::parse(R"({"kind":"climb","length":5,"grade":1,"targetPct":1})")),
               MapDecodeError);
  CourseFeature f;
  f.name = "Hill";
  f.rep = 2;
  EXPECT_EQ(CourseFeature::fromJSON(f.toJSON()), f);
  EXPECT_FALSE(f.toJSON().asObject()->contains("repCount"));
}

}  // namespace
}  // namespace tavik
