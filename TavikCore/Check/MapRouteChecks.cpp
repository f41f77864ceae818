// The field checks of one route of map.json.
#include <algorithm>
#include <cmath>

#include "TavikCore/Check/IssueNumbers.h"
#include "TavikCore/Check/MapValidationChecker.h"
#include "TavikCore/Courses/CourseRequest.h"
#include "TavikCore/Model/Biome.h"

namespace tavik {

namespace {

constexpr std::int64_t lowestIndex = 1;
constexpr std::int64_t highestIndex = 31;

double distance(Point2 a, Point2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// A fraction `start` < `end` inside the lap; `endMayBeOne` for wind zones.
bool isSpan(double start, double end, bool endMayBeOne) {
  return start >= 0 && start < end && (endMayBeOne ? end <= 1 : end < 1);
}

}  // namespace

std::optional<MapRouteSummary> MapValidation::Checker::checkRoute(const MapFile::Route& route,
                                                                  const std::string& path,
                                                                  const std::optional<Bytes>& contentHash) {
  auto errorsBefore = errorCount();
  checkRouteFields(route, path);
  if (errorCount() > errorsBefore) return std::nullopt;
  return checkLap(route, path, contentHash, errorsBefore);
}

void MapValidation::Checker::checkRouteFields(const MapFile::Route& route, const std::string& path) {
  identifier(route.id, path + ".id");
  text(route.name, path + ".name", MapText::Kind::title);
  text(route.blurb, path + ".blurb", MapText::Kind::blurb);
  if (route.index) {
    if (*route.index < lowestIndex || *route.index > highestIndex)
      error(path + ".index", "built-in indexes are 1 to 31");
    else if (!bundled && !warnedIndex) {
      warning(path + ".index",
              "only maps bundled with the app use an index; it's ignored here (and on any other route)");
      warnedIndex = true;
    }
  }
  for (std::size_t k = 0; k < route.scenery.size(); ++k)
    if (!biomeNamed(route.scenery[k]))
      warning(elementPath(path + ".scenery", k),
              quoted(route.scenery[k]) + " isn't a biome this version knows; it's left out");
  for (std::size_t k = 0; k < route.suits.size(); ++k)
    if (!fromRawValue<CourseType>(route.suits[k]))
      warning(elementPath(path + ".suits", k),
              quoted(route.suits[k]) + " isn't a road type this version knows; it's left out");
  points(route.points, path + ".points", 4, limits.routePoints);
  if (route.points.size() >= 3) checkLoop(route.points, path + ".points");
  if (!(route.startAt >= 0 && route.startAt < 1))
    error(path + ".startAt", "a fraction from 0 up to (not including) 1");
  range(route.startHeight, -500, 9000, path + ".startHeight", "from -500 to 9,000 m");
  if (route.box) checkRouteBox(*route.box, path + ".box");
  checkCity(route, path);
  legs(route.legs, path + ".legs", limits.legs);
  checkWind(route, path);
  checkStreets(route, path);
  nodePath(route.nodes, path + ".nodes", true);
  checkForks(route, path);
}

void MapValidation::Checker::checkLoop(const std::vector<Point2>& pts, const std::string& path) {
  double gap = distance(pts.back(), pts.front());
  double longest = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) longest = std::max(longest, distance(pts[i - 1], pts[i]));
  if (gap > limits.loopGap && gap > 3 * longest)
    error(path,
          "the route doesn't come back to where it starts: its last point is " + IssueNumbers::whole(gap) +
              " m from its first, and no other step is longer than " + IssueNumbers::whole(longest) +
              " m. Routes are loops: take the points all the way round (if the straight back is meant, put "
              "points along it).");
}

void MapValidation::Checker::checkRouteBox(const MapFile::Box& box, const std::string& path) {
  if (!inRange(box.size, limits.minBox, limits.maxBox))
    error(path + ".size", IssueNumbers::whole(box.size) + " m: a box is " +
                              IssueNumbers::whole(limits.minBox) + " m to " +
                              IssueNumbers::whole(limits.maxBox / 1000) + " km across");
  if (!(std::abs(box.origin.x) <= 10'000'000 && std::abs(box.origin.y) <= 10'000'000))
    error(path + ".origin", "is more than 10,000 km away");
}

void MapValidation::Checker::checkCity(const MapFile::Route& route, const std::string& path) {
  std::vector<const std::string*> cities;
  for (const auto& lump : file.world.lumps)
    if (lump.kind == "city") cities.push_back(&lump.name);
  if (route.city) {
    if (std::none_of(cities.begin(), cities.end(),
                     [&](const std::string* name) { return *name == *route.city; }))
      error(path + ".city", quoted(*route.city) + " isn't a city lump in world.lumps");
  } else if (cities.size() >= 2) {
    error(path + ".city",
          "the world has " + std::to_string(cities.size()) + " city lumps; say which this route uses");
  }
}

void MapValidation::Checker::legs(const std::vector<MapFile::Leg>& list, const std::string& path,
                                  std::int64_t max) {
  auto count = static_cast<std::int64_t>(list.size());
  if (count == 0 || count > max)
    error(path, "needs 1 to " + std::to_string(max) + " legs; it has " + std::to_string(count));
  for (std::size_t k = 0; k < list.size(); ++k) {
    const auto& leg = list[k];
    auto at = elementPath(path, k);
    range(leg.length, 1, 100'000, at + ".length", "from 1 m to 100 km");
    if (!(std::abs(leg.grade) <= 50))
      error(at + ".grade", IssueNumbers::plain(leg.grade) + "% isn't a road (and the limit is " +
                               IssueNumbers::plain(limits.maxGrade) + "%)");
    if (leg.kind != "road" && leg.kind != "sprint")
      error(at + ".kind", quoted(leg.kind) + " isn't a kind of leg this version knows (road or sprint)");
    if (leg.name) text(*leg.name, at + ".name", MapText::Kind::label);
  }
}

void MapValidation::Checker::checkWind(const MapFile::Route& route, const std::string& path) {
  for (std::size_t k = 0; k < route.wind.size(); ++k) {
    const auto& zone = route.wind[k];
    auto at = elementPath(path + ".wind", k);
    if (!isSpan(zone.start, zone.end, true))
      error(at, "start and end are fractions of the lap, 0 ≤ start < end ≤ 1");
    range(zone.speed, 0, 30, at + ".speed", "from 0 to 30 m/s");
    range(zone.from, -360, 720, at + ".from", "degrees clockwise from north, 0 to 360");
  }
  atMost(route.wind.size(), limits.windZones, path + ".wind", "wind zones");
}

void MapValidation::Checker::checkStreets(const MapFile::Route& route, const std::string& path) {
  atMost(route.streets.size(), limits.streets, path + ".streets", "streets");
  for (std::size_t k = 0; k < route.streets.size(); ++k) {
    const auto& street = route.streets[k];
    auto at = elementPath(path + ".streets", k);
    if (!(street.start >= 0 && street.start < 1)) error(at + ".start", "a fraction of the lap, 0 up to 1");
    if (k > 0 && street.start < route.streets[k - 1].start)
      warning(at, "streets should be in order round the lap");
    text(street.name, at + ".name", MapText::Kind::label);
  }
}

void MapValidation::Checker::checkForks(const MapFile::Route& route, const std::string& path) {
  atMost(route.forks.size(), limits.forks, path + ".forks", "forks");
  for (std::size_t k = 0; k < route.forks.size(); ++k) {
    const auto& fork = route.forks[k];
    auto at = elementPath(path + ".forks", k);
    if (!isSpan(fork.start, fork.end, false))
      error(at, "start and end are fractions of the lap, 0 ≤ start < end < 1");
    if (k > 0 && fork.start < route.forks[k - 1].end)
      error(at, "forks must be in order round the lap and mustn't overlap");
    points(fork.points, at + ".points", 0, limits.forkPoints);
    legs(fork.legs, at + ".legs", limits.forkLegs);
    if (fork.name) text(*fork.name, at + ".name", MapText::Kind::label);
    nodePath(fork.nodes, at + ".nodes", false);
  }
}

}  // namespace tavik
