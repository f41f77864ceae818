#include "Tavik_Zaza/Maker/MapMakerProfile.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "TavikCore/Community/MapText.h"
#include "Tavik_Zaza/Maker/LabelText.h"
#include "Tavik_Zaza/Maker/PlaneMath.h"
#include "Tavik_Zaza/Maker/RoadNames.h"
#include "Tavik_Zaza/Maker/TerrainTiles.h"
#include "Tavik_Zaza/Maker/WebFetch.h"

namespace tavik {

namespace {

constexpr double waypointReach = 300;

bool isLabel(const std::string& text) {
  return !MapText::problem(text, MapText::Kind::label);
}

std::size_t clampIndex(double v, std::size_t n) {
  if (!(v > 0)) return 0;
  return v >= double(n - 1) ? n - 1 : static_cast<std::size_t>(v);
}

std::size_t wrap(std::int64_t v, std::size_t n) {
  std::int64_t m = static_cast<std::int64_t>(n);
  return static_cast<std::size_t>(((v % m) + m) % m);
}

}  // namespace

std::optional<std::string> MapMakerProfile::Names::at(double distance) const {
  if (roads_.empty()) return std::nullopt;
  return roads_[clampIndex(std::floor(double(roads_.size()) * (distance / length_)), roads_.size())];
}

std::optional<std::string> MapMakerProfile::Names::over(double from, double to) const {
  if (roads_.empty() || !(to > from)) return std::nullopt;
  const double n = double(roads_.size());
  std::int64_t i0 = std::max<std::int64_t>(0, static_cast<std::int64_t>(from / length_ * n));
  std::int64_t i1 =
      std::min<std::int64_t>(std::int64_t(roads_.size()) - 1, static_cast<std::int64_t>(to / length_ * n));
  if (i1 < i0) return std::nullopt;
  std::map<std::string, int> counts;  // sorted, so the first of equals is the first in text order
  for (std::int64_t i = i0; i <= i1; ++i)
    if (const auto& name = roads_[std::size_t(i)]) ++counts[*name];
  std::optional<std::string> best;
  int most = 0;
  for (const auto& [name, count] : counts)
    if (count > most) best = name, most = count;
  return best;
}

std::string MapMakerProfile::Names::unique(const std::string& wanted, const std::string& fallback) {
  const std::string base = isLabel(wanted) ? wanted : fallback;
  for (const char* suffix : suffixes) {
    std::string candidate = base + suffix;
    if (used_.contains(candidate) || !isLabel(candidate)) continue;
    used_.insert(candidate);
    return candidate;
  }
  return base;
}

double MapMakerProfile::cellFor(double side) {
  return std::max(5 * std::ceil(side / 12000), 10.0);
}

std::int64_t MapMakerProfile::samplesFor(double side, double cell) {
  return static_cast<std::int64_t>(std::ceil(side / cell)) + 1;
}

MapMakerProfile::Ground MapMakerProfile::layGround(const TerrainDEM& dem, GeoFrame::LatLon origin,
                                                   MapMaker::Box box, const std::vector<Point2>& drawn,
                                                   std::vector<double>& profile, const HttpCancel* cancel) {
  Ground g;
  g.cell = cellFor(box.size);
  g.n = samplesFor(box.size, g.cell);
  g.samples.assign(std::size_t(g.n * g.n), 0.0f);
  const double lonMetres = GeoFrame::metresPerDegreeLonAtEquator * std::cos(origin.lat * M_PI / 180);
  for (std::int64_t r = 0; r < g.n; ++r) {
    double lat = origin.lat - (box.origin.y + double(r) * g.cell) / GeoFrame::metresPerDegreeLat;
    for (std::int64_t c = 0; c < g.n; ++c) {
      double lon = origin.lon + (box.origin.x + double(c) * g.cell) / lonMetres;
      g.samples[std::size_t(r * g.n + c)] = static_cast<float>(dem.heightAt(lat, lon));
    }
    if (r % rowsPerCancelCheck == 0) checkCancel(cancel);
  }
  g.grid = MapMaker::quantise(g.samples, g.n, g.n, box.origin, g.cell, 0, std::nullopt);
  profile.resize(drawn.size());
  for (std::size_t i = 0; i < drawn.size(); ++i) profile[i] = g.grid.heightAtMetres(drawn[i]);
  double lowest = profile.empty() ? 1 : *std::min_element(profile.begin(), profile.end());
  if (lowest < 1) {
    g.lift = 1 - lowest;
    g.grid = {};  // one grid at a time
    g.grid = MapMaker::quantise(g.samples, g.n, g.n, box.origin, g.cell, g.lift, std::nullopt);
  }
  for (double& h : profile) h += g.lift;
  checkCancel(cancel);
  return g;
}

double MapMakerProfile::shortestLeg(double lapLength) {
  return lapLength < 8000 ? 30 : 50;
}

std::optional<MapMaker::MirrorAxes> MapMakerProfile::axesOf(const LoopPath& path,
                                                            const std::vector<Point2>& drawn) {
  if (!path.turn || path.path.empty()) return std::nullopt;
  const std::size_t start = path.startIndex(), count = path.path.size();
  std::vector<Point2> ring(count);
  for (std::size_t k = 0; k < count; ++k) ring[k] = path.path[(k + start) % count];
  return MapMaker::mirrorAxes(drawn, ring, *path.turn, start, count);
}

MapMakerProfile::Fitted MapMakerProfile::fit(const std::vector<double>& raw, const Lap& lap,
                                             MapMaker::HeightSource heights,
                                             const std::optional<MapMaker::MirrorAxes>& axes) {
  const bool terrain = heights == MapMaker::HeightSource::terrain;
  const double sigma = terrain ? 40 : 60;
  const double tolerance = terrain ? 1.5 : 2.0;
  const double minLeg = shortestLeg(lap.length);
  Fitted out;
  out.profile =
      ProfileFitter::limitSlopes(ProfileFitter::smooth(raw, sigma / lap.step, true), lap.step, maxGrade);
  std::vector<double>& p = out.profile;
  const std::size_t n = p.size();
  if (axes) {
    const std::int64_t turn = std::int64_t(axes->turn), axis = std::int64_t(axes->axis);
    for (std::size_t i = 0; i < n; ++i) {
      std::size_t j = wrap(2 * turn - std::int64_t(i), n);
      if (i < j) p[i] = p[j] = (p[i] + p[j]) / 2;
    }
    const std::size_t s = wrap(turn - axis, n);
    std::vector<double> half(s + 1);
    for (std::size_t k = 0; k <= s; ++k) half[k] = p[(std::size_t(axis) + k) % n];
    auto legs = ProfileFitter::fit(half, lap.step, tolerance, minLeg, maxLegs, false);
    legs = ProfileFitter::mirrored(ProfileFitter::joinBothWays(legs));
    const double total = ProfileFitter::totalLength(legs);
    const double by = total * double(wrap(std::int64_t(n) - axis, n)) * lap.step / (2 * double(s) * lap.step);
    out.legs = ProfileFitter::finish(ProfileFitter::rotated(legs, by), lap.length);
  } else {
    auto legs = ProfileFitter::fit(p, lap.step, tolerance, minLeg, maxLegs, true);
    legs = ProfileFitter::joinClimbs(ProfileFitter::finish(legs, lap.length));
    for (auto& leg : legs) leg.grade = std::round(leg.grade * 100) / 100;
    out.legs = std::move(legs);
  }
  out.startHeight = p.empty() ? 0 : p[0];
  return out;
}

int MapMakerProfile::sprintCount(double lapLength) {
  if (lapLength < 4000) return 1;
  return static_cast<int>(std::min(std::floor(lapLength / 12000) + 1, 4.0));
}

double MapMakerProfile::sprintLength(double lapLength) {
  if (lapLength < 6000) return 200;
  return lapLength > 40000 ? 400 : 300;
}

std::vector<std::string> MapMakerProfile::sprintNames(const std::vector<ProfileFitter::Span>& spans,
                                                      double lapLength, Names& names) {
  std::vector<std::string> named;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    const auto& span = spans[k];
    std::string fallback = span.upper >= lapLength - 1
                               ? "Finish Sprint"
                               : std::string(ordinals[std::min<std::size_t>(k, 4)]) + " Sprint";
    auto road = names.at((span.lower + span.upper) / 2);
    if (road && labeltext::length(*road) <= 41)
      named.push_back(names.unique(*road + " Sprint", fallback));
    else
      named.push_back(names.unique(fallback, "Sprint"));
  }
  return named;
}

