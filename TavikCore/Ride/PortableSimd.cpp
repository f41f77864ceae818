#include "TavikCore/Ride/PortableSimd.h"

namespace tavik {

namespace {

template <class V, class T>
V scaled(V v, T r) {
  if constexpr (requires { v.z; }) {
    return {v.x * r, v.y * r, v.z * r};
  } else {
    return {v.x * r, v.y * r};
  }
}

template <class V>
V normalizedDouble(V v) {
  double r = 1 / std::sqrt(PortableSimd::lengthSquared(v));
  return scaled(v, r);
}

template <class V>
V normalizedFloat(V v) {
  return scaled(v, PortableSimd::rsqrt(PortableSimd::lengthSquared(v)));
}

// The estimate's integer core: r in [256, 512) for a scaled input in [128, 512).
std::uint32_t estimateCore(std::uint32_t scaledInput) {
  std::uint64_t a = scaledInput < 256 ? 2 * scaledInput + 1 : ((2 * scaledInput) & ~1u) + 2;
  std::uint64_t b = 512;
  while (a * (b + 1) * (b + 1) < (1ull << 28)) ++b;
  return static_cast<std::uint32_t>((b + 1) / 2);
}

}  // namespace

SIMD2<double> PortableSimd::normalize(SIMD2<double> v) {
  return normalizedDouble(v);
}
SIMD3<double> PortableSimd::normalize(SIMD3<double> v) {
  return normalizedDouble(v);
}
SIMD2<float> PortableSimd::normalize(SIMD2<float> v) {
  return normalizedFloat(v);
}
SIMD3<float> PortableSimd::normalize(SIMD3<float> v) {
  return normalizedFloat(v);
}

float PortableSimd::rsqrt(float x) {
  float e0 = rsqrtEstimate(x);
  float e1 = e0 * rsqrtStep(x, e0 * e0);
  return e1 * rsqrtStep(x, e1 * e1);
}

float PortableSimd::rsqrtEstimate(float x) {
  auto bits = std::bit_cast<std::uint32_t>(x);
  if (std::isnan(x)) return std::bit_cast<float>(bits | 0x00400000u);
  if (x == 0)
    return std::signbit(x) ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  if (std::signbit(x)) return quietNaN<float>();
  if (std::isinf(x)) return 0.0f;

  std::int64_t exponent = (bits >> 23) & 0xFF;
  std::uint64_t fraction = static_cast<std::uint64_t>(bits & 0x7FFFFF) << 29;  // top of 52 bits
  constexpr std::uint64_t mask52 = (1ull << 52) - 1;
  if (exponent == 0) {
    while ((fraction & (1ull << 51)) == 0) {
      fraction = (fraction << 1) & mask52;
      --exponent;
    }
    fraction = (fraction << 1) & mask52;
  }
  std::uint32_t scaledInput = exponent % 2 == 0 ? 256 + static_cast<std::uint32_t>(fraction >> 44)
                                                : 128 + static_cast<std::uint32_t>(fraction >> 45);
  std::uint32_t r = estimateCore(scaledInput);
  auto resultExponent = static_cast<std::uint32_t>((380 - exponent) / 2) & 0xFF;
  return std::bit_cast<float>((resultExponent << 23) | ((r & 0xFF) << 15));
}

float PortableSimd::rsqrtStep(float a, float b) {
  if (isSignalling(a)) return std::bit_cast<float>(std::bit_cast<std::uint32_t>(-a) | 0x00400000u);
  if (isSignalling(b)) return std::bit_cast<float>(std::bit_cast<std::uint32_t>(b) | 0x00400000u);
  if (std::isnan(a)) return -a;
  if (std::isnan(b)) return b;
  bool aInf = std::isinf(a), bInf = std::isinf(b);
  if ((aInf && b == 0) || (bInf && a == 0)) return 1.5f;
  if (aInf || bInf) {
    bool negative = std::signbit(a) == std::signbit(b);
    return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  }
  bool aLarger = std::fabs(a) >= std::fabs(b);
  float larger = aLarger ? a : b;
  float other = aLarger ? b : a;
  float result = std::fma(larger * -0.5f, other, 1.5f);
  return result == 0 ? 0.0f : result;
}

}  // namespace tavik
