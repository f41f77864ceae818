#include "TavikCore/Ride/SeededRNG.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace tavik {
namespace {

TEST(SeededRNG, IsSplitMix64StartedOneStepOn) {
  // A seed of minus the increment starts SplitMix64 from state 0.
  SeededRNG rng(0 - SeededRNG::golden);
  EXPECT_EQ(rng.next(), 0xE220A8397B1DCDAFULL);
  EXPECT_EQ(rng.next(), 0x6E789E6AA1B965F4ULL);
  EXPECT_EQ(rng.next(), 0x06C45D188009454FULL);
  SeededRNG seven(7);
  EXPECT_EQ(seven.next(), 0x044C3CD7F43C661CULL);
}

TEST(SeededRNG, CopiesContinueAlike) {
  SeededRNG a(99), b(99);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.next(), b.next());
  SeededRNG copy = a;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(copy.next(), a.next());
}

TEST(SeededRNG, BoundedDrawsAreReproducible) {
  SeededRNG rng(7);
  std::vector<std::uint64_t> draws;
  for (int i = 0; i < 8; ++i) draws.push_back(rng.below(10));
  EXPECT_EQ(draws, (std::vector<std::uint64_t>{0, 9, 5, 4, 2, 4, 3, 1}));
}

TEST(SeededRNG, FloatDrawsAreReproducibleAndHalfOpen) {
  SeededRNG rng(42);
  EXPECT_EQ(rng.uniform(-2.0, 5.0), 1.4753922835268178);
  EXPECT_EQ(rng.uniform(-2.0, 5.0), 2.0258033376693234);
  SeededRNG narrow(42);
  EXPECT_EQ(narrow.uniform(-2.0f, 5.0f), 0x1.a12e28p-1f);
  EXPECT_EQ(narrow.uniform(-2.0f, 5.0f), -0x1.92a4c2p+0f);
  SeededRNG tight(1);
  double below = std::nextafter(1.0, 0.0);
  for (int i = 0; i < 2000; ++i) EXPECT_LT(tight.uniform(below, 1.0), 1.0);
  for (int i = 0; i < 2000; ++i) EXPECT_LT(tight.uniform(0.0f, 1e-30f), 1e-30f);
}

TEST(SeededRNG, RangesStayInsideTheirBounds) {
  SeededRNG rng(3);
  for (int i = 0; i < 1000; ++i) {
    auto v = rng.inRange(-5, 5);
    EXPECT_GE(v, -5);
    EXPECT_LT(v, 5);
    auto w = rng.inClosedRange(-1, 1);
    EXPECT_GE(w, -1);
    EXPECT_LE(w, 1);
    double d = rng.uniformClosed(2.0, 3.0);
    EXPECT_GE(d, 2.0);
    EXPECT_LE(d, 3.0);
    EXPECT_LT(rng.below32(7), 7u);
  }
  // The whole range of 64-bit integers is one raw word.
  SeededRNG a(5), b(5);
  EXPECT_EQ(static_cast<std::uint64_t>(a.inClosedRange(INT64_MIN, INT64_MAX)),
            b.next() + static_cast<std::uint64_t>(INT64_MIN));
}

TEST(SeededRNG, EmptyOrUnboundedRangesAreRefused) {
  SeededRNG rng(1);
  EXPECT_THROW(rng.below(0), SeededRNG::BadRange);
  EXPECT_THROW(rng.below32(0), SeededRNG::BadRange);
  EXPECT_THROW(rng.inRange(3, 3), SeededRNG::BadRange);
  EXPECT_THROW(rng.inClosedRange(4, 3), SeededRNG::BadRange);
  EXPECT_THROW(rng.uniform(1.0, 1.0), SeededRNG::BadRange);
  EXPECT_THROW(rng.uniform(-1e308, 1e308), SeededRNG::BadRange);
  EXPECT_THROW(rng.uniformClosed(0.0, std::numeric_limits<double>::infinity()), SeededRNG::BadRange);
}

}  // namespace
}  // namespace tavik
