#include <gtest/gtest.h>

#include <algorithm>

#include "TavikCore/Courses/CourseGenerator.h"

namespace tavik {
namespace {

using Kind = Segment::Kind;
using G = CourseGenerator;

std::vector<const G::Block*> ofKind(const G::Blocks& blocks, Kind kind) {
  std::vector<const G::Block*> out;
  for (const auto& b : blocks)
    if (b.kind == kind) out.push_back(&b);
  return out;
}

double totalTime(const G::Blocks& blocks) {
  double sum = 0;
  for (const auto& b : blocks) sum += b.duration;
  return sum;
}

TEST(CourseIntervals, SweetSpotHourIsThreeRepsWithFillerEitherSide) {
  const auto plan = G::intervals(IntervalStyle::sweetSpot, 2820, 1.0);
  EXPECT_EQ(plan.subtitle, "3 × 10 min @ 90%");
  ASSERT_EQ(plan.blocks.size(), 7u);
  EXPECT_EQ(plan.blocks.front(),
            (G::Block{Kind::flat, 270, 0.5, 0.68, "Settle in", std::nullopt, std::nullopt}));
  EXPECT_EQ(plan.blocks.back(),
            (G::Block{Kind::flat, 270, 0.3, 0.66, "Endurance", std::nullopt, std::nullopt}));
  const G::Block rep2{Kind::effort, 600, G::gradeForPct(0.9), 0.9, "Rep 2", 2, 3};
  EXPECT_EQ(plan.blocks[3], rep2);
  EXPECT_EQ(plan.blocks[2],
            (G::Block{Kind::recovery, 240, -1.5, 0.55, "Recover", std::nullopt, std::nullopt}));
  EXPECT_DOUBLE_EQ(totalTime(plan.blocks), 2820);
}

TEST(CourseIntervals, OneRepThatDoesNotFitIsShortenedButKeepsItsWording) {
  const auto plan = G::intervals(IntervalStyle::sweetSpot, 420, 1.0);
  EXPECT_EQ(plan.subtitle, "1 × 10 min @ 90%");
  ASSERT_EQ(plan.blocks.size(), 1u);
  EXPECT_DOUBLE_EQ(plan.blocks[0].duration, 420);
  EXPECT_EQ(plan.blocks[0].pct, 0.9);
  // Never below 30 % of the rep, even when that overruns the body.
  EXPECT_DOUBLE_EQ(G::intervals(IntervalStyle::tempo, 100, 1.0).blocks[0].duration, 270);
}

TEST(CourseIntervals, ThresholdRepsGrowAtFiftyMinutes) {
  EXPECT_EQ(G::intervals(IntervalStyle::threshold, 2999, 1.0).subtitle, "4 × 8 min @ 100%");
  const auto longer = G::intervals(IntervalStyle::threshold, 3000, 1.0);
  EXPECT_EQ(longer.subtitle, "3 × 12 min @ 100%");
  EXPECT_EQ(ofKind(longer.blocks, Kind::effort).front()->duration, 720);
}

TEST(CourseIntervals, RepCountsStopAtEachStylesCap) {
  struct Case {
    IntervalStyle style;
    std::int64_t cap;
    std::size_t stepsPerRep;
  };
  for (const Case& k : {Case{IntervalStyle::sweetSpot, 20, 1}, Case{IntervalStyle::threshold, 20, 1},
                        Case{IntervalStyle::vo2, 8, 1}, Case{IntervalStyle::overUnders, 5, 6},
                        Case{IntervalStyle::sprints, 12, 1}, Case{IntervalStyle::tempo, 6, 1}}) {
    const auto plan = G::intervals(k.style, 86400, 1.0);
    const auto efforts = ofKind(plan.blocks, Kind::effort);
    ASSERT_EQ(efforts.size(), static_cast<std::size_t>(k.cap) * k.stepsPerRep) << static_cast<int>(k.style);
    EXPECT_EQ(efforts.back()->rep, k.cap);
    EXPECT_EQ(efforts.back()->repCount, k.cap);
    EXPECT_EQ(ofKind(plan.blocks, Kind::recovery).size(), static_cast<std::size_t>(k.cap - 1));
  }
}

TEST(CourseIntervals, PyramidTakesTheLargestThatFits) {
  const auto full = G::intervals(IntervalStyle::pyramid, 1650, 1.0);
  EXPECT_EQ(full.subtitle, "1-2-3-4-3-2-1 min @ 108%");
  EXPECT_TRUE(ofKind(full.blocks, Kind::flat).empty());
  EXPECT_EQ(ofKind(full.blocks, Kind::effort).size(), 7u);
  EXPECT_DOUBLE_EQ(totalTime(full.blocks), 1650);
  std::vector<double> rests;
  for (const auto* b : ofKind(full.blocks, Kind::recovery)) rests.push_back(b->duration);
  EXPECT_EQ(rests, (std::vector<double>{60, 90, 135, 180, 135, 90}));

  EXPECT_EQ(G::intervals(IntervalStyle::pyramid, 1649, 1.0).subtitle, "1-2-3-2-1 min @ 108%");
  EXPECT_EQ(G::intervals(IntervalStyle::pyramid, 390, 1.0).subtitle, "1-2-1 min @ 108%");
  EXPECT_EQ(G::intervals(IntervalStyle::pyramid, 389, 1.0).subtitle, "1 min @ 108%");
  // The single minute is taken whenever it is reached.
  const auto tiny = G::intervals(IntervalStyle::pyramid, 30, 1.0);
  EXPECT_EQ(tiny.subtitle, "1 min @ 108%");
  ASSERT_EQ(tiny.blocks.size(), 1u);
  EXPECT_EQ(tiny.blocks[0].duration, 60);
}

TEST(CourseIntervals, MicroBurstsComeInSetsOfTen) {
  const auto plan = G::intervals(IntervalStyle::microBursts, 2000, 1.0);
  EXPECT_EQ(plan.subtitle, "2 × 10 × 40/20 s @ 120%");
  const auto efforts = ofKind(plan.blocks, Kind::effort);
  const auto rests = ofKind(plan.blocks, Kind::recovery);
  ASSERT_EQ(efforts.size(), 20u);
  ASSERT_EQ(rests.size(), 19u);
  for (std::size_t i = 0; i < rests.size(); ++i) EXPECT_EQ(rests[i]->duration, i == 9 ? 300 : 20) << i;
  EXPECT_TRUE(std::all_of(efforts.begin(), efforts.end(), [](auto* b) { return b->duration == 40; }));
  EXPECT_EQ(efforts.back()->repCount, 20);
}

TEST(CourseIntervals, ScaleMovesEffortsOnlyAndIsNotCapped) {
  const auto hard = G::intervals(IntervalStyle::sprints, 1200, 1.04);
  const auto* sprint = ofKind(hard.blocks, Kind::effort).front();
  EXPECT_DOUBLE_EQ(sprint->pct, 1.4 * 1.04);
  EXPECT_DOUBLE_EQ(sprint->grade, G::gradeForPct(1.456));
  EXPECT_EQ(ofKind(hard.blocks, Kind::recovery).front()->pct, 0.55);
  EXPECT_EQ(ofKind(G::intervals(IntervalStyle::sprints, 1200, 1.1).blocks, Kind::effort).front()->grade, 11);
  EXPECT_EQ(ofKind(G::intervals(IntervalStyle::vo2, 1200, 1.0).blocks, Kind::effort).front()->pct, 1.15);
}

TEST(CourseIntervals, EveryStyleFillsItsBodyExactlyWhenItFits) {
  for (int s = 0; s < 8; ++s) {
    for (double main : {420.0, 1000.0, 2820.0, 7000.0}) {
      const auto plan = G::intervals(static_cast<IntervalStyle>(s), main, 1.0);
      EXPECT_FALSE(plan.subtitle.empty());
      const double busy = totalTime(plan.blocks);
      // Filler of 5 s or less a side is left out; a squeezed rep may overrun.
      if (!ofKind(plan.blocks, Kind::flat).empty()) {
        EXPECT_NEAR(busy, main, 1e-9) << s << " " << main;
      }
    }
  }
}

}  // namespace
}  // namespace tavik
