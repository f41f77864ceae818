// What a workout says about itself (its inferred focus, summary and outline),
// the library workouts near it, and the changes a rider makes while riding it.
#include <algorithm>
#include <cmath>
#include <map>

#include "TavikCore/Ride/WholeNumber.h"
#include "TavikCore/Settings/Format.h"
#include "TavikCore/Workouts/TextTrim.h"
#include "TavikCore/Workouts/Workout.h"

namespace tavik {

namespace {

using Role = WorkoutStep::Role;

double peak(const WorkoutStep& s) {
  return std::max(s.from, s.to);
}

std::string percent(double level) {
  return std::to_string(wholeNumber(level * 100)) + "%";
}

std::string levelText(const WorkoutStep& s) {
  if (s.isFree()) {
    bool flatOut = s.role == Role::work && (s.cue == WorkoutStep::Cue::sprint || s.seconds <= 30);
    return flatOut ? "flat out" : "ridden free";
  }
  if (s.heartZone) return "in heart zone " + std::to_string(*s.heartZone);
  if (s.from != s.to) return "from " + percent(s.from) + " to " + percent(s.to);
  return "at " + percent(s.from);
}

std::string describe(const WorkoutStep& s) {
  std::string text = Format::clock(s.seconds) + " " + textTrim::lowerCased(s.label) + " " + levelText(s);
  if (s.cadence) text += " \u00b7 " + std::to_string(*s.cadence) + " rpm";
  return text;
}

bool alike(const WorkoutStep& a, const WorkoutStep& b) {
  return a.role == b.role && std::fabs(a.seconds - b.seconds) < 0.5 && std::fabs(a.from - b.from) < 0.005 &&
         std::fabs(a.to - b.to) < 0.005 && a.label == b.label;
}

std::int64_t wholeMinutes(const Workout& w) {
  return wholeNumber(w.duration() / 60);
}

// The workout with the smallest score among those `eligible` allows; the
// first in the list wins a tie.
template <class Eligible, class Score>
std::optional<Workout> best(const std::vector<const Workout*>& pool, Eligible eligible, Score score) {
  const Workout* chosen = nullptr;
  double chosenScore = 0;
  for (const Workout* w : pool) {
    if (!eligible(*w)) continue;
    double s = score(*w);
    if (!chosen || s < chosenScore) {
      chosen = w;
      chosenScore = s;
    }
  }
  return chosen ? std::optional<Workout>(*chosen) : std::nullopt;
}

WorkoutStep withoutNumbers(WorkoutStep s) {
  s.rep.reset();
  s.repCount.reset();
  s.work.reset();
  s.calls.reset();
  return s;
}

}  // namespace

std::string Workout::zoneLabel(double level) {
  if (level < 0.56) return "Easy";
  if (level < 0.76) return "Endurance";
  if (level < 0.88) return "Tempo";
  if (level < 0.95) return "Sweet spot";
  if (level < 1.06) return "Threshold";
  if (level < 1.21) return "VO\u2082";
  return "Anaerobic";
}

Workout::Focus Workout::focusOf(const std::vector<WorkoutStep>& steps) {
  if (steps.empty()) return Focus::endurance;
  bool anyWork = std::any_of(steps.begin(), steps.end(), [](const auto& s) { return s.role == Role::work; });
  if (!anyWork) {
    double top = -INFINITY;
    for (const auto& s : steps) top = std::max(top, peak(s));
    return top < 0.6 ? Focus::recovery : top < 0.78 ? Focus::endurance : Focus::tempo;
  }
  std::map<Focus, double> votes;
  for (const auto& s : steps) {
    if (s.role != Role::work) continue;
    double p = peak(s);
    Focus f = s.cue == WorkoutStep::Cue::sprint  ? Focus::sprint
              : s.isFree()                       ? Focus::sprint
              : s.cue == WorkoutStep::Cue::climb ? Focus::climbing
              : p < 0.76                         ? Focus::endurance
              : p < 0.88                         ? Focus::tempo
              : p < 0.95                         ? Focus::sweetSpot
              : p < 1.06                         ? Focus::threshold
              : p < 1.21                         ? Focus::vo2
                                                 : Focus::anaerobic;
    votes[f] += std::max(s.seconds, 60.0);
  }
  // Equal weights go to the focus listed first.
  Focus chosen = votes.begin()->first;
  for (const auto& [focus, weight] : votes) {
    if (weight > votes[chosen]) chosen = focus;
  }
  return chosen;
}

Workout Workout::described() const {
  Focus f = focus == Focus::mixed || focus == Focus::test ? focusOf(steps_) : focus;
  std::string text = summary;
  if (text.empty()) {
    std::int64_t n = workCount();
    if (n >= 1) {
      double longest = 0, top = -INFINITY;
      for (const auto& s : steps_) {
        if (s.role != Role::work) continue;
        longest = std::max(longest, s.seconds);
        top = std::max(top, peak(s));
      }
      text = std::to_string(n) + " effort" + (n == 1 ? "" : "s") + " of up to " + Format::clock(longest) +
             ", to " + percent(top);
    } else {
      text = std::to_string(minutes()) + " min of steady riding";
    }
  }
  return Workout(id, name, f, std::move(text), steps_, origin, note, finish);
}

Workout Workout::with(std::vector<WorkoutStep> steps) const {
  return Workout(id, name, focus, summary, numbered(std::move(steps)), origin, note, finish);
}

Workout Workout::skipping(double t) const {
  if (steps_.empty() || !std::isfinite(t) || t >= duration_) return *this;
  std::size_t i = stepIndex(t);
  double e = std::max(t - starts_[i], 0.1);
  auto steps = steps_;
  steps[i].to = steps[i].pct(e);
  steps[i].seconds = e;
  return with(std::move(steps));
}

Workout Workout::extending(double t, double by) const {
  if (steps_.empty() || !std::isfinite(t) || t >= duration_ || !(by > 0)) return *this;
  std::size_t i = stepIndex(t);
  auto steps = steps_;
  WorkoutStep& s = steps[i];
  if (s.from == s.to) {
    s.seconds += by;
    return with(std::move(steps));
  }
  WorkoutStep hold = withoutNumbers(s);
  hold.seconds = by;
  hold.from = s.to;
  if (hold.role == Role::work) {
    hold.role = Role::steady;
    hold.set.reset();
    hold.setCount.reset();
  }
  steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(hold));
  return with(std::move(steps));
}

