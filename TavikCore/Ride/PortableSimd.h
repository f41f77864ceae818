#pragma once
// Vector maths written out lane by lane, in a fixed order of operations, so
// every processor rounds alike. The reciprocal square root reproduces the
// ARMv8 FRSQRTE estimate and FRSQRTS step bit for bit; minimum and maximum
// follow IEEE 754-2008 minNum/maxNum (a quiet NaN loses to a number).
#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace tavik {

template <std::floating_point T>
struct SIMD2 {
  T x{};
  T y{};
  friend bool operator==(const SIMD2&, const SIMD2&) = default;
};

// Three lanes; the platform vector's unused fourth lane has no part here.
template <std::floating_point T>
struct SIMD3 {
  T x{};
  T y{};
  T z{};
  friend bool operator==(const SIMD3&, const SIMD3&) = default;
};

struct PortableSimd {
  template <class T>
  static T dot(SIMD2<T> a, SIMD2<T> b) {
    T p0 = a.x * b.x, p1 = a.y * b.y;
    return p0 + p1;
  }
  template <class T>
  static T dot(SIMD3<T> a, SIMD3<T> b) {
    T p0 = a.x * b.x, p1 = a.y * b.y, p2 = a.z * b.z;
    return (p0 + p1) + p2;
  }
  template <class V>
  static auto lengthSquared(V v) {
    return dot(v, v);
  }
  template <class V>
  static auto length(V v) {
    return std::sqrt(lengthSquared(v));
  }
  template <class V>
  static auto distanceSquared(V a, V b) {
    return lengthSquared(difference(a, b));
  }
  template <class V>
  static auto distance(V a, V b) {
    return length(difference(a, b));
  }

  // a × b with each lane as one fused multiply-add: the second product is
  // negated, then the first is added with a single rounding.
  template <class T>
  static SIMD3<T> cross(SIMD2<T> a, SIMD2<T> b) {
    return {T(0), T(0), fusedDifference(a.x, b.y, a.y, b.x)};
  }
  template <class T>
  static SIMD3<T> cross(SIMD3<T> a, SIMD3<T> b) {
    return {fusedDifference(a.y, b.z, a.z, b.y), fusedDifference(a.z, b.x, a.x, b.z),
            fusedDifference(a.x, b.y, a.y, b.x)};
  }

  template <class T>
  static SIMD2<T> mix(SIMD2<T> a, SIMD2<T> b, SIMD2<T> t) {
    return {mixLane(a.x, b.x, t.x), mixLane(a.y, b.y, t.y)};
  }
  template <class T>
  static SIMD3<T> mix(SIMD3<T> a, SIMD3<T> b, SIMD3<T> t) {
    return {mixLane(a.x, b.x, t.x), mixLane(a.y, b.y, t.y), mixLane(a.z, b.z, t.z)};
  }

  // The zero vector is not special-cased: its lanes come out NaN.
  static SIMD2<double> normalize(SIMD2<double> v);
  static SIMD3<double> normalize(SIMD3<double> v);
  static SIMD2<float> normalize(SIMD2<float> v);
  static SIMD3<float> normalize(SIMD3<float> v);

  static float rsqrt(float x);
  static float rsqrtEstimate(float x);
  static float rsqrtStep(float a, float b);

  template <std::floating_point T>
  static T minNumber(T a, T b) {
    if (isSignalling(a) || isSignalling(b)) return quietNaN<T>();
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    if (a == b) return std::signbit(a) ? a : b;
    return a < b ? a : b;
  }
  template <std::floating_point T>
  static T maxNumber(T a, T b) {
    if (isSignalling(a) || isSignalling(b)) return quietNaN<T>();
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    if (a == b) return std::signbit(a) ? b : a;
    return a > b ? a : b;
  }

  template <class T>
  static SIMD2<T> min(SIMD2<T> a, SIMD2<T> b) {
    return {minNumber(a.x, b.x), minNumber(a.y, b.y)};
  }
  template <class T>
  static SIMD3<T> min(SIMD3<T> a, SIMD3<T> b) {
    return {minNumber(a.x, b.x), minNumber(a.y, b.y), minNumber(a.z, b.z)};
  }
  template <class T>
  static SIMD2<T> max(SIMD2<T> a, SIMD2<T> b) {
    return {maxNumber(a.x, b.x), maxNumber(a.y, b.y)};
  }
  template <class T>
  static SIMD3<T> max(SIMD3<T> a, SIMD3<T> b) {
    return {maxNumber(a.x, b.x), maxNumber(a.y, b.y), maxNumber(a.z, b.z)};
  }

  template <class T>
  static T reduceMin(SIMD3<T> v) {
    return minNumber(minNumber(v.x, v.z), v.y);
  }
  template <class T>
  static T reduceMax(SIMD3<T> v) {
    return maxNumber(maxNumber(v.x, v.z), v.y);
  }
  // Two 32-bit lanes: a single NaN lane is ignored.
  static float reduceMin(SIMD2<float> v) { return minNumber(v.x, v.y); }
  static float reduceMax(SIMD2<float> v) { return maxNumber(v.x, v.y); }
  // Two 64-bit lanes: any NaN lane gives NaN.
  static double reduceMin(SIMD2<double> v) {
    return std::isnan(v.x) || std::isnan(v.y) ? quietNaN<double>() : minNumber(v.x, v.y);
  }
  static double reduceMax(SIMD2<double> v) {
    return std::isnan(v.x) || std::isnan(v.y) ? quietNaN<double>() : maxNumber(v.x, v.y);
  }

  template <class T>
  static SIMD2<T> abs(SIMD2<T> v) {
    return {std::fabs(v.x), std::fabs(v.y)};
  }
  template <class T>
  static SIMD3<T> abs(SIMD3<T> v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
  }

  // The type's default quiet NaN (0x7FC00000, 0x7FF8000000000000).
  template <std::floating_point T>
  static T quietNaN() {
    if constexpr (sizeof(T) == 4) {
      return std::bit_cast<float>(std::uint32_t{0x7FC00000});
    } else {
      return std::bit_cast<double>(std::uint64_t{0x7FF8000000000000});
    }
  }
  template <std::floating_point T>
  static bool isSignalling(T v) {
    if (!std::isnan(v)) return false;
    if constexpr (sizeof(T) == 4) {
      return (std::bit_cast<std::uint32_t>(v) & 0x00400000u) == 0;
    } else {
      return (std::bit_cast<std::uint64_t>(v) & 0x0008000000000000ull) == 0;
    }
  }

 private:
  template <class T>
  static SIMD2<T> difference(SIMD2<T> a, SIMD2<T> b) {
    return {a.x - b.x, a.y - b.y};
  }
  template <class T>
  static SIMD3<T> difference(SIMD3<T> a, SIMD3<T> b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
  }
  // p × q − r × s with one rounding after the product p × q.
  template <class T>
  static T fusedDifference(T p, T q, T r, T s) {
    T negated = -(r * s);
    return std::fma(p, q, negated);
  }
  template <class T>
  static T mixLane(T a, T b, T t) {
    T d = b - a;
    return std::fma(t, d, a);
  }
};

}  // namespace tavik
