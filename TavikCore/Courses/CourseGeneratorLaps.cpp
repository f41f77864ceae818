// A generated plan laid over the laps of a true-scale map: the road takes the
// lap's grades, cut at the lap's own stretch boundaries, while the plan's
// power targets and timings stay; the lap's forks repeat on every lap.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "TavikCore/Courses/CourseGenerator.h"
#include "TavikCore/Courses/MapLap.h"

namespace tavik {

namespace {

using Kind = Segment::Kind;

constexpr std::size_t maxFitted = 20'000;

// The lap stretch at W: its index and where it ends.
std::pair<std::size_t, double> lapStretchAt(const Course& lap, double length, double w) {
  const auto& starts = lap.starts;
  const auto it = std::upper_bound(starts.begin() + 1, starts.end(), w + 0.0001);
  if (it == starts.end()) return {starts.size() - 1, length};
  return {static_cast<std::size_t>(it - starts.begin()) - 1, *it};
}

void fitOne(const Segment& made, double from, const Course& lap, double length, std::vector<Segment>& out) {
  double pos = from;
  double left = made.length;
  for (bool first = true; out.size() < maxFitted; first = false) {
    double w = std::fmod(pos, length);
    if (w < 0) w += length;
    if (length - w < 0.05) {
      pos = std::round(pos / length) * length;
      w = 0;
    }
    const auto [k, end] = lapStretchAt(lap, length, w);
    const double piece = std::max(std::min(end - w, left), std::min(0.05, left));
    Segment s;
    const double grade = lap.segments[k].grade;
    const bool road = made.kind == Kind::flat || made.kind == Kind::climb || made.kind == Kind::descent;
    s.kind = road ? CourseGenerator::kindForGrade(grade) : made.kind;
    s.length = piece;
    s.grade = grade;
    s.targetPct = made.targetPct;
    s.rep = made.rep;
    s.repCount = made.repCount;
    s.estDuration = piece * made.estDuration / made.length;
    if (first) s.label = made.label;
    out.push_back(std::move(s));
    left -= piece;
    pos += piece;
    if (left <= 0.001) break;
  }
}

// Where racing starts and ends on these stretches, as a course counts them.
std::pair<double, double> raceSpan(const std::vector<Segment>& segments) {
  double total = 0, start = 0;
  std::optional<double> finish;
  for (const Segment& s : segments) {
    if (s.kind == Kind::warmup) start = total + s.length;
    if (s.kind == Kind::cooldown && !finish) finish = total;
    total += s.length;
  }
  return {start, finish.value_or(total)};
}

// The length-weighted mean target over [a, b]; 0.7 when nothing overlaps.
double meanTarget(const std::vector<Segment>& segments, const std::vector<double>& starts, double a,
                  double b) {
  double weight = 0, sum = 0;
  auto i = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), a) - starts.begin());
  for (i = i ? i - 1 : 0; i < segments.size() && starts[i] < b; ++i) {
    const double overlap = std::min(b, starts[i] + segments[i].length) - std::max(a, starts[i]);
    if (overlap <= 0) continue;
    weight += overlap;
    sum += overlap * segments[i].targetPct;
  }
  return weight > 0 ? sum / weight : 0.7;
}

std::vector<CourseFork> lapForks(const MapLap& lap, const std::vector<Segment>& fitted, double laps) {
  std::vector<double> starts;
  starts.reserve(fitted.size());
  double total = 0;
  for (const Segment& s : fitted) {
    starts.push_back(total);
    total += s.length;
  }
  const auto [raceStart, raceFinish] = raceSpan(fitted);
  const auto& own = lap.forks();
  const auto count = static_cast<std::int64_t>(own.size());
  std::vector<CourseFork> out;
  const double lastLap = std::ceil(laps);
  for (std::int64_t j = 0; j <= lastLap && count > 0; ++j) {
    const double offset = static_cast<double>(j) * lap.length();
    if (offset > raceFinish) break;  // every later fork ends past the finish too
    for (const CourseFork& f : own) {
      CourseFork fork = f;
      fork.id = f.id + j * count;
      fork.start = fork.baseStart = f.start + offset;
      fork.tookAlt.reset();
      if (!(fork.start > raceStart + 1 && fork.start + fork.mainLength < raceFinish - 1)) continue;
      const double target = meanTarget(fitted, starts, fork.start, fork.start + fork.mainLength);
      for (Segment& s : fork.altSegments) s.targetPct = target;
      out.push_back(std::move(fork));
    }
  }
  return out;
}

// Whatever locale the process runs in: the subtitle is stored with the course.
std::string oneDecimal(double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
  return std::string(text, result.ptr);
}

}  // namespace

Course CourseGenerator::fitToLaps(const std::string& name, const std::string& subtitle,
                                  const CourseRequest& req, const std::vector<Segment>& segments) {
  return fitToLaps(name, subtitle, req, segments, req.design());
}

Course CourseGenerator::fitToLaps(const std::string& name, const std::string& subtitle,
                                  const CourseRequest& req, const std::vector<Segment>& segments,
                                  const RouteDesign& design) {
  const auto lap = MapLap::of(design);
  const double length = lap->length();
  if (!(length > 1) || lap->course().segments.empty())
    return Course(name, subtitle, req, segments, {}, std::nullopt, UUID::random());
  std::vector<Segment> fitted;
  double made = 0;
  for (const Segment& s : segments) {
    if (s.length > 0.001) fitOne(s, made, lap->course(), length, fitted);
    made += s.length;
  }
  const double laps = made / length;
  std::vector<CourseFork> forks = lapForks(*lap, fitted, laps);
  const std::string lapsText = std::abs(laps - 1) < 0.05 ? "1 lap" : oneDecimal(laps) + " laps";
  const std::string full = subtitle + " · " + lapsText + " of " + oneDecimal(length / 1000) + " km";
  return Course(name, full, req, std::move(fitted), std::move(forks), lap->road(), UUID::random());
}

}  // namespace tavik