bool Workout::canRepeat(double t) const {
  if (steps_.empty() || !std::isfinite(t) || t >= duration_ || origin == Origin::test) return false;
  std::size_t i = stepIndex(t);
  if (steps_[i].role == Role::work) return true;
  if (steps_[i].role != Role::rest) return false;
  return std::any_of(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(i),
                     [](const auto& s) { return s.role == Role::work; });
}

std::optional<Workout> Workout::repeating(double t) const {
  if (!canRepeat(t)) return std::nullopt;
  std::size_t i = stepIndex(t);
  std::size_t w = i;
  while (steps_[w].role != Role::work) --w;  // canRepeat found a work step at or before i
  WorkoutStep effort = withoutNumbers(steps_[w]);
  WorkoutStep recovery;
  if (w + 1 < steps_.size() && steps_[w + 1].role == Role::rest) {
    recovery = steps_[w + 1];
  } else if (w > 0 && steps_[w - 1].role == Role::rest) {
    recovery = steps_[w - 1];
  } else {
    recovery.role = Role::rest;
    recovery.seconds = std::clamp(steps_[w].seconds, 30.0, 180.0);
    recovery.from = recovery.to = 0.5;
    recovery.cue = WorkoutStep::Cue::steady;
    recovery.label = "Easy";
  }
  recovery.calls.reset();
  auto steps = steps_;
  auto at = steps.begin() + static_cast<std::ptrdiff_t>(i) + 1;
  if (steps_[i].role == Role::work) {
    steps.insert(at, {std::move(recovery), std::move(effort)});
  } else {
    steps.insert(at, {std::move(effort), std::move(recovery)});
  }
  return with(std::move(steps));
}

