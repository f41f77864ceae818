// Building a route map from a course and its design: the drawn line mapped
// onto the course's distances so forks fall where the course has them,
// resampled every 5 m, rounded, given the course's heights; one line per fork
// that leaves and rejoins the main line smoothly; crossings; the river.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "TavikCore/Courses/MapLap.h"
#include "TavikWorld/Route/RouteMap.h"

namespace tavik {
namespace {

float smooth(float x) {
  return x * x * (3 - 2 * x);
}

struct Knot {
  double s = 0;
  double u = 0;
};

std::vector<GroundPoint> resample(const std::vector<Point2>& pts, const std::vector<double>& dist,
                                  double total, Point2 centre) {
  auto n = static_cast<std::int64_t>(std::ceil(total / 5));
  std::vector<GroundPoint> out;
  if (pts.empty())
    return std::vector<GroundPoint>(static_cast<std::size_t>(std::max<std::int64_t>(n + 1, 0)));
  out.reserve(static_cast<std::size_t>(std::max<std::int64_t>(n + 1, 0)));
  auto put = [&](Point2 p) {
    out.push_back({static_cast<float>(p.x - centre.x), static_cast<float>(p.y - centre.y)});
  };
  std::size_t last = pts.size() - 1;
  // The chord from a point at least 20 m before the end, for points past it.
  std::size_t k = 0;
  for (std::size_t i = last + 1; i-- > 0;)
    if (dist[last] - dist[i] >= 20) {
      k = i;
      break;
    }
  std::size_t j = 0;
  for (std::int64_t i = 0; i <= n; ++i) {
    double x = 5.0 * static_cast<double>(i);
    if (pts.size() == 1) {
      put(pts[0]);
      continue;
    }
    while (j + 2 <= last && x > dist[j + 1]) ++j;
    double t = (x - dist[j]) / std::max(1e-9, dist[j + 1] - dist[j]);
    if (t <= 1) {
      put(pts[j] + (pts[j + 1] - pts[j]) * std::max(t, 0.0));
    } else {
      double span = std::max(1e-9, dist[last] - dist[k]);
      put(pts[last] + (pts[last] - pts[k]) * ((x - dist[last]) / span));
    }
  }
  return out;
}

std::vector<Knot> knotsFor(const std::vector<CourseFork>& forks, double L, bool trueScale) {
  std::vector<Knot> knots{{0, 0}};
  if (!trueScale)
    for (const auto& f : forks) {
      const Knot& k = knots.back();
      if (f.u1 > f.u0 && f.start > k.s + 1 && f.u0 > k.u + 0.001 && L - 1 > f.start + f.mainLength) {
        knots.push_back({f.start, f.u0});
        knots.push_back({f.start + f.mainLength, f.u1});
      }
    }
  knots.push_back({L, 1});
  return knots;
}

double courseDistance(const std::vector<Knot>& knots, double f) {
  std::size_t l = knots.size() - 2;
  for (std::size_t i = 1; i < knots.size(); ++i)
    if (f <= knots[i].u) {
      l = i - 1;
      break;
    }
  double du = knots[l + 1].u - knots[l].u;
  double t = std::clamp((f - knots[l].u) / (du > 1e-9 ? du : 1e-9), 0.0, 1.0);
  return knots[l].s + (knots[l + 1].s - knots[l].s) * t;
}

double elevation(const Course& c, double s) {
  return c.elevation(s);
}

void widen(RouteMap& map, const RoutePolyline& line) {
  for (std::size_t i = 0; i < line.xz.size(); ++i) {
    GroundPoint p = line.xz[i];
    if (!std::isnan(p.x)) map.lo.x = std::min(map.lo.x, p.x), map.hi.x = std::max(map.hi.x, p.x);
    if (!std::isnan(p.z)) map.lo.z = std::min(map.lo.z, p.z), map.hi.z = std::max(map.hi.z, p.z);
  }
  for (float h : line.h)
    if (!std::isnan(h))
      map.minHeight = std::min(map.minHeight, h), map.maxHeight = std::max(map.maxHeight, h);
}

struct Builder {
  Builder(const Course& c, const RouteDesign& d) : base(c), design(d) {}
  const Course& base;
  const RouteDesign& design;
  std::shared_ptr<const MapLap> lap;
  Polyline drawn;
  double L = 0;
  std::vector<CourseFork> forks;
  double V = 2.2, B0 = 0;
  float radius = 16;
  RouteMap map;

