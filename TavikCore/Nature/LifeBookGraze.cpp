// The grazing walk: where a grazing copy is at any moment, from the time and
// a seed alone, so any frame is computed directly and every machine agrees.
#include <cmath>
#include <numbers>

#include "TavikCore/Nature/LifeBook.h"

namespace tavik {

using Graze = LifeBook::Graze;

namespace {

// Stream offsets of the four kinds of random number.
constexpr std::uint64_t distanceStream = 0xD1B54A32D192ED03ULL;
constexpr std::uint64_t angleStream = 0xA36A9465A325DA06ULL;
constexpr std::uint64_t delayStream = 0x751FDE9874B8C709ULL;
constexpr std::uint64_t liftStream = 0x46D528CB464BB40CULL;

// Uniform in [0, 1) from the seed, the step and the stream: the SplitMix64
// output function over one mixed word.
double uniform(std::uint64_t seed, std::int64_t step, std::uint64_t stream) {
  std::uint64_t z = seed + static_cast<std::uint64_t>(step) * 0x9E3779B97F4A7C15ULL + stream;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1p-53;
}

double clamp01(double q) {
  return q <= 0 ? 0 : q > 1 ? 1 : q;
}

double smooth(double f) {
  return f * f * (3 - 2 * f);
}

// The heading that faces along (dx, dz).
double heading(double dx, double dz) {
  return std::atan2(-dx, -dz);
}

struct Timing {
  double slack;  // S
  double step;   // T
};

Timing timing(const Graze& g) {
  const double span = (g.pause.most - g.pause.least - g.longestWalk()) / 2;
  const double slack = std::isnan(span) ? 0 : std::max(0.0, span);
  return {slack, g.pause.least + g.longestWalk() + slack};
}

// How far down the head is `y` seconds into a pause of `P` seconds.
double headDown(double y, double P, std::uint64_t seed, std::int64_t step) {
  double down = smooth(clamp01((y - 0.3) / 0.6)) * smooth(clamp01((P - y - 0.3) / 0.6));
  if (P > 8) {
    const double M = (0.35 + 0.3 * uniform(seed, step, liftStream)) * P;
    down *= 1 - smooth(clamp01((y - (M - 0.9)) / 0.4)) * smooth(clamp01((M + 0.9 - y) / 0.4));
  }
  return down;
}

}  // namespace

double Graze::longestWalk() const {
  return 2 * radius / pace + std::numbers::pi / 2;
}

Graze::Spot Graze::spot(std::uint64_t seed, std::int64_t k) const {
  const double rho = radius * std::sqrt(uniform(seed, k, distanceStream));
  const double theta = 2 * std::numbers::pi * uniform(seed, k, angleStream);
  return {rho * std::cos(theta), rho * std::sin(theta)};
}

double Graze::start(std::uint64_t seed, std::int64_t k) const {
  const Timing tm = timing(*this);
  return uniform(seed, k, delayStream) * tm.slack + tm.step * static_cast<double>(k);
}

Graze::Pose Graze::pose(double t, std::uint64_t seed) const {
  const double step = timing(*this).step;
  if (!(step > 0 && std::isfinite(step))) return {};  // only a graze no reader makes (pace 0)
  const double q = std::floor(t / step);
  // Steps g − 3 to g + 1 must all be numbered in 64 bits: a double of size
  // below 2^63 is at least 1024 away from either end.
  if (!(std::abs(q) < 0x1p63)) return {};
  auto g = static_cast<std::int64_t>(q);
  double begin = start(seed, g), next = 0;
  if (t < begin) {
    next = begin;
    begin = start(seed, --g);
  } else if (next = start(seed, g + 1); t >= next) {
    // t / T rounded down across a step's start: a time at a start belongs
    // to the step that begins there.
    begin = next;
    next = start(seed, ++g + 1);
  }

  const Spot a = spot(seed, g - 1), b = spot(seed, g), c = spot(seed, g - 2);
  const double wx = b.x - a.x, wz = b.z - a.z, mx = a.x - c.x, mz = a.z - c.z;
  const double r = std::hypot(wx, wz);
  const double h0 = mx * mx + mz * mz > 1e-6 ? heading(mx, mz) : 0;
  const double h1 = r > 0.001 ? heading(wx, wz) : h0;
  const double turn = std::atan2(std::sin(h1 - h0), std::cos(h1 - h0));
  const double tau = std::abs(turn) / turnRate;
  const double walk = r / pace;
  const double x = t - begin;

  if (x < tau) return {a.x, a.z, h0 + turn * smooth(clamp01(x / tau)), 0, true};
  if (x < tau + walk) {
    const double f = smooth(clamp01((x - tau) / walk));
    return {a.x + wx * f, a.z + wz * f, h1, 0, true};
  }
  const double P = next - begin - tau - walk;
  const double down = headDown(x - tau - walk, P, seed, g);
  return {b.x, b.z, h1, down * dip * std::numbers::pi / 180, false};
}

}  // namespace tavik
