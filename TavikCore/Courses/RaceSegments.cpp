// The racing rules' view of a course: its timed climbs and sprints, and the
// keys under which personal bests on them are kept.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "TavikCore/Courses/Course.h"
#include "TavikCore/Settings/Localizer.h"

namespace tavik {

namespace {

constexpr double shortestKom = 500;
constexpr double longestSprint = 1500;

std::optional<RaceSegment::Kind> segmentKind(const Course& course, const CourseFeature& f) {
  if (f.kind == CourseFeature::Kind::climb) {
    if (f.length() >= shortestKom) return RaceSegment::Kind::kom;
    return std::nullopt;
  }
  if (f.rep || f.length() > longestSprint || f.start < course.raceStart || course.segments.empty()) {
    return std::nullopt;
  }
  if (course.segment(f.start + 1).targetPct >= 1.0) return RaceSegment::Kind::sprint;
  return std::nullopt;
}

std::int64_t whole(double x) {
  const double whole = std::round(x);
  if (!std::isfinite(whole)) return 0;
  return static_cast<std::int64_t>(std::clamp(whole, -9.0e18, 9.0e18));
}

}  // namespace

std::vector<RaceSegment> Course::raceSegments() const {
  std::vector<RaceSegment> out;
  for (const CourseFeature& f : features) {
    auto kind = segmentKind(*this, f);
    if (!kind) continue;
    std::string name = f.name ? *f.name
                       : *kind == RaceSegment::Kind::kom
                           ? tr("Climb", "A timed climb segment with no name of its own. Short.")
                           : tr("Sprint", "A timed sprint segment with no name of its own. Short.");
    out.push_back({f.id, *kind, std::move(name), f.start, f.end});
  }
  return out;
}

Course::Place Course::segmentPlace(double d) const {
  if (road) return place(d);
  std::vector<std::size_t> order(forks.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return forks[a].start < forks[b].start; });
  double extra = 0;
  for (std::size_t i : order) {
    const CourseFork& f = forks[i];
    if (f.tookAlt != true) continue;
    if (f.start > d) break;
    if (d < f.start + f.altLength) return {f.id, d - f.start};
    extra += f.altLength - f.mainLength;
  }
  return {-1, d - extra};
}

std::string Course::recordKey() const {
  const CourseRequest& r = request;
  if (!r.solo) {
    return std::string(rawValue(r.type)) + "|" + std::string(rawValue(r.intervalStyle)) + "|" +
           std::to_string(r.durationMin) + "|" + std::string(rawValue(r.intensity)) + "|" +
           std::to_string(r.seed);
  }
  switch (r.solo->mode) {
    case SoloMode::justRide:
      return "solo|ride|" + r.mapID;
    case SoloMode::race:
      return "solo|race|" + r.mapID + "|" + std::to_string(r.solo->raceLaps);
    case SoloMode::workout:
      break;
  }
  return "solo|workout|" + r.solo->workoutID;
}

std::string Course::segmentRecordKey(const RaceSegment& segment) const {
  const Place p = segmentPlace(segment.start);
  // Hundredths first, so 12.4951 m counts as 12.5 and then 13.
  std::int64_t at = whole(std::round(p.s * 100) / 100);
  if (p.line == -1 && road && road->length > 0) {
    std::int64_t lap = whole(road->length);
    if (lap < 2) lap = 1;
    at = ((at % lap) + lap) % lap;
  }
  return recordKey() + "|seg@" + std::to_string(p.line) + "|" + std::to_string(at);
}

}  // namespace tavik