  const Course& heightCourse() const { return lap ? lap->course() : base; }

  void branch(std::size_t k, const CourseFork& fork) {
    if (k >= design.splits.size()) return;
    auto split = std::find_if(design.splits.begin(), design.splits.end(), [&](const SplitDesign& s) {
      return std::abs(s.u0 - fork.u0) < 1e-9 && std::abs(s.u1 - fork.u1) < 1e-9;
    });
    if (split == design.splits.end()) return;
    std::vector<Point2> bp = design.branch(*split, drawn);
    if (bp.empty()) return;
    for (auto& p : bp) p = p * map.scale;
    GroundPoint pa = map.main.position(fork.start), pb = map.main.position(fork.start + fork.mainLength);
    Point2 PA{pa.x + map.centre.x, pa.z + map.centre.y}, PB{pb.x + map.centre.x, pb.z + map.centre.y};
    std::size_t m = bp.size();
    Point2 dA = PA - bp[0], dB = PB - bp[m - 1];
    for (std::size_t j = 0; j < m; ++j) {
      double t = static_cast<double>(j) / static_cast<double>(std::max<std::size_t>(1, m - 1));
      bp[j] = bp[j] + dA * (1 - t) + dB * t;
    }
    std::vector<double> cum(m, 0);
    for (std::size_t j = 1; j < m; ++j) {
      Point2 d = bp[j] - bp[j - 1];
      cum[j] = cum[j - 1] + std::hypot(d.x, d.y);
    }
    double G = std::max(1e-6, cum.back());
    for (double& c : cum) c *= fork.altLength / G;
    RoutePolyline line;
    line.length = fork.altLength;
    line.xz = RouteMap::easeOntoMain(resample(bp, cum, fork.altLength, map.centre), map.main, fork.start,
                                     fork.start + fork.mainLength, fork.altLength, radius);
    Course alt = [&] {
      if (lap)
        if (auto it = lap->altCourses().find(fork.id); it != lap->altCourses().end()) return it->second;
      return base.resolving(fork.id, true);
    }();
    double a0 = elevation(alt, 0);
    float hA = map.main.height(fork.start), hB = map.main.height(fork.start + fork.mainLength);
    line.h.resize(line.xz.size());
    for (std::size_t i = 0; i < line.xz.size(); ++i) {
      double u = std::min(fork.altLength, 5.0 * static_cast<double>(i));
      line.h[i] = static_cast<float>((elevation(alt, fork.start + u) - a0) * V + B0);
    }
    if (line.h.empty()) return;
    float dAh = hA - line.h.front(), dBh = hB - line.h.back();
    for (std::size_t i = 0; i < line.h.size(); ++i) {
      double u = std::min(fork.altLength, 5.0 * static_cast<double>(i));
      float head = 1 - smooth(static_cast<float>(std::clamp(u / 150, 0.0, 1.0)));
      float tail = 1 - smooth(static_cast<float>(std::clamp((fork.altLength - u) / 150, 0.0, 1.0)));
      line.h[i] += head * dAh + tail * dBh;
    }
    map.branches[fork.id] = std::move(line);
  }

  void river() {
    if (design.river.size() < 2) return;
    std::vector<GroundPoint> pts;
    for (Point2 p : RouteDesign::catmullRomOpen(design.river)) pts.push_back(map.world(p));
    if (pts.empty()) return;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      GroundPoint a = pts[i], b = pts[i + 1];
      auto c = std::max<std::int64_t>(1, static_cast<std::int64_t>((b - a).length() / 20));
      for (std::int64_t j = 0; j < c; ++j)
        map.river.push_back(a + (b - a) * (static_cast<float>(j) / static_cast<float>(c)));
    }
    map.river.push_back(pts.back());
    map.riverHalfWidth = static_cast<float>(design.riverWidth * 0.5);
  }

