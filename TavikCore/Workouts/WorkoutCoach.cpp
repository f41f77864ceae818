#include "TavikCore/Workouts/WorkoutCoach.h"

#include <algorithm>
#include <cmath>

#include "TavikCore/Ride/WholeNumber.h"
#include "TavikCore/Settings/Format.h"
#include "TavikCore/Workouts/WorkoutScripts.h"

namespace tavik {

std::string WorkoutCoach::describe(const WorkoutStep& step) {
  std::string length;
  double s = step.seconds;
  if (!(s >= 60)) {
    length = std::to_string(wholeNumber(std::trunc(std::max(s, 0.0)))) + " s";
  } else if (std::fmod(s, 60) == 0) {
    length = std::to_string(wholeNumber(s / 60)) + " min";
  } else {
    length = Format::clock(s);
  }
  std::string target;
  if (step.isFree()) {
    target = "free ride";
  } else if (step.heartZone) {
    target = "heart zone " + std::to_string(*step.heartZone);
  } else {
    target = std::to_string(wholeNumber(step.from * 100)) + "%";
  }
  std::string out = length + " \u00B7 " + step.label + " \u00B7 " + target;
  if (step.cadence) out += " \u00B7 " + std::to_string(*step.cadence) + " rpm";
  return out;
}

WorkoutCoach::WorkoutCoach(Workout workout) : workout(std::move(workout)), cues(plan(this->workout)) {}

std::vector<WorkoutCoach::Cue> WorkoutCoach::plan(const Workout& workout) {
  return checkIns(spaced(WorkoutScripts::lines(workout)), workout);
}

std::vector<WorkoutCoach::Cue> WorkoutCoach::spaced(std::vector<Cue> cues) {
  std::stable_sort(cues.begin(), cues.end(), [](const Cue& a, const Cue& b) {
    int ra = CoachCall::rank(a.call.style), rb = CoachCall::rank(b.call.style);
    return ra != rb ? ra > rb : a.at < b.at;
  });
  std::vector<Cue> kept;
  for (Cue& cue : cues) {
    bool clear = std::all_of(kept.begin(), kept.end(), [&](const Cue& k) { return std::fabs(k.at - cue.at) >= minGap; });
    if (clear) kept.push_back(std::move(cue));
  }
  std::stable_sort(kept.begin(), kept.end(), [](const Cue& a, const Cue& b) { return a.at < b.at; });
  return kept;
}

std::vector<WorkoutCoach::Cue> WorkoutCoach::checkIns(std::vector<Cue> cues, const Workout& workout) {
  if (workout.steps().empty()) return cues;
  // A quiet stretch is cut into at most this many parts, so a workout of an
  // absurd length still gets a timetable of bounded size.
  constexpr double mostParts = 10'000;
  std::vector<double> times;
  for (const Cue& cue : cues) times.push_back(cue.at);
  times.push_back(workout.duration());
  double last = 0;
  std::int64_t count = 0;
  std::vector<Cue> added;
  for (double t : times) {
    const double gap = t - last;
    if (gap > maxQuiet) {
      const double n = std::min(mostParts, std::max(2.0, std::ceil(gap / 90)));
      for (double k = 1; k < n; ++k) {
        const double at = last + k * gap / n;
        const std::size_t step = workout.stepIndex(at);
        added.push_back({at, WorkoutScripts::checkIn(workout.steps()[step].role, count++),
                         static_cast<std::int64_t>(step), Cue::Source::checkIn});
      }
    }
    last = std::max(last, t);
  }
  cues.insert(cues.end(), added.begin(), added.end());
  std::stable_sort(cues.begin(), cues.end(), [](const Cue& a, const Cue& b) { return a.at < b.at; });
  return cues;
}

std::vector<CoachCall> WorkoutCoach::calls(double from, double to) const {
  std::vector<Call> due;
  if (!(from < to)) return due;
  for (const Cue& cue : cues) {
    if (cue.at > from && cue.at <= to) due.push_back(cue.call);
  }
  return due;
}

}  // namespace tavik
