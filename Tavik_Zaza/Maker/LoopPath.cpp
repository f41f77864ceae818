#include "Tavik_Zaza/Maker/LoopPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Tavik_Zaza/Maker/MapMakerError.h"
#include "Tavik_Zaza/Maker/PlaneMath.h"
#include "Tavik_Zaza/Maker/SpatialIndex.h"

namespace tavik {

using plane::distance;

std::string_view WayBackText::rawValue(WayBack way) {
  switch (way) {
    case WayBack::asRecorded:
      return "loop";
    case WayBack::sameWay:
      return "same";
    case WayBack::byRoads:
      return "roads";
    case WayBack::straight:
      return "straight";
  }
  return "loop";
}

std::optional<WayBack> WayBackText::wayBack(std::string_view raw) {
  for (WayBack way : allCases)
    if (rawValue(way) == raw) return way;
  return std::nullopt;
}

LoopPath::LoopPath(const TrackAnalysis& analysis, WayBack wayBack,
                   const std::optional<std::vector<Point2>>& roads)
    : path(analysis.path), ele(analysis.ele), recorded(analysis.path.size(), true) {
  switch (wayBack) {
    case WayBack::sameWay: {
      std::size_t a = analysis.shape == TrackAnalysis::Shape::outAndBack && analysis.turn ? *analysis.turn
                                                                                          : path.size() - 1;
      path.resize(a + 1);
      ele.resize(a + 1);
      recorded.assign(a + 1, true);
      for (std::size_t i = a; i-- > 1;) {
        path.push_back(path[i]);
        ele.push_back(ele[i]);
        recorded.push_back(false);
      }
      retraced = true;
      turn = a;
      break;
    }
    case WayBack::byRoads: {
      std::vector<Point2> route;
      if (roads)
        for (auto p : *roads)
          if (plane::finite(p)) route.push_back(p);
      if (route.size() < 2) throw MapMakerError("No way back by the roads was found.");
      std::vector<Point2> polyline{path.back()};
      polyline.insert(polyline.end(), route.begin(), route.end());
      polyline.push_back(path.front());
      join(polyline);
      retraced = snapRetraced(path);
      break;
    }
    case WayBack::straight:
    case WayBack::asRecorded: {
      join({path.back(), path.front()});
      bool snapped = snapRetraced(path);
      retraced =
          snapped || (wayBack == WayBack::asRecorded && analysis.shape == TrackAnalysis::Shape::outAndBack);
      break;
    }
  }
  if (path.size() < 8) throw MapMakerError("The track is too short to make a lap.");
}

void LoopPath::join(const std::vector<Point2>& polyline) {
  const Point2 start = path.front();
  for (std::size_t q = 0; q + 1 < polyline.size(); ++q) {
    Point2 a = polyline[q], b = polyline[q + 1];
    double d = distance(a, b);
    if (!std::isfinite(d)) continue;
    auto k = static_cast<std::int64_t>(std::max(1.0, std::round(d / 5)));
    for (std::int64_t j = q == 0 ? 1 : 0; j < k; ++j) {
      Point2 p = a + (b - a) * (double(j) / double(k));
      if (distance(p, start) <= 2.5) continue;
      path.push_back(p);
      ele.push_back(std::nullopt);
      recorded.push_back(false);
    }
  }
}

bool LoopPath::retraces(const std::vector<Point2>& a, const std::vector<Point2>& b) {
  std::vector<Point2> dense;
  for (std::size_t i = 0; i + 1 < a.size(); ++i) {
    double d = distance(a[i], a[i + 1]);
    if (!std::isfinite(d)) continue;
    auto k = static_cast<std::int64_t>(std::max(1.0, std::floor(d / 10)));
    for (std::int64_t j = 0; j < k; ++j) dense.push_back(a[i] + (a[i + 1] - a[i]) * (double(j) / double(k)));
  }
  if (dense.size() < 10) return false;
  SpatialIndex index(b, 20);
  std::size_t matches = 0;
  for (auto p : dense)
    if (!index.within(p, 20).empty()) ++matches;
  return double(matches) >= 0.8 * double(dense.size());
}

namespace {

Point2 directionAt(const std::vector<Point2>& points, std::size_t k) {
  std::size_t lo = k >= 2 ? k - 2 : 0, hi = std::min(k + 2, points.size() - 1);
  Point2 d = points[hi] - points[lo];
  double length = plane::norm(d);
  return length > 1e-6 ? d * (1 / length) : Point2{1, 0};
}

}  // namespace

bool LoopPath::snapRetraced(std::vector<Point2>& points) {
  const std::size_t count = points.size();
  if (count <= 100) return false;
  const std::vector<Point2> original = points;
  SpatialIndex index(original, 12);
  const auto n = static_cast<std::int64_t>(count);
  std::vector<std::optional<std::size_t>> target(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto si = static_cast<std::int64_t>(i);
    std::optional<std::size_t> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (auto j : index.within(original[i], 10)) {
      if (!(j < si - 40 && j >= si - n + 40)) continue;
      double d = distance(original[i], original[static_cast<std::size_t>(j)]);
      if (d < bestDistance) bestDistance = d, best = static_cast<std::size_t>(j);
    }
    if (best && std::abs(plane::dot(directionAt(original, i), directionAt(original, *best))) > 0.75)
      target[i] = best;
  }
  bool pulled = false;
  for (std::size_t i = 0; i < count;) {
    if (!target[i]) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < count && target[end]) ++end;
    const std::size_t runLength = end - i;
    if (runLength >= 6) {
      for (std::size_t l = 0; l < runLength; ++l) {
        double f = std::min(1.0, double(std::min(l, runLength - 1 - l) + 1) * 0.25);
        Point2& p = points[i + l];
        p = p + (original[*target[i + l]] - p) * f;
      }
      pulled = true;
    }
    i = end;
  }
  return pulled;
}

