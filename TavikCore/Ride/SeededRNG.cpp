#include "TavikCore/Ride/SeededRNG.h"

#include <cmath>

namespace tavik {

namespace {

constexpr double twoToMinus53 = 0x1p-53;
constexpr float twoToMinus24 = 0x1p-24f;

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

double SeededRNG::uniform(double a, double b) {
  if (!(a < b)) throw BadRange("a random float needs a non-empty range");
  double delta = b - a;
  requireFiniteSpan(std::isfinite(delta));
  double value;
  do {
    double r = static_cast<double>(next() & ((1ULL << 53) - 1));
    value = r * twoToMinus53 * delta + a;
  } while (value == b);
  return value;
}

double SeededRNG::uniformClosed(double a, double b) {
  if (!(a <= b)) throw BadRange("a random float needs a non-empty range");
  double delta = b - a;
  requireFiniteSpan(std::isfinite(delta));
  std::uint64_t r = below((1ULL << 53) + 1);
  if (r == (1ULL << 53)) return b;
  return a + delta * (static_cast<double>(r) * twoToMinus53);
}

float SeededRNG::uniform(float a, float b) {
  if (!(a < b)) throw BadRange("a random float needs a non-empty range");
  float delta = b - a;
  requireFiniteSpan(std::isfinite(delta));
  float value;
  do {
    float r = static_cast<float>(next() & ((1U << 24) - 1));
    value = r * twoToMinus24 * delta + a;
  } while (value == b);
  return value;
}

float SeededRNG::uniformClosed(float a, float b) {
  if (!(a <= b)) throw BadRange("a random float needs a non-empty range");
  float delta = b - a;
  requireFiniteSpan(std::isfinite(delta));
  std::uint32_t r = below32((1U << 24) + 1);
  if (r == (1U << 24)) return b;
  return a + delta * (static_cast<float>(r) * twoToMinus24);
}

}  // namespace tavik
