#include "Tavik_Zaza/Maker/ProfileFitter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Tavik_Zaza/Maker/PlaneMath.h"

namespace tavik {

namespace {

double clampTo(double v, double lo, double hi) {
  return std::min(std::max(v, lo), hi);
}

double roundTo(double v, double scale) {
  return std::round(v * scale) / scale;
}

std::vector<ProfileFitter::Leg> negated(const std::vector<ProfileFitter::Leg>& legs) {
  std::vector<ProfileFitter::Leg> out;
  out.reserve(legs.size());
  for (const auto& leg : legs) out.push_back({leg.length, -leg.grade, std::nullopt, false});
  return out;
}

// Index of the first longest leg among those `eligible` accepts; nothing when none does.
template <class Pred>
std::optional<std::size_t> longest(const std::vector<ProfileFitter::Leg>& legs, Pred eligible) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < legs.size(); ++i)
    if (eligible(legs[i]) && (!best || legs[i].length > legs[*best].length)) best = i;
  return best;
}

}  // namespace

double ProfileFitter::totalLength(const std::vector<Leg>& legs) {
  double total = 0;
  for (const auto& leg : legs) total += leg.length;
  return total;
}

std::vector<double> ProfileFitter::smooth(const std::vector<double>& heights, double sigma, bool circular) {
  const auto count = static_cast<std::int64_t>(heights.size());
  if (!(sigma > 0.3) || count < 4) return heights;
  const double reach = std::ceil(3 * sigma);
  const std::int64_t r = reach >= double(count - 1) ? count - 1 : static_cast<std::int64_t>(reach);
  std::vector<double> w;
  for (std::int64_t k = -r; k <= r; ++k) w.push_back(std::exp(-double(k * k) / (2 * sigma * sigma)));
  std::vector<double> out(heights.size());
  for (std::int64_t j = 0; j < count; ++j) {
    double sum = 0, weights = 0;
    for (std::int64_t k = -r; k <= r; ++k) {
      std::int64_t at = j + k;
      if (circular)
        at = ((at % count) + count) % count;
      else if (at < 0 || at >= count)
        continue;
      double weight = w[static_cast<std::size_t>(k + r)];
      sum += weight * heights[static_cast<std::size_t>(at)];
      weights += weight;
    }
    out[static_cast<std::size_t>(j)] = sum / weights;
  }
  return out;
}

std::vector<double> ProfileFitter::sweepSlopes(std::vector<double> h, double step, double maxGrade) {
  const std::size_t n = h.size();
  if (n < 3) return h;
  const double c = step * maxGrade / 100;
  for (int round = 0; round < 12; ++round) {
    bool changed = false;
    auto limit = [&](std::size_t i, double around) {
      double v = clampTo(h[i], around - c, around + c);
      if (v != h[i]) h[i] = v, changed = true;
    };
    for (std::size_t j = 0; j < n; ++j) limit((j + 1) % n, h[j]);
    for (std::size_t i = n; i-- > 0;) limit(i, h[(i + 1) % n]);
    if (!changed) break;
  }
  return h;
}

std::vector<double> ProfileFitter::limitSlopes(const std::vector<double>& heights, double step,
                                               double maxGrade) {
  auto s = sweepSlopes(heights, step, maxGrade);
  if (s == heights) return s;
  for (int round = 0; round < 80; ++round) {
    std::vector<double> m(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) m[i] = (s[i] + heights[i]) / 2;
    auto t = sweepSlopes(std::move(m), step, maxGrade);
    double change = 0;
    for (std::size_t i = 0; i < t.size(); ++i) change = std::max(change, std::abs(t[i] - s[i]));
    s = std::move(t);
    if (change < 0.01) break;
  }
  return s;
}

std::vector<double> ProfileFitter::follow(const std::vector<Point2>& points,
                                          const std::vector<Point2>& along) {
  std::vector<double> out(points.size(), 0.0);
  const auto n = static_cast<std::int64_t>(along.size());
  if (n < 2) return out;
  std::int64_t b = 0;
  for (std::size_t p = 0; p < points.size(); ++p) {
    double best = std::numeric_limits<double>::infinity();
    double position = 0;
    for (std::int64_t g = b - 3; g <= b + 120; ++g) {
      std::int64_t at = ((g % n) + n) % n;
      Point2 a = along[static_cast<std::size_t>(at)], c = along[static_cast<std::size_t>((at + 1) % n)];
      Point2 d = c - a;
      double l2 = plane::dot(d, d);
      double t = l2 <= 1e-12 ? 0 : std::clamp(plane::dot(points[p] - a, d) / l2, 0.0, 1.0);
      double dist = plane::distance(points[p], a + d * t);
      if (dist < best - 0.5) best = dist, position = double(g) + t;
    }
    out[p] = position;
    double floorPos = std::floor(position);
    b = std::max(std::isfinite(floorPos) ? static_cast<std::int64_t>(floorPos) : b, b - 3);
  }
  for (auto& position : out) position = std::fmod(std::fmod(position, double(n)) + double(n), double(n));
  return out;
}

