#pragma once
// The core's one seeded generator (SplitMix64) and the uniform draws made from
// it. The draws are written out here rather than taken from <random>, whose
// distributions differ between standard libraries: the same seed must give
// the same courses and scenery on every machine.
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace tavik {

struct SeededRNG {
  // Thrown for a draw from an empty or unbounded range.
  struct BadRange : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
  };

  static constexpr std::uint64_t golden = 0x9E3779B97F4A7C15ULL;
  std::uint64_t state = 0;

  explicit SeededRNG(std::uint64_t seed) : state(seed + golden) {}

  std::uint64_t next() {
    state += golden;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  // A uniform random bit generator, so standard algorithms can take it.
  using result_type = std::uint64_t;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
  result_type operator()() { return next(); }

  // Unsigned integer below n (n > 0), by multiply-and-reject.
  std::uint64_t below(std::uint64_t n);
  std::uint32_t below32(std::uint32_t n);
  // Signed integers in [a, b) and in [a, b].
  std::int64_t inRange(std::int64_t a, std::int64_t b);
  std::int64_t inClosedRange(std::int64_t a, std::int64_t b);
  // Floats in [a, b) and in [a, b].
  double uniform(double a, double b);
  double uniformClosed(double a, double b);
  float uniform(float a, float b);
  float uniformClosed(float a, float b);

  friend bool operator==(const SeededRNG&, const SeededRNG&) = default;
};

}  // namespace tavik
