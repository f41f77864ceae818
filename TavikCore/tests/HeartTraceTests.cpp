// Heart zones, drift and recovery from a ride's traces.
#include <gtest/gtest.h>

#include "TavikCore/Racing/HeartTrace.h"

namespace tavik {
namespace {

using Samples = HeartTrace::Samples;

TEST(HeartTrace, ZonesAndZoneSeconds) {
  EXPECT_EQ(HeartTrace::zone(171, 190), 5);
  EXPECT_EQ(HeartTrace::zone(113, 190), 1);
  EXPECT_EQ(HeartTrace::zone(114, 190), 2);
  EXPECT_EQ(HeartTrace::zone(1, 0), 5);
  EXPECT_EQ(HeartTrace::zoneSeconds(Samples(3600, 140), 190), (std::array<double, 5>{0, 0, 3600, 0, 0}));
  EXPECT_EQ(HeartTrace::zoneSeconds({std::nullopt, 0, -3, 180}, 190), (std::array<double, 5>{0, 0, 0, 0, 1}));
}

TEST(HeartTrace, Drift) {
  EXPECT_FALSE(HeartTrace::drift(std::vector<std::int64_t>(1320, 200), Samples(1320, 140)));
  EXPECT_DOUBLE_EQ(*HeartTrace::drift(std::vector<std::int64_t>(1334, 200), Samples(1334, 140)), 0);
  // Readings of 40 bpm and samples of 0 W are left out.
  // 1,333 seconds keep exactly 1,200 pairs; one left out is too few.
  Samples heart(1333, 140);
  std::vector<std::int64_t> power(1333, 200);
  EXPECT_TRUE(HeartTrace::drift(power, heart));
  heart[500] = 40;
  EXPECT_FALSE(HeartTrace::drift(power, heart));
  heart[500] = 140;
  power[600] = 0;
  EXPECT_FALSE(HeartTrace::drift(power, heart));
  // More beats for the same power in the second half: positive drift.
  Samples rising(2000, 140);
  for (std::size_t i = 1100; i < 2000; ++i) rising[i] = 154;
  const auto d = HeartTrace::drift(std::vector<std::int64_t>(2000, 200), rising);
  ASSERT_TRUE(d);
  EXPECT_GT(*d, 0);
  EXPECT_TRUE(HeartTrace::isSteady(200, 216));
  EXPECT_FALSE(HeartTrace::isSteady(200, 217));
  EXPECT_FALSE(HeartTrace::isSteady(0, 0));
}

TEST(HeartTrace, Recovery) {
  std::vector<double> times;
  Samples heart;
  for (int t = 0; t <= 200; ++t) {
    times.push_back(t);
    heart.push_back(t <= 100 ? 170 : 130);
  }
  EXPECT_EQ(HeartTrace::recovery(times, heart, 100, 60), 40);
  EXPECT_FALSE(HeartTrace::recovery(times, Samples(3, 150), 100, 60));
  Samples gap = heart;
  for (int t = 91; t <= 101; ++t) gap[static_cast<std::size_t>(t)] = std::nullopt;
  EXPECT_FALSE(HeartTrace::recovery(times, gap, 100, 60));
  gap = heart;
  for (int t = 160; t < 165; ++t) gap[static_cast<std::size_t>(t)] = std::nullopt;
  EXPECT_FALSE(HeartTrace::recovery(times, gap, 100, 60));
  gap[161] = 120;
  EXPECT_EQ(HeartTrace::recovery(times, gap, 100, 60), 50);
  // The peak window is (end - 10, end + 1].
  Samples edges(201, 100);
  edges[90] = 190;
  EXPECT_EQ(HeartTrace::recovery(times, edges, 100, 60), 0);
  edges[101] = 180;
  EXPECT_EQ(HeartTrace::recovery(times, edges, 100, 60), 80);
}

}  // namespace
}  // namespace tavik
