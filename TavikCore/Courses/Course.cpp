#include "TavikCore/Courses/Course.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "TavikCore/Courses/CourseGenerator.h"
#include "TavikCore/Ride/Physics.h"

namespace tavik {

namespace {

double usableLength(double length) {
  return std::isfinite(length) && length > 0 ? length : 0;
}

// The largest index whose entry is <= x, 0 when x lies below the second
// entry (or is not a number).
std::size_t lastAtOrBelow(const std::vector<double>& sorted, double x) {
  if (sorted.size() < 2 || !(x >= sorted[1])) return 0;
  auto it = std::upper_bound(sorted.begin(), sorted.end(), x);
  return static_cast<std::size_t>(it - sorted.begin()) - 1;
}

}  // namespace

Course::Course(std::string name, std::string subtitle, CourseRequest request, std::vector<Segment> segments,
               std::vector<CourseFork> forks, std::optional<LapRoad> road, UUID id)
    : id(id),
      name(std::move(name)),
      subtitle(std::move(subtitle)),
      request(std::move(request)),
      segments(std::move(segments)),
      forks(std::move(forks)),
      road(std::move(road)) {
  for (Segment& s : this->segments) s.length = usableLength(s.length);
  build();
}

void Course::build() {
  starts.clear();
  starts.reserve(segments.size());
  totalLength = 0;
  estDuration = 0;
  raceStart = 0;
  raceFinish = -1;
  for (const Segment& s : segments) {
    starts.push_back(totalLength);
    if (s.kind == Segment::Kind::warmup) raceStart = totalLength + s.length;
    if (s.kind == Segment::Kind::cooldown && raceFinish < 0) raceFinish = totalLength;
    totalLength += s.length;
    estDuration += s.estDuration;
  }
  if (raceFinish < 0) raceFinish = totalLength;
  buildLaps();
  buildSamples();
  ascent = 0;
  for (std::size_t i = 1; i < elevations.size(); ++i)
    ascent += std::max(0.0, elevations[i] - elevations[i - 1]);
  features = buildFeatures(segments, starts, elevations);
}

void Course::buildLaps() {
  lapStarts = {0};
  lapForks.clear();
  ownProfile.reset();
  const double lap = road ? road->length : 0;
  if (!(lap > 0)) {
    std::vector<RoadProfile::Run> runs;
    runs.reserve(segments.size());
    for (const Segment& s : segments) runs.push_back({s.length, s.grade});
    ownProfile = RoadProfile(runs, false);
    return;
  }
  std::vector<std::int64_t> order(forks.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::int64_t a, std::int64_t b) { return forks[a].baseStart < forks[b].baseStart; });
  std::size_t next = 0;
  for (std::int64_t p = 0; p < maxLaps; ++p) {
    const double from = static_cast<double>(p) * lap;
    const double to = static_cast<double>(p + 1) * lap;
    std::vector<std::int64_t> onLap;
    while (next < order.size() && forks[order[next]].baseStart < from) ++next;
    double extra = 0;
    for (std::size_t k = next; k < order.size() && forks[order[k]].baseStart < to; ++k) {
      const CourseFork& f = forks[order[k]];
      onLap.push_back(order[k]);
      if (f.tookAlt == true) extra += f.altLength - f.mainLength;
    }
    lapForks.push_back(std::move(onLap));
    lapStarts.push_back(lapStarts.back() + lap + extra);
    if (lapStarts.back() > totalLength + lap) break;
  }
}

void Course::buildSamples() {
  const auto count = static_cast<std::size_t>(std::ceil(totalLength / sampleStep)) + 1;
  elevations.assign(count, startElevation);
  for (std::size_t i = 0; i < count; ++i) {
    elevations[i] = elevation(std::min(totalLength, sampleStep * static_cast<double>(i)));
  }
}

std::vector<CourseFeature> Course::buildFeatures(const std::vector<Segment>& segments,
                                                 const std::vector<double>& starts,
                                                 const std::vector<double>& elevations) {
  auto sampleAt = [&](double d) {
    if (elevations.empty()) return startElevation;
    double index = std::round(d / sampleStep);
    index = clamped(index, 0.0, static_cast<double>(elevations.size() - 1));
    return elevations[static_cast<std::size_t>(index)];
  };
  std::vector<CourseFeature> out;
  std::int64_t candidates = 0;
  for (std::size_t a = 0; a < segments.size();) {
    const Segment& first = segments[a];
    const bool climb = first.kind == Segment::Kind::climb;
    if (!climb && first.kind != Segment::Kind::effort) {
      ++a;
      continue;
    }
    std::size_t b = a;
    while (b + 1 < segments.size() && segments[b + 1].kind == first.kind &&
           (climb || segments[b + 1].rep == first.rep)) {
      ++b;
    }
    CourseFeature f;
    f.id = candidates++;
    f.kind = climb ? CourseFeature::Kind::climb : CourseFeature::Kind::effort;
    f.start = starts[a];
    f.end = starts[b] + segments[b].length;
    for (std::size_t i = a; i <= b; ++i) f.estDuration += segments[i].estDuration;
    f.avgGrade = (sampleAt(f.end) - sampleAt(f.start)) / std::max(1.0, f.end - f.start) * 100;
    if (climb) {
      for (std::size_t i = a; i <= b && !f.name; ++i) f.name = segments[i].label;
    } else {
      f.name = first.label;
    }
    f.rep = first.rep;
    f.repCount = first.repCount;
    a = b + 1;
    if (climb && !(f.end - f.start >= 250 && f.avgGrade >= 2.5)) continue;
    out.push_back(std::move(f));
  }
  return out;
}

