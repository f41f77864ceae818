#include <gtest/gtest.h>

#include <cmath>

#include "TavikApp/RideHistory/CourseCount.h"

namespace tavik {
namespace {

TEST(CourseCount, FiguresFromOwnRidesAndTheNetworkTally) {
  auto none = CourseCount::of(-2, std::nullopt);
  EXPECT_EQ(none, (CourseCount{0, std::nullopt, std::nullopt}));
  EXPECT_TRUE(none.isEmpty());
  EXPECT_FALSE(none.sentence());

  struct Case {
    double riders;
    std::int64_t laps;
    std::optional<std::int64_t> wantRiders, wantLaps;
  } cases[] = {{0.49, 5, std::nullopt, std::nullopt},
               {0.5, 0, 1, std::nullopt},
               {3.5, 2, 4, 2},
               {5, 0, 5, std::nullopt},
               {std::nan(""), 3, std::nullopt, std::nullopt}};
  for (const auto& c : cases) {
    auto count = CourseCount::of(0, c.riders, c.laps);
    EXPECT_EQ(count.riders, c.wantRiders) << c.riders;
    EXPECT_EQ(count.laps, c.wantLaps) << c.riders;
  }
}

TEST(CourseCount, TheCardSentence) {
  EXPECT_EQ(CourseCount::of(3, 12, 40).sentence(),
            "You've ridden it 3 times · Ridden by 12 riders · 40 laps");
  EXPECT_EQ(CourseCount::of(0, 7, 20).sentence(), "Ridden by 7 riders · 20 laps");
  EXPECT_EQ(CourseCount::of(0, 5, 0).sentence(), "Ridden by 5 riders");
  EXPECT_EQ(CourseCount::of(2, std::nullopt).sentence(), "You've ridden it 2 times");
}

TEST(CourseCounting, WholeLapsWithAMetreOfGrace) {
  struct Case {
    double from, to, lap;
    std::int64_t laps;
  } cases[] = {{0, 2999.5, 1000, 3}, {1000.5, 3000, 1000, 2}, {1001.5, 3000, 1000, 1},
               {500, 500, 1000, 0},  {-300, 999.5, 1000, 1},  {0, 5000, 0, 0},
               {0, 1e12, 1, 100000}, {0, INFINITY, 1000, 0},  {3000, 1000, 1000, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(CourseCounting::wholeLaps(c.from, c.to, c.lap), c.laps) << c.from << " to " << c.to;
}

}  // namespace
}  // namespace tavik