std::vector<std::size_t> ProfileFitter::dp(const std::vector<double>& h, double tolerance) {
  if (h.empty()) return {};
  std::vector<bool> kept(h.size(), false);
  kept.front() = kept.back() = true;
  std::vector<std::pair<std::size_t, std::size_t>> stack{{0, h.size() - 1}};
  while (!stack.empty()) {
    auto [i, j] = stack.back();
    stack.pop_back();
    if (j <= i + 1) continue;
    std::size_t k = i + 1;
    double worst = -1;
    for (std::size_t m = i + 1; m < j; ++m) {
      double line = h[i] + double(m - i) * (h[j] - h[i]) / double(j - i);
      double dev = std::abs(h[m] - line);
      if (dev > worst) worst = dev, k = m;
    }
    if (worst > tolerance) {
      kept[k] = true;
      stack.push_back({i, k});
      stack.push_back({k, j});
    }
  }
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (kept[i]) out.push_back(i);
  return out;
}

namespace {

// Removes boundaries until no leg is shorter than `least` samples.
void mergeShortLegs(std::vector<std::size_t>& kept, std::size_t least) {
  while (kept.size() > 2) {
    std::size_t legs = kept.size() - 1, g = 0;
    while (g < legs && kept[g + 1] - kept[g] >= least) ++g;
    if (g == legs) return;
    if (g == 0)
      kept.erase(kept.begin() + 1);
    else if (g == legs - 1)
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(g));
    else {
      std::size_t before = kept[g] - kept[g - 1], after = kept[g + 2] - kept[g + 1];
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(after >= before ? g : g + 1));
    }
  }
}

}  // namespace

std::vector<ProfileFitter::Leg> ProfileFitter::fit(std::vector<double> h, double step, double tolerance,
                                                   double minLeg, std::size_t maxLegs, bool closed) {
  // A tolerance of 0 never grows and a limit below one leg is never met.
  if (!(tolerance > 0) || !std::isfinite(tolerance))
    throw BadParameter("the fitting tolerance must be positive");
  if (maxLegs < 1) throw BadParameter("a profile needs at least one leg");
  if (!(step > 0) || !std::isfinite(step)) throw BadParameter("the profile step must be positive");
  if (h.size() < 2) return {Leg{step * double(h.size()), 0, std::nullopt, false}};
  if (closed) h.push_back(h.front());
  auto kept = dp(h, tolerance);
  while (kept.size() - 1 > maxLegs) {
    tolerance *= 1.4;
    if (!std::isfinite(tolerance)) {  // heights that are not numbers keep every point
      kept = {0, h.size() - 1};
      break;
    }
    kept = dp(h, tolerance);
  }
  double ratio = std::round(minLeg / step);
  mergeShortLegs(kept,
                 ratio >= 1 && std::isfinite(ratio) ? static_cast<std::size_t>(std::min(ratio, 1e15)) : 1);
  std::vector<Leg> legs;
  for (std::size_t k = 0; k + 1 < kept.size(); ++k) {
    std::size_t i = kept[k], j = kept[k + 1];
    double length = double(j - i) * step;
    legs.push_back({length, (h[j] - h[i]) / length * 100, std::nullopt, false});
  }
  return legs;
}

namespace {

// Tries to join the climb ending at leg i (which began at leg `first`) across
// the flat dip after it; true when it joined.
bool joinAfter(std::vector<ProfileFitter::Leg>& legs, std::size_t first, std::size_t i) {
  using PF = ProfileFitter;
  const std::size_t n = legs.size();
  std::size_t e = i + 1;
  double dipLength = 0, dipRise = 0;
  while (e < n && !legs[e].sprint && legs[e].grade <= 1.5 && dipLength <= 400) {
    dipLength += legs[e].length;
    dipRise += legs[e].rise();
    ++e;
  }
  if (e == i + 1 || e >= n || !PF::climbing(legs[e]) || dipLength > 400 || !(dipRise > -10)) return false;
  double extra = 0;
  for (std::size_t d = i + 1; d < e; ++d)
    if (legs[d].grade < 1.6) extra += (1.6 - legs[d].grade) / 100 * legs[d].length;

  std::vector<std::size_t> chosen{i, e};
  double v = extra / std::max(1.0, legs[i].length + legs[e].length) * 100;
  if (!(legs[i].grade - v > 2 && legs[e].grade - v > 2)) {
    std::size_t last = e;
    while (last + 1 < n && PF::climbing(legs[last + 1])) ++last;
    chosen.clear();
    double total = 0;
    for (std::size_t k = first; k <= last; ++k)
      if ((k <= i || k >= e) && legs[k].grade > 3) chosen.push_back(k), total += legs[k].length;
    if (chosen.empty()) return false;
    v = extra / std::max(1.0, total) * 100;
    for (auto k : chosen)
      if (!(legs[k].grade - v > 2)) return false;
  }
  for (std::size_t d = i + 1; d < e; ++d)
    if (legs[d].grade < 1.6) legs[d].grade = 1.6;
  for (auto k : chosen) legs[k].grade -= v;
  return true;
}

}  // namespace