std::size_t LoopPath::startIndex() const {
  if (!retraced || recorded.empty() || !recorded.front()) return 0;
  double lap = TrackAnalysis::pathLength(path) + distance(path.back(), path.front());
  auto steps = static_cast<std::size_t>(std::floor(std::min(0.04 * lap, 250.0) / 5));
  return std::min(path.size() - 1, std::max<std::size_t>(4, steps));
}

std::vector<std::size_t> LoopPath::douglasPeucker(const std::vector<Point2>& points, double tolerance) {
  const std::size_t n = points.size();
  std::vector<std::size_t> all;
  if (n < 3) {
    for (std::size_t i = 0; i < n; ++i) all.push_back(i);
    return all;
  }
  std::vector<bool> kept(n, false);
  kept.front() = kept.back() = true;
  std::vector<std::pair<std::size_t, std::size_t>> stack{{0, n - 1}};
  while (!stack.empty()) {
    auto [s, e] = stack.back();
    stack.pop_back();
    double worst = -1;
    std::size_t k = s;
    for (std::size_t m = s + 1; m < e; ++m) {
      double d = plane::segmentDistance(points[m], points[s], points[e]);
      if (d > worst) worst = d, k = m;
    }
    if (k != s && worst > tolerance) {
      kept[k] = true;
      stack.push_back({s, k});
      stack.push_back({k, e});
    }
  }
  for (std::size_t i = 0; i < n; ++i)
    if (kept[i]) all.push_back(i);
  return all;
}

std::vector<Point2> LoopPath::controlPoints(std::size_t start, double tolerance, std::size_t limit) const {
  // A tolerance of 0 never grows and a limit of 0 is never met: thinning would not end.
  if (path.empty()) throw BadParameter("control points need a lap");
  if (!(tolerance > 0) || !std::isfinite(tolerance))
    throw BadParameter("the thinning tolerance must be positive");
  if (limit < 1) throw BadParameter("control points need a limit of at least 1");
  const std::size_t count = path.size();
  std::vector<Point2> ring;
  for (std::size_t i = 0; i < count; ++i) ring.push_back(path[(start + i) % count]);
  ring.push_back(ring.front());
  std::vector<std::size_t> kept;
  for (;;) {
    kept = douglasPeucker(ring, tolerance);
    kept.pop_back();  // the appended copy of the first point
    if (kept.size() <= limit || !std::isfinite(tolerance * 1.5)) break;
    tolerance *= 1.5;
  }
  std::vector<Point2> out;
  for (std::size_t k = 0; k < kept.size(); ++k) {
    Point2 a = ring[kept[k]], b = ring[kept[(k + 1) % kept.size()]];
    out.push_back(a);
    double d = distance(a, b);
    if (d > 250 && std::isfinite(d)) {
      auto pieces = static_cast<std::int64_t>(std::ceil(d / 200));
      for (std::int64_t j = 1; j < pieces; ++j) out.push_back(a + (b - a) * (double(j) / double(pieces)));
    }
  }
  if (out.size() > 5) return out;
  out.clear();
  const std::size_t every = std::max<std::size_t>(count, 15) / 8;
  for (std::size_t i = 0; i < count; i += every) out.push_back(ring[i]);
  return out;
}

double LoopPath::tightestBend() const {
  const std::size_t n = path.size();
  if (n <= 10) return 16;
  double least = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < n; ++k) {
    Point2 a = path[(k + n - 2) % n], b = path[k], c = path[(k + 2) % n];
    double ab = distance(a, b), bc = distance(b, c), ca = distance(c, a);
    double twiceArea = std::abs(plane::cross(b - a, c - a));
    if (!(ab > 1 && bc > 1 && ca > 4 && twiceArea > 1e-6)) continue;
    least = std::min(least, ab * bc * ca / (2 * twiceArea));
  }
  if (!std::isfinite(least)) return 16;
  return std::clamp(std::round(least), 8.0, 16.0);
}

}  // namespace tavik
