// The ground heights of a made map: gaps in a track's heights, the height
// grid, the ground blended onto the road, the nearest road height, roads
// along a corridor, regions by altitude and an out-and-back's mirror axes.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "Tavik_Zaza/Maker/MapMaker.h"
#include "Tavik_Zaza/Maker/MapMakerOSM.h"
#include "Tavik_Zaza/Maker/PlaneMath.h"
#include "Tavik_Zaza/Maker/ProfileFitter.h"
#include "Tavik_Zaza/Maker/TrackAnalysis.h"
#include "Tavik_Zaza/Maker/WebFetch.h"

namespace tavik {

namespace {

constexpr std::size_t chunkPoints = 800;
constexpr double corridorMargin = 150;

double roundAway(double x) {
  return std::round(x);  // std::round rounds halves away from zero
}

}  // namespace

double MapMaker::rounded(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return roundAway(value * scale) / scale + 0.0;
}

Point2 MapMaker::tidy(Point2 p) {
  return {roundAway(p.x * 100) / 100, roundAway(p.y * 100) / 100};
}

std::vector<double> MapMaker::fillHeights(const std::vector<std::optional<double>>& heights,
                                          const std::vector<Point2>& path) {
  const std::size_t n = heights.size();
  if (n == 0) return {};
  std::size_t known = 0;
  for (const auto& h : heights) known += h.has_value();
  if (known == 0) return std::vector<double>(n, 0.0);
  std::vector<double> out(n);
  if (known == n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = *heights[i];
    return out;
  }
  std::vector<double> d(n, 0.0);
  for (std::size_t k = 1; k < n; ++k) d[k] = d[k - 1] + plane::distance(path[k], path[k - 1]);
  const double ring = d[n - 1] + plane::distance(path[n - 1], path[0]);
  // The last known index at or before each point, round the ring; then the next one.
  std::vector<std::size_t> prev(n), next(n);
  std::size_t last = n;
  for (std::size_t k = n; k-- > 0;)
    if (heights[k]) {
      last = k;
      break;
    }
  for (std::size_t k = 0; k < n; ++k) {
    if (heights[k]) last = k;
    prev[k] = last;
  }
  std::size_t first = 0;
  while (!heights[first]) ++first;
  std::size_t upcoming = first;
  for (std::size_t k = n; k-- > 0;) {
    if (heights[k]) upcoming = k;
    next[k] = upcoming;
  }
  for (std::size_t k = 0; k < n; ++k) {
    if (heights[k]) {
      out[k] = *heights[k];
      continue;
    }
    std::size_t a = prev[k], b = next[k];
    double span = d[b] - d[a];
    if (span < 0) span += ring;
    double along = d[k] - d[a];
    if (along < 0) along += ring;
    out[k] = span > 1e-9 ? *heights[a] + (*heights[b] - *heights[a]) * along / span : *heights[a];
  }
  return out;
}

HeightGrid MapMaker::quantise(const std::vector<float>& samples, std::int64_t w, std::int64_t h,
                              Point2 origin, double cell, double offset, std::optional<double> floor) {
  // Each height is made again where it is needed: a grid of doubles would
  // take four times the room of the samples.
  auto value = [&](std::size_t k) {
    double v = double(samples[k]) + offset;
    return floor ? std::max(v, *floor) : v;
  };
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (std::size_t k = 0; k < samples.size(); ++k) {
    const double v = value(k);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  HeightGrid grid;
  grid.width = w;
  grid.height = h;
  grid.origin = origin;
  grid.cell = cell;
  grid.low = samples.empty() ? -1 : std::floor(lo - 1);
  grid.high = samples.empty() ? 2 : std::ceil(hi + 1);
  if (grid.high <= grid.low + 2) grid.high = grid.low + 2;
  grid.samples.resize(samples.size());
  const double range = grid.high - grid.low;
  for (std::size_t k = 0; k < samples.size(); ++k) {
    double s = (value(k) - grid.low) / range * 65535;
    grid.samples[k] = s <= 0 ? 0 : static_cast<std::uint16_t>(roundAway(std::min(s, 65535.0)));
  }
  return grid;
}

void MapMaker::easeOntoRoad(std::vector<float>& samples, std::int64_t w, std::int64_t h, Point2 origin,
                            double cell, const std::vector<Point2>& road, const std::vector<double>& heights,
                            double inner, double outer) {
  if (road.size() < 2 || heights.size() != road.size()) return;
  if (w <= 0 || h <= 0 || static_cast<std::int64_t>(samples.size()) < w * h) return;
  SpatialIndex index(road, outer);
  Point2 lo = road[0], hi = road[0];
  for (Point2 p : road) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  auto clampIndex = [](double v, std::int64_t top) {
    return static_cast<std::int64_t>(std::clamp(v, 0.0, static_cast<double>(top)));
  };
  const std::int64_t c0 = clampIndex(std::floor((lo.x - outer - origin.x) / cell), w - 1);
  const std::int64_t c1 = clampIndex(std::ceil((hi.x + outer - origin.x) / cell), w - 1);
  const std::int64_t r0 = clampIndex(std::floor((lo.y - outer - origin.y) / cell), h - 1);
  const std::int64_t r1 = clampIndex(std::ceil((hi.y + outer - origin.y) / cell), h - 1);
  for (std::int64_t r = r0; r <= r1; ++r) {
    for (std::int64_t c = c0; c <= c1; ++c) {
      Point2 p = origin + Point2{double(c), double(r)} * cell;
      auto near = index.within(p, outer);
      if (near.empty()) continue;
      double dmin = std::numeric_limits<double>::infinity(), sum = 0, weights = 0;
      for (auto i : near) {
        double d = plane::distance(p, road[std::size_t(i)]);
        dmin = std::min(dmin, d);
        double weight = 1 / std::max(1.0, d * d * d * d);
        sum += heights[std::size_t(i)] * weight;
        weights += weight;
      }
      double t = std::clamp((dmin - inner) / (outer - inner), 0.0, 1.0);
      double ease = 1 - t * t * (3 - 2 * t);
      float& old = samples[std::size_t(r * w + c)];
      old = static_cast<float>(old + (sum / weights - old) * ease);
    }
  }
}

MapMaker::NearestHeight::NearestHeight(const std::vector<Point2>& road, const std::vector<double>& given)
    : index({}, cell) {
  const std::size_t n = road.size();
  std::size_t pieces = static_cast<std::size_t>(TrackAnalysis::pathLength(road) / sampleSpacing);
  if (pieces < 2) pieces = 1;
  const std::size_t stride = std::max<std::size_t>(1, n / pieces);
  std::vector<Point2> points;
  for (std::size_t i = 0; i < std::min(n, given.size()); i += stride) {
    points.push_back(road[i]);
    heights.push_back(given[i]);
  }
  index = SpatialIndex(std::move(points), cell);
}

std::optional<std::size_t> MapMaker::NearestHeight::nearestWithin(Point2 p, double reach) const {
  std::optional<std::size_t> best;
  double bestDistance = 0;
  for (auto i : index.within(p, reach)) {
    double d = plane::distance2(p, index.points[std::size_t(i)]);
    if (!best || d < bestDistance) {
      best = std::size_t(i);
      bestDistance = d;
    }
  }
  return best;
}

double MapMaker::NearestHeight::operator()(Point2 p) const {
  if (heights.empty()) return 0;
  if (auto i = nearestWithin(p, cell)) return heights[*i];
  if (auto i = nearestWithin(p, wider)) return heights[*i];
  std::size_t best = 0;
  for (std::size_t i = 1; i < index.points.size(); ++i)
    if (plane::distance2(p, index.points[i]) < plane::distance2(p, index.points[best])) best = i;
  return heights[best];
}

std::vector<RoadWay> MapMaker::corridorRoads(const std::vector<Point2>& path, const GeoFrame& frame,
                                             MapMakerOSM& osm, const HttpCancel* cancel) {
  if (path.empty()) return {};
  const double lat0 = frame.origin.lat, lon0 = frame.origin.lon;
  const double lonMetres = GeoFrame::metresPerDegreeLonAtEquator * std::cos(lat0 * M_PI / 180);
  std::map<std::int64_t, RoadWay> byID;
  for (std::size_t begin = 0;; begin += chunkPoints) {
    std::size_t end = std::min(path.size(), begin + chunkPoints + 1);
    Point2 lo = path[begin], hi = path[begin];
    for (std::size_t i = begin; i < end; ++i) {
      lo = {std::min(lo.x, path[i].x), std::min(lo.y, path[i].y)};
      hi = {std::max(hi.x, path[i].x), std::max(hi.y, path[i].y)};
    }
    double south = lat0 - (hi.y + corridorMargin) / GeoFrame::metresPerDegreeLat;
    double north = lat0 - (lo.y - corridorMargin) / GeoFrame::metresPerDegreeLat;
    double west = lon0 + (lo.x - corridorMargin) / lonMetres;
    double east = lon0 + (hi.x + corridorMargin) / lonMetres;
    for (auto& way : osm.roads(south, west, north, east, frame, cancel)) byID[way.id] = std::move(way);
    if (end >= path.size()) break;
  }
  std::vector<RoadWay> out;
  out.reserve(byID.size());
  for (auto& [id, way] : byID) out.push_back(std::move(way));
  return out;
}

namespace {

struct Lines {
  double snow;
  double alpine;
};

Lines linesAt(double lat) {
  double a = std::fabs(lat);
  if (a <= 50) return {2500, 1300};
  if (a <= 58) return {1900, 900};
  return {1100, 500};
}

std::string regionName(const std::string& biome) {
  if (biome == "alpine") return "Mountains";
  if (biome == "snow") return "Snowfields";
  return "Countryside";
}

}  // namespace

std::vector<MapMaker::Region> MapMaker::altitudeRegions(const std::vector<Point2>& road,
                                                        const std::vector<double>& heights, double step,
                                                        double target, double lat, const std::string& flavour,
                                                        Box box) {
  const double spacing = std::max(target / 16, 1500.0);
  const Lines lines = linesAt(lat);
  struct Sample {
    Point2 at;
    std::string biome;
  };
  std::vector<Sample> samples;
  std::set<std::string> biomes;
  if (target > 0 && !road.empty() && !heights.empty()) {
    for (double s = 0; s < target; s += spacing) {
      double at = s / step;
      std::size_t i = at >= double(road.size() - 1) ? road.size() - 1 : static_cast<std::size_t>(at);
      double height = heights[std::min(heights.size() - 1, i)];
      std::string biome = height >= lines.snow ? "snow" : height >= lines.alpine ? "alpine" : "village";
      biomes.insert(biome);
      samples.push_back({road[i], std::move(biome)});
    }
  }
  auto region = [&](const std::string& biome, Point2 centre, double radius) {
    return Region{regionName(biome), biome, centre, radius, biome == "village" ? flavour : "alpine"};
  };
  std::vector<Region> out;
  if (biomes.size() > 1) {
    for (const auto& s : samples) out.push_back(region(s.biome, s.at, 0.9 * spacing));
    return out;
  }
  std::string biome = biomes.empty() ? "village" : *biomes.begin();
  Point2 middle = box.origin + Point2{box.size / 2, box.size / 2};
  out.push_back(region(biome, middle, 0.75 * box.size));
  return out;
}

std::optional<MapMaker::MirrorAxes> MapMaker::mirrorAxes(const std::vector<Point2>& road,
                                                         const std::vector<Point2>& ring, std::size_t turn,
                                                         std::size_t start, std::size_t count) {
  if (count != ring.size() || road.size() < 5 || count == 0) return std::nullopt;
  const std::vector<double> positions = ProfileFitter::follow(road, ring);
  const double n = double(count);
  auto mod = [&](double v) { return std::fmod(std::fmod(v, n) + n, n); };
  const double dTurn = mod(double(turn) - double(start));
  const double dStart = mod(n - double(start));
  auto circular = [&](double a, double b) { return std::min(std::fabs(a - b), n - std::fabs(a - b)); };
  auto nearest = [&](double place) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < positions.size(); ++i)
      if (circular(positions[i], place) < circular(positions[best], place)) best = i;
    return best;
  };
  std::size_t f = nearest(dTurn), g = nearest(dStart);
  if (f == g) return std::nullopt;
  return MirrorAxes{f, g};
}

}  // namespace tavik