std::optional<std::size_t> Course::boundary(double d) const {
  if (std::abs(d - totalLength) < 0.5) return segments.size();
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (std::abs(starts[i] - d) < 0.5) return i;
  }
  return std::nullopt;
}

Course Course::resolving(std::int64_t forkID, bool alt) const {
  auto found = std::find_if(forks.begin(), forks.end(), [&](const CourseFork& f) { return f.id == forkID; });
  if (found == forks.end() || found->tookAlt) return *this;
  const CourseFork fork = *found;
  std::vector<CourseFork> updated = forks;
  auto& mine = updated[static_cast<std::size_t>(found - forks.begin())];
  std::vector<Segment> laid = segments;
  if (alt) {
    auto c = boundary(fork.start);
    auto e = boundary(fork.start + fork.mainLength);
    if (c && e && *c < *e) {
      laid.erase(laid.begin() + static_cast<std::ptrdiff_t>(*c),
                 laid.begin() + static_cast<std::ptrdiff_t>(*e));
      laid.insert(laid.begin() + static_cast<std::ptrdiff_t>(*c), fork.altSegments.begin(),
                  fork.altSegments.end());
      for (CourseFork& f : updated) {
        if (f.start > fork.start) f.start += fork.altLength - fork.mainLength;
      }
    } else {
      alt = false;  // the alternative cannot be laid into the stretches
    }
  }
  mine.tookAlt = alt;
  return Course(name, subtitle, request, std::move(laid), std::move(updated), road, id);
}

std::size_t Course::segmentIndex(double x) const {
  return lastAtOrBelow(starts, x);
}

const Segment& Course::segment(double x) const {
  return segments.at(segmentIndex(x));
}

Course::Place Course::place(double x) const {
  const double lap = road ? road->length : 0;
  if (!(lap > 0)) return {-1, x};
  std::size_t h = lastAtOrBelow(lapStarts, x);
  h = std::min(h, lapForks.empty() ? 0 : lapForks.size() - 1);
  const double r = x - lapStarts[h];
  if (h >= lapForks.size()) return {-1, r};
  double s = 0;
  for (std::int64_t index : lapForks[h]) {
    const CourseFork& f = forks[static_cast<std::size_t>(index)];
    const double o = f.baseStart - static_cast<double>(h) * lap;
    if (r < s + o) break;
    if (f.tookAlt == true) {
      if (r < s + o + f.altLength) return {f.id, r - o - s};
      s += f.altLength - f.mainLength;
    }
  }
  return {-1, r - s};
}

std::pair<const RoadProfile*, double> Course::profileAt(double x) const {
  if (road) {
    Place p = place(x);
    return {&road->profile(p.line), p.s};
  }
  if (ownProfile) return {&*ownProfile, std::min(totalLength, std::max(0.0, x))};
  return {nullptr, 0};
}

double Course::elevation(double x) const {
  auto [profile, s] = profileAt(x);
  return profile ? profile->elevation(s) + startElevation : startElevation;
}

double Course::grade(double x) const {
  auto [profile, s] = profileAt(x);
  return profile ? profile->grade(s) : 0;
}

double Course::targetPct(double x) const {
  const Segment& s = segment(x);
  if (request.solo && request.solo->mode != SoloMode::workout && s.kind != Segment::Kind::effort) {
    return CourseGenerator::roadPct(grade(x), s.kind, request.solo->mode);
  }
  return s.targetPct;
}

std::optional<CourseFeature> Course::feature(double x) const {
  for (const auto& f : features) {
    if (f.start <= x && x < f.end) return f;
  }
  return std::nullopt;
}

std::optional<CourseFeature> Course::nextFeature(double x) const {
  for (const auto& f : features) {
    if (f.start > x) return f;
  }
  return std::nullopt;
}

std::optional<CourseFork> Course::nextFork(double x) const {
  const CourseFork* best = nullptr;
  for (const auto& f : forks) {
    if (f.tookAlt || !(f.start >= x - 1)) continue;
    if (!best || f.start < best->start) best = &f;
  }
  if (!best) return std::nullopt;
  return *best;
}

double Course::remainingTime(double x) const {
  if (!(x < totalLength) || segments.empty()) return 0;
  const std::size_t i = segmentIndex(x);
  const Segment& s = segments[i];
  const double f = clamped((x - starts[i]) / std::max(1.0, s.length), 0.0, 1.0);
  double left = s.estDuration * (1 - f);
  for (std::size_t k = i + 1; k < segments.size(); ++k) left += segments[k].estDuration;
  return left;
}

double Course::minElevation() const {
  return elevations.empty() ? 0 : *std::min_element(elevations.begin(), elevations.end());
}

double Course::maxElevation() const {
  return elevations.empty() ? 0 : *std::max_element(elevations.begin(), elevations.end());
}

double Course::estimatedTSS() const {
  const double d = std::max(1.0, estDuration);
  double stress = 0;
  for (const Segment& s : segments) stress += std::pow(s.targetPct, 4) * s.estDuration;
  const double intensity = std::pow(stress / d, 0.25);
  return intensity * intensity * (d / 3600) * 100;
}

std::int64_t Course::effortCount() const {
  return std::count_if(features.begin(), features.end(),
                       [](const CourseFeature& f) { return f.kind == CourseFeature::Kind::effort; });
}

std::int64_t Course::climbCount() const {
  return std::count_if(features.begin(), features.end(),
                       [](const CourseFeature& f) { return f.kind == CourseFeature::Kind::climb; });
}

}  // namespace tavik