std::vector<ProfileFitter::Leg> ProfileFitter::joinClimbs(std::vector<Leg> legs) {
  std::size_t scan = 0;
  while (scan < legs.size()) {
    if (!climbing(legs[scan])) {
      ++scan;
      continue;
    }
    std::size_t first = scan;
    while (first > 0 && climbing(legs[first - 1])) --first;
    std::size_t i = scan;
    while (i + 1 < legs.size() && climbing(legs[i + 1])) ++i;
    scan = joinAfter(legs, first, i) ? first : i + 1;
  }
  return legs;
}

std::vector<ProfileFitter::Leg> ProfileFitter::joinBothWays(const std::vector<Leg>& legs) {
  return negated(joinClimbs(negated(joinClimbs(legs))));
}

std::vector<ProfileFitter::Leg> ProfileFitter::mirrored(const std::vector<Leg>& legs) {
  std::vector<Leg> out = legs;
  for (auto it = legs.rbegin(); it != legs.rend(); ++it)
    out.push_back({it->length, -it->grade, std::nullopt, false});
  return out;
}

std::vector<ProfileFitter::Leg> ProfileFitter::rotated(const std::vector<Leg>& legs, double by) {
  const double total = totalLength(legs);
  if (!(total > 0)) return legs;
  const double d = std::fmod(by, total);
  if (!(d >= 0.05 && d <= total - 0.05)) return legs;
  std::vector<Leg> head, tail;
  double start = 0;
  for (const auto& leg : legs) {
    double end = start + leg.length;
    if (end <= d + 1e-9)
      tail.push_back(leg);
    else if (start >= d - 1e-9)
      head.push_back(leg);
    else {
      tail.push_back({d - start, leg.grade, std::nullopt, false});
      head.push_back({end - d, leg.grade, std::nullopt, false});
    }
    start = end;
  }
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

namespace {

void setLengthKeepingRise(ProfileFitter::Leg& leg, double length) {
  double rise = leg.rise();
  leg.length = length;
  leg.grade = rise / std::max(0.1, length) * 100;
}

// Caps grades at 11.5 % and spreads the rise taken off over gentler legs.
void capGrades(std::vector<ProfileFitter::Leg>& legs) {
  for (int round = 0; round < 6; ++round) {
    double removed = 0;
    for (auto& leg : legs) {
      double capped = clampTo(leg.grade, -11.5, 11.5);
      removed += (leg.grade - capped) / 100 * leg.length;
      leg.grade = capped;
    }
    if (std::abs(removed) <= 0.01 || !std::isfinite(removed)) return;
    auto spread = [&](auto takes) {
      double total = 0;
      for (const auto& leg : legs)
        if (takes(leg.grade)) total += leg.length;
      if (!(total > 0)) return false;
      double add = removed / total * 100;
      for (auto& leg : legs)
        if (takes(leg.grade)) leg.grade += add;
      return true;
    };
    bool spreadOut = removed > 0 ? spread([](double g) { return g > 0 && g < 11; })
                                 : spread([](double g) { return g > -11 && g < 0; });
    if (!spreadOut) spread([](double g) { return g > -11 && g < 11; });
  }
}

}  // namespace

std::vector<ProfileFitter::Leg> ProfileFitter::finish(std::vector<Leg> legs, double target) {
  const double total = totalLength(legs);
  if (!(total > 0)) return legs;
  for (auto& leg : legs) setLengthKeepingRise(leg, std::round(target / total * leg.length * 10) / 10);
  if (auto at = longest(legs, [](const Leg&) { return true; })) {
    double scaled = totalLength(legs);
    setLengthKeepingRise(legs[*at], std::round((target + legs[*at].length - scaled) * 10) / 10);
  }
  capGrades(legs);
  for (auto& leg : legs) leg.grade = roundTo(leg.grade, 100);
  double net = 0;
  for (const auto& leg : legs) net += leg.rise();
  auto flat = longest(legs, [](const Leg& l) { return !l.sprint && std::abs(l.grade) < 1.2; });
  if (!flat) flat = longest(legs, [](const Leg&) { return true; });
  if (flat && legs[*flat].length > 0)
    legs[*flat].grade = roundTo(legs[*flat].grade - net / legs[*flat].length * 100, 100);
  return legs;
}

double ProfileFitter::height(const std::vector<Leg>& legs, double at) {
  double h = 0, start = 0;
  for (const auto& leg : legs) {
    double end = start + leg.length;
    if (end >= at) return h + (at - start) * leg.grade / 100;
    h += leg.rise();
    start = end;
  }
  return h;
}

ProfileFitter::Boundaries ProfileFitter::heights(const std::vector<Leg>& legs) {
  Boundaries out{{0}, {0}};
  for (const auto& leg : legs) {
    out.s.push_back(out.s.back() + leg.length);
    out.h.push_back(out.h.back() + leg.rise());
  }
  return out;
}

}  // namespace tavik
