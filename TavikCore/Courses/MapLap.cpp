#include "TavikCore/Courses/MapLap.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <list>
#include <numbers>
#include <unordered_map>

#include "TavikCore/Courses/CourseGenerator.h"
#include "TavikCore/Courses/LockedBox.h"
#include "TavikCore/Ride/Physics.h"
#include "TavikCore/Settings/Format.h"
#include "TavikCore/Settings/Localizer.h"
#include "TavikFoundation/Crypto/Crypto.h"

namespace tavik {

namespace {

// Least recently used first out; lookups and stores are short and run under the box's lock.
struct LapCache {
  using Entry = std::pair<std::string, std::shared_ptr<const MapLap>>;
  std::list<Entry> order;  // most recent first
  std::unordered_map<std::string, std::list<Entry>::iterator> byID;

  std::shared_ptr<const MapLap> find(const std::string& id) {
    auto found = byID.find(id);
    if (found == byID.end()) return nullptr;
    order.splice(order.begin(), order, found->second);
    return found->second->second;
  }

  void store(const std::string& id, std::shared_ptr<const MapLap> lap) {
    if (auto found = byID.find(id); found != byID.end()) {
      order.erase(found->second);
      byID.erase(found);
    }
    order.emplace_front(id, std::move(lap));
    byID[id] = order.begin();
    while (order.size() > MapLap::cacheCapacity) {
      byID.erase(order.back().first);
      order.pop_back();
    }
  }
};

LockedBox<LapCache>& cache() {
  static LockedBox<LapCache> box{LapCache{}};
  return box;
}

double usable(double metres) {
  return std::isfinite(metres) && metres > 0 ? metres : 0;
}

double roundHalfAway(double x) {
  return std::round(x);
}

void appendFixed(std::string& out, double value, int decimals) {
  char buffer[400];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  out.append(buffer, error == std::errc() ? end : buffer);
}

void appendWhole(std::string& out, double value) {
  const double whole = clamped(std::trunc(value), -9.0e18, 9.0e18);
  out += std::to_string(static_cast<std::int64_t>(std::isnan(whole) ? 0 : whole));
}

void appendStretch(std::string& out, const Segment& s) {
  appendFixed(out, s.length, 2);
  out += ',';
  appendFixed(out, s.grade, 3);
  out += ';';
}

std::string lapSubtitle(double length) {
  std::string distance =
      tr("%@ km", "A distance in kilometres: %@ is the number (12.5).", Format::number(length / 1000, 1));
  return tr("Lap · %@", "A map's lap and its length (8.2 km). Short.", distance);
}

}  // namespace

std::shared_ptr<const MapLap> MapLap::of(const RouteDesign& design) {
  if (auto hit = cache().withLock([&](LapCache& c) { return c.find(design.id); })) return hit;
  std::shared_ptr<const MapLap> built(new MapLap(design));
  cache().withLock([&](LapCache& c) { c.store(design.id, built); });
  return built;
}

std::shared_ptr<const MapLap> MapLap::uncached(const RouteDesign& design) {
  return std::shared_ptr<const MapLap>(new MapLap(design));
}

void MapLap::clearCache() {
  cache().withLock([](LapCache& c) { c = LapCache{}; });
}

std::size_t MapLap::cachedCount() {
  return cache().withLock([](LapCache& c) { return c.order.size(); });
}

MapLap::MapLap(const RouteDesign& design) : design_(design), drawn_(design.polyline(drawnSamples)) {
  const double drawnLength = drawn_.cum.empty() ? 1 : drawn_.cum.back();
  const std::vector<Leg> legs = close(lapLegs(drawnLength));
  for (const Leg& leg : legs) length_ += leg.metres;
  std::vector<Segment> stretches = mainStretches(legs);
  if (!design_.streets.empty()) nameClimbs(stretches);
  forks_ = makeForks(stretches);
  road_ = makeRoad(stretches);

  CourseRequest request;
  request.type = design_.suits.empty() ? CourseType::rolling : design_.suits.front();
  request.intervalStyle = IntervalStyle::threshold;
  request.durationMin = 0;
  request.intensity = Intensity::moderate;
  request.seed = static_cast<std::uint64_t>(design_.index) * 7919 + 17;
  request.mapID = design_.id;
  request.isLap = true;
  course_ = Course(design_.name, lapSubtitle(length_), request, std::move(stretches), forks_, road_,
                   UUID::random());
  for (const CourseFork& f : forks_) altCourses_.emplace(f.id, course_.resolving(f.id, true));
  segments_ = course_.raceSegments();
  physicsText_ = fingerprint();
  auto digest = crypto::sha256(asBytes(physicsText_));
  physicsHash_ = hex(ByteView(digest.data(), 8));
}

// The design's legs (one flat 8 km leg when it has none), scaled to the
// drawn length when the design is drawn to scale.
std::vector<Leg> MapLap::lapLegs(double drawnLength) const {
  std::vector<Leg> legs = design_.legs;
  if (legs.empty()) legs.push_back(Leg::flat(8000, 0));
  double total = 0;
  for (Leg& leg : legs) {
    leg.metres = usable(leg.metres);
    total += leg.metres;
  }
  if (!design_.metresPerUnit) return legs;
  const double target = 10 * roundHalfAway(*design_.metresPerUnit * drawnLength / 10);
  // Legs of no length, or a line of no length, leave nothing to scale by.
  if (!(total > 0) || !std::isfinite(total) || !(target > 0) || !std::isfinite(target)) return legs;
  const double scale = target / total;
  for (Leg& leg : legs) leg.metres = usable(leg.metres * scale);
  return legs;
}

// Each leg cut at the fork points that lie more than 1 m inside it.
std::vector<Segment> MapLap::mainStretches(const std::vector<Leg>& legs) const {
  std::set<double> cuts;
  for (const SplitDesign& split : design_.splits) {
    cuts.insert(roundHalfAway(split.u0 * length_));
    cuts.insert(roundHalfAway(split.u1 * length_));
  }
  std::vector<Segment> out;
  double p = 0;
  for (const Leg& leg : legs) {
    const bool namedThroughout = leg.kind == Leg::Kind::road && leg.grade > 1.5;
    double from = p;
    bool first = true;
    auto piece = [&](double to) {
      std::optional<std::string> label = (first || namedThroughout) ? leg.name : std::nullopt;
      out.push_back(stretch(to - from, leg.grade, leg.kind, std::move(label)));
      from = to;
      first = false;
    };
    for (double c : cuts) {
      if (p + 1 < c && c < p + leg.metres - 1) piece(c);
    }
    piece(p + leg.metres);
    p += leg.metres;
  }
  return out;
}

void MapLap::nameClimbs(std::vector<Segment>& stretches) const {
  auto nameAt = [&](double x) -> std::optional<std::string> {
    if (!(length_ > 0)) return std::nullopt;
    auto name = design_.roadName(x / length_);
    if (name && name->find("Tunnel") != std::string::npos) return std::nullopt;
    return name;
  };
  double start = 0;
  for (std::size_t i = 0; i < stretches.size();) {
    if (stretches[i].kind != Segment::Kind::climb) {
      start += stretches[i++].length;
      continue;
    }
    std::size_t j = i;
    double end = start;
    bool labelled = false;
    for (; j < stretches.size() && stretches[j].kind == Segment::Kind::climb; ++j) {
      end += stretches[j].length;
      labelled = labelled || stretches[j].label.has_value();
    }
    if (!labelled) {
      for (double x : {(start + end) / 2, end - 20, start + 20}) {
        if (auto name = nameAt(x)) {
          stretches[i].label = std::move(name);
          break;
        }
      }
    }
    start = end;
    i = j;
  }
}

LapRoad MapLap::makeRoad(const std::vector<Segment>& stretches) const {
  std::vector<RoadProfile::Run> mainRuns;
  mainRuns.reserve(stretches.size());
  for (const Segment& s : stretches) mainRuns.push_back({s.length, s.grade});
  LapRoad road;
  road.length = length_;
  road.main = RoadProfile(mainRuns, true);
  for (const CourseFork& f : forks_) {
    std::vector<RoadProfile::Run> runs;
    for (const Segment& s : f.altSegments) runs.push_back({s.length, s.grade});
    road.branches[f.id] = RoadProfile::branch(runs, mainRuns, road.main, f.start, f.start + f.mainLength);
  }
  road.forkCount = static_cast<std::int64_t>(forks_.size());
  return road;
}

std::string MapLap::fingerprint() const {
  std::string text = "v" + std::to_string(rulesVersion) + "|" + design_.id + "|";
  for (const Segment& s : course_.segments) appendStretch(text, s);
  for (const CourseFork& f : forks_) {
    text += 'f';
    appendFixed(text, f.start, 2);
    text += ',';
    appendFixed(text, f.mainLength, 2);
    text += ':';
    for (const Segment& s : f.altSegments) appendStretch(text, s);
  }
  for (const RaceSegment& g : segments_) {
    text += g.kind == RaceSegment::Kind::sprint ? "sprint" : "kom";
    appendWhole(text, g.start);
    text += '-';
    appendWhole(text, g.end);
    text += ';';
  }
  for (const WindZone& w : design_.wind) {
    text += 'w';
    appendFixed(text, w.u0, 3);
    text += '-';
    appendFixed(text, w.u1, 3);
    text += '@';
    appendFixed(text, w.speed, 1);
    text += '/';
    appendFixed(text, w.fromDeg, 0);
    text += ';';
  }
  return text;
}

Segment MapLap::stretch(double length, double grade, Leg::Kind kind, std::optional<std::string> label) {
  Segment s;
  const bool sprint = kind == Leg::Kind::sprint;
  s.kind = sprint         ? Segment::Kind::effort
           : grade > 1.5  ? Segment::Kind::climb
           : grade < -1.5 ? Segment::Kind::descent
                          : Segment::Kind::flat;
  s.length = length;
  s.grade = grade;
  s.targetPct = sprint ? 1.3 : CourseGenerator::pctForGrade(grade);
  const double v = Physics::steadySpeed(s.targetPct * 250, grade, referenceMass);
  s.estDuration = length / std::max(v, 0.5);
  s.label = std::move(label);
  return s;
}

const CourseFork* MapLap::fork(std::int64_t line) const {
  if (line < 0) return nullptr;
  for (const CourseFork& f : forks_) {
    if (f.id == line) return &f;
  }
  return nullptr;
}

MapLap::Step MapLap::onMain(double from, double to, const std::set<std::int64_t>& alt) const {
  const bool lapped = to >= length_;
  if (lapped) {
    to -= length_;
    from -= length_;
  }
  for (const CourseFork& f : forks_) {
    if (alt.count(f.id) && from < f.start && f.start <= to) return {f.id, to - f.start, lapped};
  }
  return {-1, to, lapped};
}

MapLap::Step MapLap::advance(std::int64_t line, double s, double by,
                             const std::set<std::int64_t>& alt) const {
  const double n = s + by;
  if (const CourseFork* f = fork(line)) {
    if (n < f->altLength) return {line, n, false};
    const double from = f->start + f->mainLength;
    return onMain(from, n - f->altLength + from, alt);
  }
  return onMain(s, n, alt);
}

Point2 MapLap::heading(double s) const {
  const double f = std::fmod(s / length_, 1.0);
  const Point2 p0 = RouteDesign::point(drawn_, std::max(f - 0.002, 0.0));
  const Point2 p1 = RouteDesign::point(drawn_, std::min(f + 0.002, 1.0));
  const Point2 d = p1 - p0;
  const double size = std::sqrt(d.x * d.x + d.y * d.y);
  if (!(size > 1e-9)) return {0, -1};
  return {d.x / size, d.y / size};
}

double MapLap::crosswind(double s, Point2 heading) const {
  const double u = s / length_;
  for (const WindZone& w : design_.wind) {
    if (w.u0 <= u && u <= w.u1) {
      const double theta = w.fromDeg * std::numbers::pi / 180;
      return -(heading.x * std::cos(theta) + heading.y * std::sin(theta)) * w.speed;
    }
  }
  return 0;
}

double MapLap::grade(std::int64_t line, double s) const {
  const CourseFork* f = fork(line);
  const double x = f ? std::min(f->altLength, std::max(s, 0.0)) : s;
  const RoadProfile& profile = f ? road_.profile(line) : road_.main;
  return (profile.elevation(x + RoadProfile::halfSpan) - profile.elevation(x - RoadProfile::halfSpan)) /
         (2 * RoadProfile::halfSpan) * 100;
}

double MapLap::lineLength(std::int64_t line) const {
  const CourseFork* f = fork(line);
  return f ? f->altLength : length_;
}

double MapLap::mainEquivalent(std::int64_t line, double s) const {
  const CourseFork* f = fork(line);
  if (!f) return s;
  const double t = clamped(s / std::max(f->altLength, 1.0), 0.0, 1.0);
  return f->start + f->mainLength * t;
}

std::optional<std::string> MapLap::roadName(double s) const {
  if (!(length_ > 0) || design_.streets.empty()) return std::nullopt;
  return design_.roadName(s / length_);
}

}  // namespace tavik
