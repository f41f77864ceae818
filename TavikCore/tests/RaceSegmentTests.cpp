#include <gtest/gtest.h>

#include "TavikCore/Courses/Course.h"
#include "TavikCore/Courses/LapBanners.h"
#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Racing/SegmentResult.h"

namespace tavik {
namespace {

using Kind = Segment::Kind;

Segment seg(Kind kind, double length, double grade = 0, double target = 0.7,
            std::optional<std::int64_t> rep = {}) {
  Segment s;
  s.kind = kind;
  s.length = length;
  s.grade = grade;
  s.targetPct = target;
  s.estDuration = length / 5;
  s.rep = rep;
  return s;
}

Course course(std::vector<Segment> segments, std::vector<CourseFork> forks = {}, CourseRequest request = {}) {
  return Course("", "", std::move(request), std::move(segments), std::move(forks), std::nullopt, UUID{});
}

TEST(RaceSegments, ClimbsFromFiveHundredMetresAreTimed) {
  struct Case {
    double length;
    std::size_t count;
  };
  for (const Case& k : {Case{499, 0}, Case{500, 1}}) {
    Course c = course({seg(Kind::flat, 500), seg(Kind::climb, k.length, 8), seg(Kind::flat, 500)});
    ASSERT_EQ(c.features.size(), 1u);
    auto segments = c.raceSegments();
    ASSERT_EQ(segments.size(), k.count) << k.length;
    if (k.count) {
      EXPECT_EQ(segments[0].kind, RaceSegment::Kind::kom);
      EXPECT_EQ(segments[0].name, "Climb");
      EXPECT_EQ(segments[0].start, 500);
      EXPECT_EQ(segments[0].id, c.features[0].id);
    }
  }
  EXPECT_TRUE(course({}).raceSegments().empty());
}

TEST(RaceSegments, SprintsAreShortHardEffortsOutsideWorkoutsAfterTheWarmup) {
  struct Case {
    const char* what;
    std::vector<Segment> segments;
    bool sprint;
  };
  const Case cases[] = {
      {"1500 m", {seg(Kind::flat, 100), seg(Kind::effort, 1500, 0, 1.2)}, true},
      {"1500.5 m", {seg(Kind::flat, 100), seg(Kind::effort, 1500.5, 0, 1.2)}, false},
      {"a rep", {seg(Kind::flat, 100), seg(Kind::effort, 300, 0, 1.2, 1)}, false},
      {"before the race", {seg(Kind::effort, 300, 0, 1.2), seg(Kind::warmup, 100)}, false},
      {"too easy", {seg(Kind::flat, 100), seg(Kind::effort, 300, 0, 0.99)}, false},
  };
  for (const Case& k : cases) {
    auto segments = course(k.segments).raceSegments();
    EXPECT_EQ(segments.size(), k.sprint ? 1u : 0u) << k.what;
    if (k.sprint) EXPECT_EQ(segments[0].name, "Sprint");
  }
}

TEST(RaceSegments, PlaceOnACourseWithoutALapRoad) {
  std::vector<Segment> stretches{seg(Kind::flat, 1000), seg(Kind::flat, 600), seg(Kind::flat, 1000)};
  CourseFork f;
  f.id = 4;
  f.start = f.baseStart = 1000;
  f.mainLength = 600;
  f.altSegments = {seg(Kind::flat, 800)};
  f.altLength = 800;
  Course c = course(stretches, {f});
  EXPECT_EQ(c.segmentPlace(1500), (Course::Place{-1, 1500}));
  Course taken = c.resolving(4, true);
  EXPECT_EQ(taken.segmentPlace(1500), (Course::Place{4, 500}));
  EXPECT_EQ(taken.segmentPlace(2000), (Course::Place{-1, 1800}));
  EXPECT_EQ(taken.segmentPlace(900), (Course::Place{-1, 900}));
}

TEST(RaceSegments, RecordKeys) {
  CourseRequest generated;
  generated.type = CourseType::hilly;
  generated.intervalStyle = IntervalStyle::sweetSpot;
  generated.durationMin = 60;
  EXPECT_EQ(course({}, {}, generated).recordKey(), "hilly|sweetSpot|60|moderate|7");

  struct Case {
    SoloMode mode;
    const char* key;
  };
  for (const Case& k : {Case{SoloMode::race, "solo|race|m|3"}, Case{SoloMode::justRide, "solo|ride|m"},
                        Case{SoloMode::workout, "solo|workout|w"}}) {
    CourseRequest r;
    r.mapID = "m";
    r.solo = SoloPlan{};
    r.solo->mode = k.mode;
    r.solo->raceLaps = 3;
    r.solo->workoutID = "w";
    EXPECT_EQ(course({}, {}, r).recordKey(), k.key);
  }
}

TEST(RaceSegments, SegmentKeysRoundTheirPlace) {
  Course plain = course({seg(Kind::flat, 100)}, {}, CourseRequest{});
  struct Case {
    double start;
    const char* tail;
  };
  for (const Case& k : {Case{12.4951, "|seg@-1|13"}, Case{12.49, "|seg@-1|12"}, Case{-2.5, "|seg@-1|-3"}}) {
    RaceSegment g{0, RaceSegment::Kind::kom, "", k.start, k.start + 600};
    EXPECT_EQ(plain.segmentRecordKey(g), plain.recordKey() + k.tail) << k.start;
  }
}

TEST(RaceSegments, SegmentKeysOnALapWrapIntoTheLap) {
  LapRoad road;
  road.length = 10000;
  road.main = RoadProfile({{10000, 0}}, true);
  Course lap("", "", CourseRequest{}, {seg(Kind::flat, 30000)}, {}, road, UUID{});
  struct Case {
    double start;
    const char* tail;
  };
  for (const Case& k : {Case{10250, "|seg@-1|250"}, Case{-30, "|seg@-1|9970"}, Case{20000, "|seg@-1|0"}}) {
    EXPECT_EQ(lap.segmentRecordKey({0, RaceSegment::Kind::sprint, "", k.start, k.start + 100}),
              lap.recordKey() + k.tail);
  }
}

TEST(SegmentResult, PersonalBestsAndStoredForm) {
  SegmentResult r{3, RaceSegment::Kind::sprint, "Line", 30, std::nullopt, std::nullopt, std::nullopt, false};
  EXPECT_TRUE(r.isPB());
  r.previousBest = 31;
  EXPECT_TRUE(r.isPB());
  r.previousBest = 30;
  EXPECT_FALSE(r.isPB());
  r.previousBest = 29;
  EXPECT_FALSE(r.isPB());

  r.leaderName = "Ada";
  r.leaderTime = 28.5;
  EXPECT_EQ(SegmentResult::fromJSON(JSONValue::parse(r.toJSON().canonicalText())), r);
  SegmentResult bare{1, RaceSegment::Kind::kom, "Col", 300, std::nullopt, std::nullopt, std::nullopt, true};
  EXPECT_FALSE(bare.toJSON().asObject()->contains("leaderName"));
  EXPECT_EQ(SegmentResult::fromJSON(bare.toJSON()), bare);
  for (const char* text : {R"({"id":1,"kind":"kom","name":"x","time":1})",
                           R"({"id":1,"kind":"climb","name":"x","time":1,"wonOverall":false})",
                           R"({"id":1,"kind":"kom","name":"x","time":"1","wonOverall":false})"}) {
    EXPECT_THROW(SegmentResult::fromJSON(JSONValue::parse(text)), MapDecodeError) << text;
  }
}

TEST(LapBanners, StepsAcrossTheLapLinePassBannersOnBothSides) {
  RouteDesign d;
  d.id = "banners";
  d.points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  d.legs = {Leg::sprint(50, "Early"), Leg::flat(850, 0), Leg::sprint(50, "Late"), Leg::flat(50, 0)};
  auto lap = MapLap::of(d);
  ASSERT_EQ(lap->segments().size(), 2u);
  ASSERT_EQ(lap->segments()[0].end, 50);
  ASSERT_EQ(lap->segments()[1].end, 950);

  auto crossed = LapBanners::crossed(*lap, 900, 100, true, true, 5);
  ASSERT_EQ(crossed.size(), 2u);
  EXPECT_EQ(crossed[0].segment.name, "Early");
  EXPECT_EQ(crossed[0].lap, 5);
  EXPECT_EQ(crossed[1].segment.name, "Late");
  EXPECT_EQ(crossed[1].lap, 4);
  EXPECT_TRUE(LapBanners::crossed(*lap, 900, 100, true, false, 5).empty());

  auto plain = LapBanners::crossed(*lap, 40, 60, false, true, 2);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].lap, 2);
  EXPECT_TRUE(LapBanners::crossed(*lap, 50, 60, false, true, 2).empty());
}

}  // namespace
}  // namespace tavik