  RouteMap run(double relief) {
    drawn = design.polyline(1600);
    double designLength = drawn.cum.empty() ? 1 : std::max(1e-9, drawn.cum.back());
    if (design.isTrueScale()) lap = MapLap::of(design);
    L = lap ? lap->length() : base.totalLength;
    if (lap) {
      forks = lap->forks();
    } else {
      forks = base.forks;
      std::stable_sort(forks.begin(), forks.end(),
                       [](const auto& a, const auto& b) { return a.start < b.start; });
    }
    if (design.isTrueScale()) V = relief, B0 = design.startHeight * relief;
    std::vector<Knot> knots = knotsFor(forks, L, design.isTrueScale());
    map.scale = L / designLength;
    std::vector<Point2> scaled;
    std::vector<double> dist;
    double cumLast = drawn.cum.empty() ? 1 : drawn.cum.back();
    for (std::size_t k = 0; k < drawn.pts.size(); ++k) {
      scaled.push_back(drawn.pts[k] * map.scale);
      dist.push_back(courseDistance(knots, drawn.cum[k] / cumLast));
      map.centre = map.centre + scaled.back();
    }
    if (!scaled.empty()) map.centre = map.centre * (1.0 / static_cast<double>(scaled.size()));
    radius = static_cast<float>(design.tightestBend.value_or(design.streets.empty() ? 16.0 : 10.0));
    map.main.length = L;
    map.main.xz = RouteMap::roundCorners(resample(scaled, dist, L, map.centre), radius, 3, 3);
    const Course& hc = heightCourse();
    double e0 = elevation(hc, 0);
    for (std::size_t i = 0; i < map.main.xz.size(); ++i)
      map.main.h.push_back(
          static_cast<float>((elevation(hc, std::min(L, 5.0 * static_cast<double>(i))) - e0) * V + B0));
    if (design.oneRoadBothWays) map.main.h = RouteMap::levelled(map.main.xz, map.main.h);
    for (std::size_t k = 0; k < forks.size(); ++k) branch(k, forks[k]);
    constexpr float big = std::numeric_limits<float>::max();
    map.lo = {big, big};
    map.hi = {-big, -big};
    map.minHeight = big;
    map.maxHeight = -big;
    widen(map, map.main);
    for (const auto& [id, b] : map.branches) widen(map, b);
    map.crossings = RouteMap::findCrossings(map.main);
    river();
    map.isLoop = design.isLoop;
    map.wraps = design.isTrueScale() || base.request.isLap;
    map.lapForkCount = static_cast<std::int64_t>(forks.size());
    if (design.isTrueScale()) map.lapForkTemplates = forks;
    map.relief = design.isTrueScale() ? relief : 1;
    return std::move(map);
  }
};

}  // namespace

RouteMap RouteMap::build(const Course& base, const RouteDesign& design, double relief) {
  return Builder(base, design).run(relief);
}

std::vector<RouteMap::Crossing> RouteMap::findCrossings(const RoutePolyline& line) {
  std::vector<Crossing> out;
  auto N = static_cast<std::int64_t>(line.length / 30);
  if (N < 9) return out;
  std::vector<GroundPoint> c;
  for (std::int64_t i = 0; i <= N; ++i)
    c.push_back(line.position(std::min(line.length, 30.0 * static_cast<double>(i))));
  for (std::int64_t j = 0; j < N; ++j)
    for (std::int64_t q = j + 4; q <= N - 1; ++q) {
      if (j == 0 && q == N - 1) continue;
      GroundPoint D = c[j + 1] - c[j], E = c[q + 1] - c[q];
      float den = D.cross(E);
      if (std::abs(den) <= 1e-6f) continue;
      GroundPoint w = c[q] - c[j];
      float t = w.cross(E) / den, u = w.cross(D) / den;
      if (t < -0.002f || t > 1.002f || u < -0.002f || u > 1.002f) continue;
      t = std::clamp(t, 0.0f, 1.0f);
      u = std::clamp(u, 0.0f, 1.0f);
      GroundPoint at = c[j] + D * t;
      bool near = std::any_of(out.begin(), out.end(),
                              [&](const Crossing& x) { return (x.point - at).length() < 40; });
      if (near) continue;
      double s1 = 30.0 * (static_cast<double>(j) + t), s2 = 30.0 * (static_cast<double>(q) + u);
      float h1 = line.height(s1), h2 = line.height(s2);
      Crossing x{at, s1, s2, h1, h2};
      if (h2 < h1) x = {at, s2, s1, h2, h1};
      out.push_back(x);
    }
  return out;
}

}  // namespace tavik
