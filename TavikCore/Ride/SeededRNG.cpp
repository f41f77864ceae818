#include "TavikCore/Ride/SeededRNG.h"

#include <cmath>

namespace tavik {

namespace {

void requireFiniteSpan(bool finite) {
  if (!finite) throw SeededRNG::BadRange("a random float needs a finite range");
}

}  // namespace

std::uint64_t SeededRNG::below(std::uint64_t n) {
  if (n == 0) throw BadRange("a random integer below 0 does not exist");
  unsigned __int128 m = static_cast<unsigned __int128>(next()) * n;
  auto low = static_cast<std::uint64_t>(m);
  if (low < n) {
    std::uint64_t t = (0 - n) % n;
    while (low < t) {
      m = static_cast<unsigned __int128>(next()) * n;
      low = static_cast<std::uint64_t>(m);
    }
  }
  return static_cast<std::uint64_t>(m >> 64);
}

std::uint32_t SeededRNG::below32(std::uint32_t n) {
  if (n == 0) throw BadRange("a random integer below 0 does not exist");
  std::uint64_t m = static_cast<std::uint64_t>(static_cast<std::uint32_t>(next())) * n;
  auto low = static_cast<std::uint32_t>(m);
  if (low < n) {
    std::uint32_t t = (0u - n) % n;
    while (low < t) {
      m = static_cast<std::uint64_t>(static_cast<std::uint32_t>(next())) * n;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<std::uint32_t>(m >> 32);
}

std::int64_t SeededRNG::inRange(std::int64_t a, std::int64_t b) {
  if (a >= b) throw BadRange("a random integer needs a non-empty range");
  std::uint64_t span = static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + below(span));
}

std::int64_t SeededRNG::inClosedRange(std::int64_t a, std::int64_t b) {
  if (a > b) throw BadRange("a random integer needs a non-empty range");
  std::uint64_t span = static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a) + 1;
  std::uint64_t offset = span == 0 ? next() : below(span);  // span 0: every value
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + offset);
}

namespace {

// Both widths draw alike: the low `bits` bits of a word scaled into the span
// for a half-open range (drawn again on the rare rounding up to b), and a
// bounded draw of 2^bits + 1 values for a closed one.
template <class F, int bits>
struct FloatDraw {
  static constexpr std::uint64_t one = std::uint64_t{1} << bits;
  static constexpr F unit = F(1) / F(one);

  static void check(F a, F b, bool nonEmpty) {
    if (!nonEmpty) throw SeededRNG::BadRange("a random float needs a non-empty range");
    requireFiniteSpan(std::isfinite(b - a));
  }
  static F halfOpen(SeededRNG& rng, F a, F b) {
    check(a, b, a < b);
    F delta = b - a;
    F value;
    do {
      F r = static_cast<F>(rng.next() & (one - 1));
      value = r * unit * delta + a;
    } while (value == b);
    return value;
  }
  template <class Bounded>
  static F closed(F a, F b, Bounded bounded) {
    check(a, b, a <= b);
    std::uint64_t r = bounded(one + 1);
    if (r == one) return b;
    return a + (b - a) * (static_cast<F>(r) * unit);
  }
};

using DoubleDraw = FloatDraw<double, 53>;
using FloatDraw24 = FloatDraw<float, 24>;

}  // namespace

double SeededRNG::uniform(double a, double b) {
  return DoubleDraw::halfOpen(*this, a, b);
}

double SeededRNG::uniformClosed(double a, double b) {
  return DoubleDraw::closed(a, b, [this](std::uint64_t n) { return below(n); });
}

float SeededRNG::uniform(float a, float b) {
  return FloatDraw24::halfOpen(*this, a, b);
}

float SeededRNG::uniformClosed(float a, float b) {
  return FloatDraw24::closed(a, b,
                             [this](std::uint64_t n) { return below32(static_cast<std::uint32_t>(n)); });
}

}  // namespace tavik
