// The climbs of a fitted lap, and where its sprints go.
#include <algorithm>
#include <cmath>

#include "Tavik_Zaza/Maker/PlaneMath.h"
#include "Tavik_Zaza/Maker/ProfileFitter.h"

namespace tavik {

std::vector<ProfileFitter::Climb> ProfileFitter::climbs(const std::vector<Leg>& legs) {
  std::vector<Climb> out;
  std::vector<double> starts{0};
  for (const auto& leg : legs) starts.push_back(starts.back() + leg.length);
  std::size_t j = 0;
  while (j < legs.size()) {
    if (!climbing(legs[j])) {
      ++j;
      continue;
    }
    std::size_t i = j;
    double rise = 0;
    while (i < legs.size() && climbing(legs[i])) rise += legs[i++].rise();
    double start = starts[j], end = starts[i];
    if (end - start >= 500 && rise / std::max(1.0, end - start) * 100 >= 2.5)
      out.push_back({j, start, end, rise});
    j = i;
  }
  return out;
}

namespace {

struct StretchTest {
  const std::vector<ProfileFitter::Leg>& legs;
  const std::vector<ProfileFitter::Climb>& climbs;
  const std::vector<Point2>& drawn;
  double lapLength;
  double sprintLength;

  Point2 at(double x) const {
    const auto n = drawn.size();
    double u = double(n) * x / lapLength;
    std::size_t i = std::min(n - 1, static_cast<std::size_t>(std::max(0.0, std::floor(u))));
    return drawn[i] + (drawn[(i + 1) % n] - drawn[i]) * (u - double(i));
  }

  // The stretch's score (2 × steepest piece + widest deviation), or nothing when refused.
  std::optional<double> score(double a, double b, double maxGrade, double maxDeviation) const {
    for (const auto& c : climbs)
      if (a < c.end + 150 && b > c.start - 150) return std::nullopt;
    double steepest = 0;
    for (double t = a; t < b - 1; t += 25) {
      double e = std::min(t + 25, b);
      double g = std::abs(ProfileFitter::height(legs, e) - ProfileFitter::height(legs, t)) / (e - t) * 100;
      steepest = std::max(steepest, g);
    }
    if (steepest > maxGrade) return std::nullopt;
    Point2 p = at(a), q = at(b);
    double widest = 0;
    for (int k = 0; a + 10.0 * k <= b + 1e-9; ++k)
      widest = std::max(widest, plane::segmentDistance(at(std::min(b, a + 10.0 * k)), p, q));
    if (widest > maxDeviation) return std::nullopt;
    if (plane::distance(p, q) < 0.9 * sprintLength) return std::nullopt;
    return 2 * steepest + widest;
  }
};

}  // namespace

std::vector<ProfileFitter::Span> ProfileFitter::sprintSpans(const std::vector<Leg>& legs,
                                                            const std::vector<Point2>& drawn, double step,
                                                            int count, double length) {
  const double lap = totalLength(legs);
  if (!(lap > 3 * length) || count <= 0 || drawn.size() <= 4 || !(length > 0)) return {};
  const auto found = climbs(legs);
  const double spacing = std::max(2 * length, lap / (count + 1));
  const StretchTest test{legs, found, drawn, lap, length};

  auto pass = [&](double maxGrade, double maxDeviation) {
    std::vector<Span> chosen;
    if (test.score(lap - length, lap, maxGrade, maxDeviation)) chosen.push_back({lap - length, lap});
    struct Candidate {
      double a;
      double s;
    };
    std::vector<Candidate> candidates;
    const double first = std::max(step, 400.0);
    for (int k = 0; first + 50.0 * k + length < lap - length; ++k) {
      double t = first + 50.0 * k;
      if (auto s = test.score(t, t + length, maxGrade, maxDeviation)) candidates.push_back({t, *s});
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](auto& x, auto& y) { return x.s < y.s; });
    for (const auto& c : candidates) {
      if (chosen.size() >= static_cast<std::size_t>(count)) break;
      bool clear = std::all_of(chosen.begin(), chosen.end(), [&](const Span& span) {
        return std::abs(span.lower - c.a) >= spacing &&
               (c.a + length < span.lower - 200 || c.a > span.upper + 200);
      });
      if (clear) chosen.push_back({c.a, c.a + length});
    }
    std::sort(chosen.begin(), chosen.end(), [](auto& x, auto& y) { return x.lower < y.lower; });
    return chosen;
  };
  auto strict = pass(2.5, 6);
  return strict.empty() ? pass(3.5, 12) : strict;
}

namespace {

std::vector<ProfileFitter::Leg> withSprint(const std::vector<ProfileFitter::Leg>& legs,
                                           ProfileFitter::Span span, std::optional<std::string> name) {
  using Leg = ProfileFitter::Leg;
  const double lo = span.lower, hi = span.upper;
  std::vector<Leg> out;
  std::optional<std::size_t> sprint;
  double rise = 0, start = 0;
  for (const auto& leg : legs) {
    double end = start + leg.length;
    if (end <= lo + 0.05 || start >= hi - 0.05)
      out.push_back(leg);
    else {
      if (start < lo - 0.05) out.push_back({lo - start, leg.grade, leg.name, leg.sprint});
      if (!sprint) {
        sprint = out.size();
        out.push_back({hi - lo, 0, name, true});
      }
      rise += leg.grade / 100 * (std::min(hi, end) - std::max(lo, start));
      if (end > hi + 0.05) out.push_back({end - hi, leg.grade, std::nullopt, leg.sprint});
    }
    start = end;
  }
  if (sprint && hi - lo > 0) out[*sprint].grade = rise / (hi - lo) * 100;
  return out;
}

}  // namespace

std::vector<ProfileFitter::Leg> ProfileFitter::insertSprints(const std::vector<Leg>& legs,
                                                             const std::vector<Span>& spans,
                                                             const std::vector<std::string>& names) {
  const double before = totalLength(legs);
  std::vector<Leg> out = legs;
  for (std::size_t k = 0; k < spans.size(); ++k)
    out = withSprint(out, spans[k], k < names.size() ? std::optional(names[k]) : std::nullopt);
  std::erase_if(out, [](const Leg& leg) { return leg.length < 0.05; });
  for (auto& leg : out) {
    double rise = leg.rise();
    leg.length = std::max(0.1, std::round(leg.length * 10) / 10);
    leg.grade = std::round(rise / leg.length * 100 * 100) / 100;
  }
  std::optional<std::size_t> longestPlain;
  for (std::size_t i = 0; i < out.size(); ++i)
    if (!out[i].sprint && (!longestPlain || out[i].length > out[*longestPlain].length)) longestPlain = i;
  if (longestPlain) {
    auto& leg = out[*longestPlain];
    leg.length = std::round((before + leg.length - totalLength(out)) * 10) / 10;
  }
  return out;
}

}  // namespace tavik
