#include "TavikCore/Workouts/CoachHints.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>

#include "TavikCore/Ride/Physics.h"
#include "TavikCore/Ride/WholeNumber.h"

namespace tavik {

namespace {

using Role = WorkoutStep::Role;

std::string whole(double x) {
  return std::to_string(wholeNumber(x));
}

bool cueNear(const WorkoutCoach& coach, double lo, double hi) {
  return std::any_of(coach.cues.begin(), coach.cues.end(),
                     [&](const auto& c) { return c.at > lo && c.at < hi; });
}

std::string lowered(const std::string& text) {
  std::string out;
  icu::UnicodeString::fromUTF8(text).toLower(icu::Locale::getRoot()).toUTF8String(out);
  return out;
}

std::string replacedAll(std::string text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

// What one update works from: the reading and where it falls in the workout.
struct CoachHints::Moment {
  const Reading& reading;
  std::size_t index;
  const WorkoutStep& step;
  const WorkoutStep* nextStep;
  double into;
  double left;
};

std::optional<CoachHints::Hint> CoachHints::update(const Reading& r) {
  const Workout& workout = coach.workout;
  if (workout.steps().empty() || workout.isTest()) return std::nullopt;
  if (!(r.clock >= 0 && r.clock < workout.duration())) return std::nullopt;
  if (!std::isfinite(r.power) || !std::isfinite(r.cadence) || !std::isfinite(r.target)) return std::nullopt;

  double dt = lastClock ? clamped(r.clock - *lastClock, 0.0, 2.0) : 0.0;
  lastClock = r.clock;
  smooth = smooth ? *smooth + (r.power - *smooth) * std::min(1.0, dt / 6) : r.power;

  std::size_t i = workout.stepIndex(r.clock);
  if (static_cast<std::int64_t>(i) != step) {
    step = static_cast<std::int64_t>(i);
    countInStep.clear();
    since.clear();
  }
  const WorkoutStep& current = workout.steps()[i];
  double start = workout.starts()[i];
  const WorkoutStep* nextStep = i + 1 < workout.steps().size() ? &workout.steps()[i + 1] : nullptr;
  Moment m{r, i, current, nextStep, r.clock - start, start + current.seconds - r.clock};

  auto found = candidates(m);
  for (auto kind : allCases<Kind>()) {
    bool isCandidate =
        std::any_of(found.begin(), found.end(), [kind](const auto& c) { return c.kind == kind; });
    if (!isCandidate) since.erase(kind);
  }
  for (const auto& c : found) since.try_emplace(c.kind, r.clock);

  if (r.clock - lastSaid < quietEnd || r.clock - lastHint < minSpacing) return std::nullopt;
  if (cueNear(coach, r.clock - quietEnd, r.clock + quietEnd)) return std::nullopt;

  for (const auto& c : found) {
    if (!passes(c, m)) continue;
    auto call = words(c.kind, m);
    if (!call) continue;
    if (c.kind == Kind::next) announced.insert(static_cast<std::int64_t>(i));
    ++countInStep[c.kind];
    lastByKind[c.kind] = lastHint = lastSaid = r.clock;
    since.erase(c.kind);
    return Hint{c.kind, *call, r.clock};
  }
  return std::nullopt;
}

bool CoachHints::passes(const Candidate& c, const Moment& m) const {
  double clock = m.reading.clock;
  if (clock - since.at(c.kind) < c.hold) return false;
  auto last = lastByKind.find(c.kind);
  if (clock - (last == lastByKind.end() ? -1000.0 : last->second) < sameSpacing) return false;
  if (c.kind == Kind::next) return true;
  auto count = countInStep.find(c.kind);
  return m.into >= settle && m.left >= quietEnd && (count == countInStep.end() || count->second < perStep);
}

std::vector<CoachHints::Candidate> CoachHints::candidates(const Moment& m) const {
  std::vector<Candidate> out;
  const WorkoutStep& s = m.step;
  const Reading& r = m.reading;
  if (nextUpAllowed(m)) out.push_back({Kind::next, 0});

  if (r.cadence > 20 && s.seconds >= 40) {
    if (s.cadence) {
      auto c = static_cast<double>(*s.cadence);
      if (r.cadence < c - 8) out.push_back({Kind::cadenceUp, 10});
      if (r.cadence > c + 10) out.push_back({Kind::cadenceDown, 10});
    } else if (r.held && s.role == Role::work && r.cadence < 65 && s.upperTarget() >= 0.85) {
      out.push_back({Kind::spinUp, 15});
    }
  }

  bool paced = !r.held && !s.isShortFree() && s.cue != WorkoutStep::Cue::sprint && r.target > 0 && smooth &&
               *smooth > 20;
  if (!paced) return out;
  double ratio = *smooth / r.target;
  if (s.role == Role::work && s.seconds >= 60) {
    if (ratio > 1.1 && m.into < 90 && s.seconds >= 180) {
      out.push_back({Kind::easeIn, 8});
    } else if (ratio > 1.08) {
      out.push_back({Kind::holdIt, 12});
    } else if (ratio < 0.9) {
      out.push_back({Kind::bringUp, 15});
    }
  } else if (s.role == Role::rest) {
    if (*smooth > r.target + 30 && ratio > 1.3 && s.seconds >= 45) out.push_back({Kind::easyNow, 10});
  } else if (s.role == Role::steady && s.seconds >= 120 && !s.isFree()) {
    if (ratio > 1.12) {
      out.push_back({Kind::holdIt, 20});
    } else if (ratio < 0.85) {
      out.push_back({Kind::bringUp, 20});
    }
  }
  return out;
}

bool CoachHints::nextUpAllowed(const Moment& m) const {
  const WorkoutStep* next = m.nextStep;
  if (!next || announced.count(static_cast<std::int64_t>(m.index))) return false;
  if (!(m.left > 12 && m.left <= 22)) return false;
  bool scripted = next->calls && !next->calls->empty();
  if (scripted || m.step.seconds < 45 || next->seconds < 30) return false;
  if (next->role == Role::rest || next->role == Role::cooldown) return false;
  bool sameEffort = std::fabs(m.step.upperTarget() - next->upperTarget()) < 0.05 &&
                    m.step.cadence == next->cadence && m.step.isFree() == next->isFree() &&
                    m.step.heartZone == next->heartZone;
  if (sameEffort) return false;
  double nextStart = coach.workout.starts()[m.index + 1];
  return !cueNear(coach, nextStart - 30, nextStart);
}

std::optional<CoachCall> CoachHints::words(Kind kind, const Moment& m) const {
  const Reading& r = m.reading;
  std::string target = whole(r.target);
  std::string cadenceAsked = m.step.cadence ? std::to_string(*m.step.cadence) : std::string();
  std::string askedDetail = cadenceAsked + " rpm asked \u00B7 you're on " + whole(r.cadence);
  switch (kind) {
    case Kind::next:
      if (!m.nextStep) return std::nullopt;
      return CoachCall::info("COMING UP", WorkoutCoach::describe(*m.nextStep),
                             "Coming up: " + spoken(*m.nextStep) + ".");
    case Kind::cadenceUp:
      if (!m.step.cadence) return std::nullopt;
      return CoachCall::push("CADENCE UP", askedDetail, "Cadence up. Find " + cadenceAsked + ".");
    case Kind::cadenceDown:
      if (!m.step.cadence) return std::nullopt;
      return CoachCall::info("EASE THE CADENCE", askedDetail,
                             "Ease the cadence back to " + cadenceAsked + ".");
    case Kind::spinUp:
      return CoachCall::info("SPIN IT UP", "Over 80 rpm makes the load kinder",
                             "Spin it up a little. The load's kinder over eighty.");
    case Kind::easeIn:
      return CoachCall::info("EASE INTO IT", target + " W is the target \u00B7 settle there",
                             "Ease into it. Settle at the target.");
    case Kind::holdIt:
      if (m.step.role == Role::work) {
        return CoachCall::push("HOLD IT", "A touch over \u00B7 " + target + " W is plenty",
                               "Hold it there. Don't chase more.");
      }
      return CoachCall::info("STEADY", target + " W is the pace today",
                             "Steady. Hold the pace you were given.");
    case Kind::bringUp:
      return CoachCall::push("BRING IT UP",
                             target + " W asked \u00B7 you're on " + whole(smooth.value_or(r.power)) + " W",
                             "Bring it up a little, to the target.");
    case Kind::easyNow:
      return CoachCall::relax("EASY NOW", "Recovery \u00B7 under " + whole(r.target + 10) + " W",
                              "Easy now. Let the legs recover.");
  }
  return std::nullopt;
}

double CoachHints::zoneFactor(double current, double heartRate, std::pair<std::int64_t, std::int64_t> zone,
                              double dt) {
  auto lo = static_cast<double>(zone.first);
  auto hi = static_cast<double>(zone.second);
  double factor = current;
  if (heartRate - hi > 0.5) {
    factor = current - dt * std::min(0.015, 0.003 + 0.0012 * (heartRate - hi));
  } else if (lo - heartRate > 3) {
    factor = current + dt * std::min(0.004, 0.001 + 0.0003 * (lo - heartRate));
  }
  // A reading that is not a number leaves the factor where it was; a factor
  // that is not a number starts again from no change at all.
  if (std::isnan(factor)) factor = std::isnan(current) ? 1.0 : current;
  return clamped(factor, 0.5, 1.25);
}

std::string CoachHints::spoken(const WorkoutStep& step) {
  double s = step.seconds;
  std::string duration;
  if (s >= 60 && std::fmod(s, 60) == 0) {
    duration = whole(s / 60) + (s == 60 ? " minute" : " minutes");
  } else {
    duration = std::to_string(wholeNumber(std::trunc(s))) + " seconds";
  }
  std::string effort;
  if (step.isFree()) {
    effort = "ridden free";
  } else if (step.heartZone) {
    effort = "in heart zone " + std::to_string(*step.heartZone);
  } else {
    effort = whole(step.upperTarget() * 100) + " percent";
  }
  std::string label = lowered(replacedAll(step.label, "VO\u2082", "V O 2"));
  std::string out = duration + " " + label + ", " + effort;
  if (step.cadence) out += ", " + std::to_string(*step.cadence) + " r p m";
  return out;
}

}  // namespace tavik