std::vector<MapMakerProfile::Leg> MapMakerProfile::addSprints(const std::vector<Leg>& legs, const Lap& lap,
                                                              Names& names) {
  const double L = lap.length;
  auto spans = ProfileFitter::sprintSpans(legs, lap.drawn, lap.step, sprintCount(L), sprintLength(L));
  return ProfileFitter::insertSprints(legs, spans, sprintNames(spans, L, names));
}

std::string MapMakerProfile::genericClimbName(double length, double grade) {
  if (length < 2500 && grade >= 7) return "The Wall";
  if (length >= 4000) return "The Long Climb";
  if (length < 1000) return "The Ramp";
  return "The Climb";
}

std::vector<MapMakerProfile::Climb> MapMakerProfile::nameClimbs(
    std::vector<Leg>& legs, const Lap& lap, const std::vector<GPXTrack::Waypoint>& waypoints,
    GeoFrame::LatLon origin, Names& names) {
  auto climbs = ProfileFitter::climbs(legs);
  const double cosLat = std::cos(origin.lat * M_PI / 180);
  std::vector<std::pair<Point2, std::string>> placed;
  for (const auto& w : waypoints)
    placed.push_back({{(w.lon - origin.lon) * cosLat * GeoFrame::metresPerDegreeLonAtEquator,
                       (origin.lat - w.lat) * GeoFrame::metresPerDegreeLat},
                      w.name});
  const std::size_t N = lap.drawn.size();
  for (const auto& climb : climbs) {
    const double length = climb.end - climb.start;
    const double grade = climb.rise / std::max(1.0, length) * 100;
    const std::string generic = genericClimbName(length, grade);
    std::optional<std::string> wanted;
    if (N > 0) {
      Point2 top = lap.drawn[std::min(N - 1, clampIndex(std::floor(climb.end / lap.length * double(N)), N))];
      for (const auto& [at, name] : placed) {
        if (!(plane::distance(at, top) < waypointReach)) continue;
        if (auto cleaned = RoadNames::clean(name); cleaned && labeltext::length(*cleaned) <= 39)
          wanted = "Climb to " + *cleaned;
        break;
      }
    }
    if (!wanted) wanted = names.over(climb.start, climb.end);
    legs[climb.leg].name = names.unique(wanted.value_or(generic), generic);
  }
  return climbs;
}

std::function<double(Point2)> MapMakerProfile::groundFunction(const std::optional<HeightGrid>& grid,
                                                              const std::vector<Point2>& drawn,
                                                              const std::vector<double>& profile) {
  if (grid) {
    auto shared = std::make_shared<const HeightGrid>(*grid);
    return [shared](Point2 p) { return shared->heightAtMetres(p); };
  }
  auto nearest = std::make_shared<const MapMaker::NearestHeight>(drawn, profile);
  return [nearest](Point2 p) { return (*nearest)(p); };
}

}  // namespace tavik