Workout Workout::endingRamp(double t) const {
  if (steps_.empty() || !std::isfinite(t) || t >= duration_) return *this;
  std::size_t i = stepIndex(t);
  if (steps_[i].role != Role::ramp) return *this;
  std::vector<WorkoutStep> steps(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  steps[i].seconds = std::max(t - starts_[i], 0.1);
  for (std::size_t k = i + 1; k < steps_.size(); ++k) {
    if (steps_[k].role != Role::ramp) steps.push_back(steps_[k]);
  }
  return with(std::move(steps));
}

std::int64_t Workout::rampThreshold(double bestMinute) {
  return wholeNumber(bestMinute * rampFactor);
}

std::vector<Workout::OutlineLine> Workout::outline() const {
  std::vector<OutlineLine> lines;
  const auto& s = steps_;
  std::size_t i = 0;
  while (i < s.size()) {
    const WorkoutStep& step = s[i];
    OutlineLine line{static_cast<std::int64_t>(i), "", 0, 0};
    if (step.role == Role::work) {
      const WorkoutStep* rest = i + 1 < s.size() && s[i + 1].role == Role::rest ? &s[i + 1] : nullptr;
      std::size_t stride = rest ? 2 : 1;
      std::size_t g = 1, j = i + stride;
      while (j < s.size() && alike(s[j], step) && (!rest || alike(s[j - 1], *rest))) {
        ++g;
        j += stride;
      }
      double restSeconds = rest ? rest->seconds : 0;
      line.seconds = g * step.seconds + (g - 1) * restSeconds;
      std::size_t after = i + (g - 1) * stride + 1;
      if (rest && g >= 2 && after < s.size() && alike(s[after], *rest)) {
        line.seconds += s[after].seconds;
        ++after;
      }
      line.text = g == 1 ? describe(step) : std::to_string(g) + " \u00d7 " + describe(step);
      if (g >= 2 && rest) line.text += ", " + Format::clock(rest->seconds) + " easy";
      line.pct = peak(step);
      i = after;
    } else if (step.role == Role::ramp) {
      std::size_t j = i;
      while (j < s.size() && s[j].role == Role::ramp) line.seconds += s[j++].seconds;
      line.text = "Up to " + Format::clock(line.seconds) + " of ramp: " + percent(step.from) + ", then " +
                  percent(rampStep) + " harder every minute until you stop";
      line.pct = 1.0;
      i = j;
    } else {
      line.text = describe(step);
      line.pct = (step.from + step.to) / 2;
      line.seconds = step.seconds;
      ++i;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

Workout::Alternates Workout::alternates(const std::vector<Workout>& library) const {
  const std::int64_t m = wholeMinutes(*this);
  const double load = tss(), level = intensity();
  std::vector<const Workout*> pool, near;
  for (const Workout& w : library) {
    if (w.id == id || w.focus == Focus::test) continue;
    pool.push_back(&w);
    if (std::fabs(static_cast<double>(wholeMinutes(w)) - static_cast<double>(m)) < 16) near.push_back(&w);
  }
  auto gap = [&](const Workout& w) {
    return std::fabs(static_cast<double>(wholeMinutes(w)) - static_cast<double>(m));
  };
  Alternates out;
  out.easier = best(
      near, [&](const Workout& w) { return w.tss() < load - 3 && w.intensity() <= level + 0.02; },
      [&](const Workout& w) { return 0.5 * gap(w) + (load - w.tss()); });
  out.harder = best(
      near, [&](const Workout& w) { return w.tss() > load + 3 && w.intensity() >= level - 0.02; },
      [&](const Workout& w) { return 0.5 * gap(w) + (w.tss() - load); });
  auto taken = [&](const Workout& w) {
    return (out.easier && out.easier->id == w.id) || (out.harder && out.harder->id == w.id);
  };
  auto byLength = [&](const Workout& w) {
    return gap(w) + (w.focus != focus ? 60 : 0) + 40 * std::fabs(w.intensity() - level);
  };
  out.shorter = best(
      pool, [&](const Workout& w) { return !taken(w) && wholeMinutes(w) < m; }, byLength);
  out.longer = best(
      pool, [&](const Workout& w) { return !taken(w) && wholeMinutes(w) > m; }, byLength);
  return out;
}

}  // namespace tavik
