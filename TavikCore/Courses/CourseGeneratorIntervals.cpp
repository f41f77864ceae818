// Interval bodies: a fixed pattern of efforts per style, repeated as often as
// the body's time allows, with easy filler either side. Nothing is drawn at
// random, so the workout screens can lay out the same efforts the course has.
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "TavikCore/Courses/CourseGenerator.h"

namespace tavik {

namespace {

using Block = CourseGenerator::Block;
using Kind = Segment::Kind;

struct Step {
  double duration = 0;
  double share = 0;
};
using Rep = std::vector<Step>;

struct Reps {
  std::vector<Rep> reps;
  std::vector<double> recoveries;  // the one at r follows rep r
  std::string subtitle;
};

struct FixedStyle {
  Rep rep;
  std::int64_t cap = 0;
  double recovery = 0;
  double divisor = 0;  // reps = (M + recovery) / divisor
  std::string text;
};

FixedStyle fixedStyle(IntervalStyle style, double main) {
  switch (style) {
    case IntervalStyle::sweetSpot:
      return {{{600, 0.90}}, 20, 240, 840, " × 10 min @ 90%"};
    case IntervalStyle::threshold: {
      const double u = main < 3000 ? 480 : 720;
      return {
          {{u, 1.00}}, 20, 240, 240 + u, " × " + std::to_string(static_cast<int>(u / 60)) + " min @ 100%"};
    }
    case IntervalStyle::vo2:
      return {{{180, 1.15}}, 8, 180, 360, " × 3 min @ 115%"};
    case IntervalStyle::overUnders:
      return {{{120, 0.95}, {60, 1.08}, {120, 0.95}, {60, 1.08}, {120, 0.95}, {60, 1.08}},
              5,
              240,
              780,
              " × 9 min over-unders"};
    case IntervalStyle::sprints:
      return {{{30, 1.40}}, 12, 150, 180, " × 30 s @ 140%"};
    default:
      return {{{900, 0.85}}, 6, 180, 1080, " × 15 min @ 85%"};
  }
}

// Whole reps that fit, counted in double so no body time can overflow the count.
std::int64_t wholeCount(double value, double lowest, double cap) {
  return static_cast<std::int64_t>(std::clamp(std::trunc(value), lowest, cap));
}

Reps fixedReps(IntervalStyle style, double main) {
  FixedStyle s = fixedStyle(style, main);
  const std::int64_t n = wholeCount((main + s.recovery) / s.divisor, 1, static_cast<double>(s.cap));
  const double work = std::accumulate(s.rep.begin(), s.rep.end(), 0.0,
                                      [](double sum, const Step& step) { return sum + step.duration; });
  const auto count = static_cast<double>(n);
  if (main < count * work + (count - 1) * s.recovery) {
    const double factor = std::max(0.3, (main - (count - 1) * s.recovery) / (count * work));
    for (Step& step : s.rep) step.duration *= factor;
  }
  return {std::vector<Rep>(static_cast<std::size_t>(n), s.rep),
          std::vector<double>(static_cast<std::size_t>(n - 1), s.recovery), std::to_string(n) + s.text};
}

Reps pyramidReps(double main) {
  static const std::array<std::vector<int>, 4> pyramids{
      {{1, 2, 3, 4, 3, 2, 1}, {1, 2, 3, 2, 1}, {1, 2, 1}, {1}}};
  const auto rest = [](int minutes) { return std::max(60.0, 45.0 * minutes); };
  const std::vector<int>* chosen = &pyramids.back();
  for (const auto& p : pyramids) {
    double need = 0;
    for (std::size_t j = 0; j < p.size(); ++j) need += 60.0 * p[j] + (j + 1 < p.size() ? rest(p[j]) : 0);
    if (main >= need) {
      chosen = &p;
      break;
    }
  }
  Reps out;
  for (std::size_t j = 0; j < chosen->size(); ++j) {
    const int minutes = (*chosen)[j];
    out.reps.push_back({{60.0 * minutes, 1.08}});
    if (j + 1 < chosen->size()) out.recoveries.push_back(rest(minutes));
    out.subtitle += (j ? "-" : "") + std::to_string(minutes);
  }
  out.subtitle += " min @ 108%";
  return out;
}

Reps microBurstReps(double main) {
  // A ride is at most a day long, which bounds the sets.
  const std::int64_t sets = wholeCount((main + 300) / 900, 1, 1e6);
  Reps out;
  for (std::int64_t i = 0; i < sets * 10; ++i) {
    out.reps.push_back({{40, 1.20}});
    if (i + 1 < sets * 10) out.recoveries.push_back(i % 10 == 9 ? 300 : 20);
  }
  out.subtitle = std::to_string(sets) + " × 10 × 40/20 s @ 120%";
  return out;
}

Reps repsFor(IntervalStyle style, double main) {
  if (style == IntervalStyle::pyramid) return pyramidReps(main);
  if (style == IntervalStyle::microBursts) return microBurstReps(main);
  return fixedReps(style, main);
}

}  // namespace

CourseGenerator::IntervalPlan CourseGenerator::intervals(IntervalStyle style, double main, double scale) {
  Reps plan = repsFor(style, main);
  double busy = std::accumulate(plan.recoveries.begin(), plan.recoveries.end(), 0.0);
  for (const Rep& rep : plan.reps)
    for (const Step& step : rep) busy += step.duration;
  const double filler = (main - busy) / 2;
  const bool fill = main - busy > 0 && filler > 5;

  IntervalPlan out{{}, std::move(plan.subtitle)};
  if (fill) out.blocks.push_back({Kind::flat, filler, 0.5, 0.68, "Settle in", std::nullopt, std::nullopt});
  const auto count = static_cast<std::int64_t>(plan.reps.size());
  for (std::int64_t r = 1; r <= count; ++r) {
    const std::string label = "Rep " + std::to_string(r);
    for (const Step& step : plan.reps[static_cast<std::size_t>(r - 1)]) {
      const double share = step.share * scale;
      out.blocks.push_back({Kind::effort, step.duration, gradeForPct(share), share, label, r, count});
    }
    if (r <= static_cast<std::int64_t>(plan.recoveries.size())) {
      const double rest = plan.recoveries[static_cast<std::size_t>(r - 1)];
      out.blocks.push_back(
          {Kind::recovery, rest, gradeForPct(0.55), 0.55, "Recover", std::nullopt, std::nullopt});
    }
  }
  if (fill) out.blocks.push_back({Kind::flat, filler, 0.3, 0.66, "Endurance", std::nullopt, std::nullopt});
  return out;
}

}  // namespace tavik
