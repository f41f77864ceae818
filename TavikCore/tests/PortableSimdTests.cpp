#include "TavikCore/Ride/PortableSimd.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tavik {
namespace {

using PS = PortableSimd;
constexpr float inf = std::numeric_limits<float>::infinity();

std::uint32_t bitsOf(float f) {
  return std::bit_cast<std::uint32_t>(f);
}
std::uint64_t bitsOf(double d) {
  return std::bit_cast<std::uint64_t>(d);
}

TEST(PortableSimd, RsqrtEstimateFollowsFrsqrte) {
  EXPECT_EQ(PS::rsqrtEstimate(1), 0.998046875f);
  EXPECT_EQ(bitsOf(PS::rsqrtEstimate(1)), (126u << 23) | 0x7F8000u);
  EXPECT_EQ(PS::rsqrtEstimate(4), 0.4990234375f);
  EXPECT_EQ(PS::rsqrtEstimate(0.0f), inf);
  EXPECT_EQ(PS::rsqrtEstimate(-0.0f), -inf);
  EXPECT_EQ(bitsOf(PS::rsqrtEstimate(-1)), 0x7FC00000u);
  EXPECT_EQ(bitsOf(PS::rsqrtEstimate(inf)), 0u);
  // A signalling NaN comes back quiet, payload kept.
  EXPECT_EQ(bitsOf(PS::rsqrtEstimate(std::bit_cast<float>(0x7F800001u))), 0x7FC00001u);
  // The smallest subnormal, 2^-149: its estimate is about 2^74.5.
  float tiny = PS::rsqrtEstimate(std::numeric_limits<float>::denorm_min());
  EXPECT_NEAR(std::log2(tiny), 74.5, 0.01);
}

TEST(PortableSimd, RsqrtStepFollowsFrsqrts) {
  EXPECT_EQ(PS::rsqrtStep(inf, 0), 1.5f);
  EXPECT_EQ(PS::rsqrtStep(-0.0f, inf), 1.5f);
  EXPECT_EQ(PS::rsqrtStep(1, 1), 1.0f);
  EXPECT_EQ(PS::rsqrtStep(inf, 2), -inf);
  EXPECT_EQ(PS::rsqrtStep(-inf, 2), inf);
  EXPECT_EQ(bitsOf(PS::rsqrtStep(3, 1)), 0u);  // an exact zero is +0
  float qnan = std::bit_cast<float>(0x7FC00005u);
  EXPECT_EQ(bitsOf(PS::rsqrtStep(qnan, 1)), 0xFFC00005u);  // -a
  EXPECT_EQ(bitsOf(PS::rsqrtStep(1, qnan)), 0x7FC00005u);
  EXPECT_EQ(bitsOf(PS::rsqrtStep(qnan, std::bit_cast<float>(0x7F800002u))), 0x7FC00002u);
}

TEST(PortableSimd, RsqrtIsTwoNewtonStepsOnTheEstimate) {
  EXPECT_EQ(PS::rsqrt(4), 0.5f);
  EXPECT_EQ(PS::rsqrt(25), 0.2f);
}

TEST(PortableSimd, MinAndMaxNumber) {
  EXPECT_TRUE(std::signbit(PS::minNumber(-0.0, 0.0)));
  EXPECT_TRUE(std::signbit(PS::minNumber(0.0, -0.0)));
  EXPECT_FALSE(std::signbit(PS::maxNumber(-0.0, 0.0)));
  EXPECT_FALSE(std::signbit(PS::maxNumber(0.0, -0.0)));
  double qnan = std::nan("");
  EXPECT_EQ(PS::minNumber(qnan, 3.0), 3.0);
  EXPECT_EQ(PS::maxNumber(3.0, qnan), 3.0);
  float snan = std::bit_cast<float>(0x7F800001u);
  EXPECT_EQ(bitsOf(PS::minNumber(snan, 1.0f)), 0x7FC00000u);
  EXPECT_EQ(bitsOf(PS::maxNumber(2.0, std::bit_cast<double>(0x7FF0000000000001ull))), 0x7FF8000000000000ull);
  EXPECT_EQ(PS::min(SIMD2<double>{1, 5}, SIMD2<double>{2, 4}), (SIMD2<double>{1, 4}));
  EXPECT_EQ(PS::max(SIMD3<float>{1, 5, -1}, SIMD3<float>{2, 4, -2}), (SIMD3<float>{2, 5, -1}));
}

TEST(PortableSimd, ReductionsTreatNaNByWidthAndScalar) {
  float fnan = std::nanf("");
  double dnan = std::nan("");
  EXPECT_TRUE(std::isnan(PS::reduceMin(SIMD2<double>{dnan, 3})));
  EXPECT_EQ(PS::reduceMin(SIMD2<float>{fnan, 3}), 3.0f);
  EXPECT_EQ(PS::reduceMax(SIMD2<float>{3, fnan}), 3.0f);
  EXPECT_EQ(PS::reduceMin(SIMD3<double>{4, dnan, 2}), 2.0);
  EXPECT_EQ(PS::reduceMax(SIMD3<double>{4, 9, 2}), 9.0);
}

TEST(PortableSimd, CrossDotMixAndLengths) {
  EXPECT_EQ(PS::cross(SIMD2<double>{1, 0}, SIMD2<double>{0, 1}), (SIMD3<double>{0, 0, 1}));
  EXPECT_EQ(PS::cross(SIMD3<double>{1, 0, 0}, SIMD3<double>{0, 1, 0}), (SIMD3<double>{0, 0, 1}));
  EXPECT_EQ(PS::cross(SIMD3<float>{0, 1, 0}, SIMD3<float>{1, 0, 0}), (SIMD3<float>{0, 0, -1}));
  EXPECT_EQ(PS::dot(SIMD3<double>{1, 2, 3}, SIMD3<double>{4, 5, 6}), 32);
  EXPECT_EQ(PS::length(SIMD2<double>{3, 4}), 5);
  EXPECT_EQ(PS::distance(SIMD3<double>{1, 1, 1}, SIMD3<double>{1, 4, 5}), 5);
  EXPECT_EQ(PS::distanceSquared(SIMD2<float>{0, 0}, SIMD2<float>{3, 4}), 25);
  EXPECT_EQ(PS::mix(SIMD2<double>{0, 10}, SIMD2<double>{10, 20}, SIMD2<double>{0.5, 0.25}),
            (SIMD2<double>{5, 12.5}));
  EXPECT_EQ(PS::abs(SIMD3<double>{-1, 2, -0.0}), (SIMD3<double>{1, 2, 0}));
}

TEST(PortableSimd, CrossRoundsOnceInTheFusedForm) {
  // 1+2^-27 squared needs 55 bits; only a fused form keeps the 2^-54 term.
  double e = 1 + std::ldexp(1.0, -27);
  SIMD3<double> c = PS::cross(SIMD2<double>{e, 1}, SIMD2<double>{1, e});
  EXPECT_EQ(c.z, std::ldexp(1.0, -26) + std::ldexp(1.0, -54));
}

TEST(PortableSimd, Normalize) {
  auto d = PS::normalize(SIMD2<double>{3, 4});
  EXPECT_EQ(d.x, std::nextafter(0.6, 1.0));
  EXPECT_EQ(d.y, 0.8);
  auto f = PS::normalize(SIMD2<float>{3, 4});
  EXPECT_EQ(f.x, 0.6f);
  EXPECT_EQ(f.y, 0.8f);
  auto zero = PS::normalize(SIMD3<double>{0, 0, 0});
  EXPECT_TRUE(std::isnan(zero.x) && std::isnan(zero.y) && std::isnan(zero.z));
}

}  // namespace
}  // namespace tavik
