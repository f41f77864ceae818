// The checks of a route as it is ridden: the lap measured along the smoothed
// line, its profile closed, its forks, and the lap the game builds.
#include <algorithm>
#include <cmath>

#include "TavikCore/Check/IssueNumbers.h"
#include "TavikCore/Check/MapValidationChecker.h"
#include "TavikCore/Courses/RouteDesign.h"

namespace tavik {

namespace {

constexpr std::int64_t lineSamples = 1600;
constexpr double flatGrade = 1.5;     // percent; road legs below it take up a lap's net rise
constexpr double shortestMain = 100;  // metres of main road between a fork's junctions
constexpr double meetSlack = 0.5;     // metres the two roads of a built fork may differ in rise

std::string km(double metres) {
  return IssueNumbers::format("%.2f km", metres / 1000);
}

std::string climbsOrDrops(double rise) {
  return rise >= 0 ? "climbs" : "drops";
}

double roundedWhole(double x) {
  return std::round(std::abs(x));
}

std::string designID(const std::string& id, const std::optional<Bytes>& contentHash, bool bundled) {
  if (bundled || !contentHash) return id;
  auto prefix = std::min<std::size_t>(contentHash->size(), 6);
  return id + "@" + hex(ByteView(contentHash->data(), prefix));
}

double lineLength(const std::vector<Point2>& points) {
  double total = 0;
  for (std::size_t i = 1; i < points.size(); ++i)
    total += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
  return total;
}

double rise(const std::vector<Segment>& segments) {
  double total = 0;
  for (const auto& s : segments) total += s.grade / 100 * s.length;
  return total;
}

std::string banner(const RaceSegment& segment) {
  return std::string(segment.kind == RaceSegment::Kind::sprint ? "Sprint" : "KOM") + " " + segment.name +
         " " + IssueNumbers::format("%.1f–%.1f km", segment.start / 1000, segment.end / 1000);
}

}  // namespace

std::vector<double> MapValidation::Checker::closed(const std::vector<MapFile::Leg>& legs,
                                                   const std::vector<double>& lengths) {
  std::size_t count = std::min(legs.size(), lengths.size());
  auto isFlat = [&](std::size_t j) { return std::abs(legs[j].grade) < flatGrade && legs[j].kind == "road"; };
  std::vector<double> grades;
  double net = 0;
  double flats = 0;
  for (std::size_t j = 0; j < count; ++j) {
    grades.push_back(legs[j].grade);
    net += legs[j].grade / 100 * lengths[j];
    if (isFlat(j)) flats += lengths[j];
  }
  if (flats > 0) {
    for (std::size_t j = 0; j < count; ++j)
      if (isFlat(j)) grades[j] -= net / flats * 100;
    return grades;
  }
  if (count == 0) return grades;
  std::size_t longest = 0;
  for (std::size_t j = 1; j < count; ++j)
    if (lengths[j] > lengths[longest]) longest = j;
  // A zero-length longest leg cannot take up a rise; leave the grades alone.
  if (lengths[longest] > 0) grades[longest] -= net / lengths[longest] * 100;
  return grades;
}

std::optional<MapRouteSummary> MapValidation::Checker::checkLap(const MapFile::Route& route,
                                                                const std::string& path,
                                                                const std::optional<Bytes>& contentHash,
                                                                std::size_t errorsBefore) {
  LapProfile lap;
  lap.design = RouteDesign::fromMap(file, route, designID(route.id, contentHash, bundled));
  lap.line = lap.design.polyline(lineSamples);
  lap.scale = route.unitBox(file.world).size;
  double drawn = lap.line.cum.empty() ? 0 : lap.line.cum.back();
  lap.length = std::round(drawn * lap.scale / 10) * 10;
  if (!checkLapLength(route, path, lap)) return std::nullopt;
  checkClosing(route, path, lap);
  for (std::size_t i = 0; i < route.forks.size(); ++i) checkFork(route.forks[i], path, i, lap);
  if (errorCount() > errorsBefore) return std::nullopt;
  auto ridden = MapLap::of(lap.design);
  checkRiddenLap(route, path, *ridden);
  MapRouteSummary summary{route.id,
                          lap.design.id,
                          route.name,
                          ridden->length(),
                          ridden->course().ascent,
                          static_cast<std::int64_t>(ridden->forks().size()),
                          {},
                          ridden->physicsHash(),
                          route.multiplayer,
                          ridden};
  for (const auto& segment : ridden->segments()) summary.banners.push_back(banner(segment));
  return summary;
}

bool MapValidation::Checker::checkLapLength(const MapFile::Route& route, const std::string& path,
                                            LapProfile& lap) {
  double L = lap.length;
  if (!inRange(L, limits.minLap, limits.maxLap)) {
    error(path + ".points",
          "the lap is " + km(L) + " long; a lap is " + km(limits.minLap) + " to " + km(limits.maxLap));
    return false;
  }
  double written = 0;
  for (const auto& leg : route.legs) written += leg.length;
  double k = L / written;
  if (!inRange(k, 0.5, 2)) {
    error(path + ".legs",
          "the legs add up to " + km(written) + " but the road is " + km(L) +
              " long. True-scale legs are stretched to the road; make them add up to its length.");
    return false;
  }
  if (std::abs(k - 1) > 0.05)
    warning(path + ".legs", "the legs add up to " + km(written) + " but the road is " + km(L) +
                                " long, so they're stretched by " +
                                IssueNumbers::format("%+.0f", (k - 1) * 100) + "%");
  double at = 0;
  for (const auto& leg : route.legs) {
    lap.starts.push_back(at);
    lap.lengths.push_back(leg.length * k);
    at += leg.length * k;
  }
  return true;
}

void MapValidation::Checker::checkClosing(const MapFile::Route& route, const std::string& path,
                                          LapProfile& lap) {
  double net = 0;
  for (std::size_t j = 0; j < route.legs.size(); ++j) net += route.legs[j].grade / 100 * lap.lengths[j];
  if (std::abs(net) > limits.closeTolerance)
    error(path + ".legs", "the lap doesn't come back to the height it starts at: it " +
                              std::string(net > 0 ? "climbs" : "drops") + " " +
                              IssueNumbers::whole(roundedWhole(net)) + " m net (at most " +
                              IssueNumbers::whole(limits.closeTolerance) +
                              " m, which the flats are tilted to take up)");
  lap.grades = closed(route.legs, lap.lengths);
  for (std::size_t j = 0; j < lap.grades.size(); ++j)
    if (std::abs(lap.grades[j]) >= limits.maxGrade)
      error(elementPath(path + ".legs", j), IssueNumbers::format("%.1f", std::abs(lap.grades[j])) + "% at " +
                                                km(lap.starts[j]) + " is steeper than the " +
                                                IssueNumbers::plain(limits.maxGrade) + "% limit");
}

void MapValidation::Checker::checkFork(const MapFile::Fork& fork, const std::string& path, std::size_t i,
                                       const LapProfile& lap) {
  auto at = elementPath(path + ".forks", i);
  double a = std::round(fork.start * lap.length);
  double b = std::round(fork.end * lap.length);
  if (b - a < shortestMain) {
    error(at,
          "the main road between the junctions is only " + IssueNumbers::whole(b - a) + " m; at least 100 m");
    return;
  }
  double mainRise = 0;
  for (std::size_t j = 0; j < lap.grades.size(); ++j) {
    double overlap = std::min(b, lap.starts[j] + lap.lengths[j]) - std::max(a, lap.starts[j]);
    if (overlap > 0) mainRise += overlap * lap.grades[j] / 100;
  }
  double drawn = i < lap.design.splits.size()
                     ? lineLength(lap.design.branch(lap.design.splits[i], lap.line)) * lap.scale
                     : 0;
  double written = 0;
  double forkRise = 0;
  for (const auto& leg : fork.legs) {
    written += leg.length;
    forkRise += leg.grade / 100 * leg.length;
  }
  double ratio = written / std::max(drawn, 1.0);
  if (ratio < 0.8 || ratio > 1.25)
    warning(at + ".legs", "the other road's legs add up to " + km(written) + " but it's drawn " + km(drawn) +
                              " long; riders' positions on it will look stretched");
  if (std::abs(forkRise - mainRise) > limits.forkRiseTolerance)
    error(at + ".legs", "the other road " + climbsOrDrops(forkRise) + " " +
                            IssueNumbers::whole(roundedWhole(forkRise)) + " m but the main road " +
                            climbsOrDrops(mainRise) + " " + IssueNumbers::whole(roundedWhole(mainRise)) +
                            " m between the junctions: they must meet again at the same height (within " +
                            IssueNumbers::whole(limits.forkRiseTolerance) + " m)");
}

void MapValidation::Checker::checkRiddenLap(const MapFile::Route& route, const std::string& path,
                                            const MapLap& lap) {
  const auto& forks = lap.forks();
  if (forks.size() != route.forks.size())
    error(path + ".forks",
          std::to_string(static_cast<std::int64_t>(route.forks.size()) -
                         static_cast<std::int64_t>(forks.size())) +
              " fork(s) couldn't be placed on the lap: keep junctions more than a few metres from "
              "each other and from the start line");
  double steepest = 0;
  for (const auto& s : lap.course().segments) steepest = std::max(steepest, std::abs(s.grade));
  for (const auto& fork : forks)
    for (const auto& s : fork.altSegments) steepest = std::max(steepest, std::abs(s.grade));
  if (steepest >= limits.maxGrade)
    error(path, "the lap reaches " + IssueNumbers::format("%.1f", steepest) +
                    "% once its forks are tilted to meet; the limit is " +
                    IssueNumbers::plain(limits.maxGrade) + "%");
  const auto& course = lap.course();
  for (std::size_t j = 0; j < forks.size(); ++j) {
    double from = forks[j].start - 1;
    double to = forks[j].start + forks[j].mainLength - 1;
    double mainRise = 0;
    for (std::size_t m = 0; m < course.segments.size() && m < course.starts.size(); ++m)
      if (course.starts[m] >= from && course.starts[m] < to)
        mainRise += course.segments[m].grade / 100 * course.segments[m].length;
    if (std::abs(rise(forks[j].altSegments) - mainRise) > meetSlack)
      error(elementPath(path + ".forks", j), "the two roads don't meet at the same height");
  }
}

}  // namespace tavik
