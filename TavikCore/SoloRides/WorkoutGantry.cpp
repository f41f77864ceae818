#include "TavikCore/SoloRides/WorkoutGantry.h"

#include <algorithm>

#include "TavikCore/Courses/CourseGenerator.h"

namespace tavik {

namespace {

using Kind = WorkoutGantry::Kind;
using Mark = WorkoutGantry::Mark;

Kind kindOf(double p, bool effortLike) {
  return p >= 0.88 || (p >= 0.759999999 && effortLike) ? Kind::tough : Kind::easy;
}

// Earlier kinds first at equal times: cool-down, tough, easy.
void byTime(std::vector<Mark>& marks) {
  std::stable_sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.at < b.at; });
}

}  // namespace

std::optional<Kind> WorkoutGantry::kindNumbered(std::int64_t raw) {
  if (raw < 0 || raw > 2) return std::nullopt;
  return static_cast<Kind>(raw);
}

Kind WorkoutGantry::kind(const WorkoutStep& step) {
  if (step.role == WorkoutStep::Role::cooldown) return Kind::coolDown;
  bool effortLike = step.role == WorkoutStep::Role::work || step.role == WorkoutStep::Role::ramp;
  return kindOf(std::max(step.from, step.to), effortLike);
}

std::vector<Mark> WorkoutGantry::marks(const Workout& workout) {
  std::vector<Mark> out;
  for (std::size_t i = 1; i < workout.steps().size(); ++i) {
    if (workout.steps()[i].seconds >= 0.5) out.push_back({workout.starts()[i], kind(workout.steps()[i])});
  }
  return spaced(std::move(out));
}

std::vector<Mark> WorkoutGantry::marks(const EventSpec& event) {
  if (!event.workout) return {};
  const double C = std::max(30.0, static_cast<double>(event.minutes)) * 60 - 300;
  std::vector<Mark> out;
  double d = 300;
  for (const auto& block : CourseGenerator::intervals(*event.workout, C - 300, 1).blocks) {
    if (!(block.duration >= 0.5)) continue;
    out.push_back({d, kindOf(block.pct, block.kind == Segment::Kind::effort)});
    d += block.duration;
  }
  if (C - 0.5 > d) out.push_back({d, Kind::easy});
  out.push_back({C, Kind::coolDown});
  return spaced(std::move(out));
}

std::vector<Mark> WorkoutGantry::spaced(std::vector<Mark> marks) {
  byTime(marks);
  std::vector<Mark> kept;
  for (const Mark& m : marks) {
    if (m.kind == Kind::coolDown) kept.push_back(m);
  }
  auto clear = [&](const Mark& m, bool anyKind) {
    return std::none_of(kept.begin(), kept.end(), [&](const Mark& k) {
      return (anyKind || k.kind == Kind::tough) && std::fabs(k.at - m.at) < minGap;
    });
  };
  for (const Mark& m : marks) {
    if (m.kind == Kind::tough && clear(m, false)) kept.push_back(m);
  }
  for (const Mark& m : marks) {
    if (m.kind == Kind::easy && clear(m, true)) kept.push_back(m);
  }
  byTime(kept);
  return kept;
}

std::optional<WorkoutGantry::Shown> WorkoutGantry::update(const std::vector<Mark>& marks, double T,
                                                          double D) {
  double dt = 0;
  if (!last) {
    last = Sample{T, D};
  } else {
    dt = T - last->t;
    if (dt > 0) {
      const double raw = std::max(0.0, D - last->d) / dt;
      speed = speed ? *speed + (1 - std::exp(-0.25 * dt)) * (raw - *speed) : raw;
      latest = raw;
      last = Sample{T, D};
    }
  }
  const double v = speed ? std::max(1.5, *speed) : 1.5;
  if (shown) {
    const bool late = T >= shown->at + lateBy && D < shown->distance;
    const bool passed = D - shown->distance >= passMargin;
    const bool listed = std::any_of(marks.begin(), marks.end(), [&](const Mark& m) {
      return std::fabs(m.at - shown->at) < 0.5 && m.kind == shown->kind;
    });
    if (late || passed) {
      doneUpTo = std::max(doneUpTo, shown->at);
      shown.reset();
    } else if (listed) {
      const double ahead = shown->distance - D;
      if (dt > 0 && shown->at - T > 4 && ahead > 35) {
        const double target = D + (shown->at - T) * v;
        const double most = dt * std::max({1.0, 0.2 * v, 0.025 * ahead});
        shown->distance += std::clamp(target - shown->distance, -most, most);
      }
      return shown;
    } else {
      shown.reset();
    }
  }
  if (!shown && speed) {
    auto next = std::find_if(marks.begin(), marks.end(),
                             [&](const Mark& m) { return m.at > T && m.at > doneUpTo + 0.5; });
    if (next != marks.end()) {
      const double L = next->at - T;
      const bool steady = std::fabs(latest - *speed) <= std::max(0.15 * *speed, 0.6);
      if (L < minLead) {
        doneUpTo = std::max(doneUpTo, next->at);
      } else if (L <= lead && *speed >= 2.5 && steady) {
        shown = Shown{next->at, next->kind, D + v * L};
      }
    }
  }
  return shown;
}

}  // namespace tavik
