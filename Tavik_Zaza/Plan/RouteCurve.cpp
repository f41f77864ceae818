#include "Tavik_Zaza/Plan/RouteCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "TavikCore/Courses/RouteDesign.h"

namespace tavik {

namespace {

double dot(Point2 a, Point2 b) {
  return a.x * b.x + a.y * b.y;
}
double norm(Point2 a) {
  return std::sqrt(dot(a, a));
}

}  // namespace

double RouteCurve::wrap(double u) {
  double r = std::fmod(u, 1.0);
  return r < 0 ? r + 1 : r;
}

RouteCurve::RouteCurve(const std::vector<Point2>& points, double startAt) : controlCount(points.size()) {
  const auto n = static_cast<std::int64_t>(points.size());
  if (n < 2) {
    pts = points;
    if (n == 1) cum = {0};
    return;
  }
  pts = RouteDesign::catmullRom(points, true, budget);
  per = n <= 320 ? budget / n : 4;
  const auto m = static_cast<std::int64_t>(pts.size());
  if (startAt > 0 && m > 0) {
    double scaled = std::floor(startAt * double(m));
    // A start beyond any lap count turns nothing: the lap keeps its first sample.
    std::int64_t r =
        std::isfinite(scaled) && std::fabs(scaled) < 9.0e18 ? static_cast<std::int64_t>(scaled) % m : 0;
    std::rotate(pts.begin(), pts.begin() + r, pts.end());
    rotation = r;
  }
  pts.push_back(pts.front());
  cum.assign(pts.size(), 0);
  for (std::size_t i = 1; i < pts.size(); ++i) cum[i] = cum[i - 1] + norm(pts[i] - pts[i - 1]);
}

Point2 RouteCurve::point(double u) const {
  if (pts.size() < 2) return pts.empty() ? Point2{} : pts[0];
  Polyline line{pts, cum};
  return RouteDesign::point(line, wrap(u));
}

Point2 RouteCurve::direction(double u) const {
  if (pts.size() < 2) return {};
  double w = wrap(u);
  return point(wrap(w + 0.0005)) - point(wrap(w - 0.0005));
}

double RouteCurve::heading(double u) const {
  Point2 d = direction(u);
  if (norm(d) <= 1e-9) return 0;
  double h = std::atan2(d.x, -d.y) * 180 / std::numbers::pi;
  return h < 0 ? h + 360 : h;
}

Point2 RouteCurve::tangent(double u) const {
  Point2 d = direction(u);
  double l = norm(d);
  if (l <= 1e-9) return {0, -1};
  return d * (1 / l);
}

std::optional<RouteCurve::Nearest> RouteCurve::nearest(Point2 p) const {
  const double L = length();
  if (pts.size() < 2 || cum.empty() || !(L > 0)) return std::nullopt;
  std::optional<Nearest> best;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    Point2 d = pts[i + 1] - pts[i];
    double l2 = dot(d, d);
    double t = l2 > 0 ? std::clamp(dot(p - pts[i], d) / l2, 0.0, 1.0) : 0.0;
    double distance = norm(p - (pts[i] + d * t));
    if (!best || distance < best->distance)
      best = Nearest{(cum[i] + t * (cum[i + 1] - cum[i])) / L, distance, i};
  }
  return best;
}

std::vector<Point2> RouteCurve::run(double a, double b) const {
  const double L = length();
  if (!(a < b)) return {point(a / L)};
  std::vector<Point2> out{point(a / L)};
  for (std::size_t i = 0; i < pts.size(); ++i)
    if (cum[i] > a && cum[i] < b) out.push_back(pts[i]);
  out.push_back(point(b / L));
  return out;
}

std::vector<Point2> RouteCurve::stretch(double from, double to) const {
  const double L = length();
  if (pts.size() < 2 || cum.empty() || !(L > 0)) return {};
  from = std::clamp(from, 0.0, 1.0);
  to = std::clamp(to, 0.0, 1.0);
  if (to >= from) return run(from * L, to * L);
  auto out = run(from * L, L);
  auto rest = run(0, to * L);
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

std::vector<Point2> RouteCurve::beside(double from, double to, double offset) const {
  auto s = stretch(from, to);
  if (s.size() <= 1) return s;
  std::vector<Point2> out(s.size());
  for (std::size_t k = 0; k < s.size(); ++k) {
    Point2 d = k == 0 ? s[1] - s[0] : s[std::min(s.size() - 1, k + 1)] - s[k - 1];
    double l = norm(d);
    d = l <= 1e-9 ? Point2{0, -1} : d * (1 / l);
    out[k] = s[k] + Point2{-d.y, d.x} * offset;
  }
  return out;
}

std::vector<Point2> RouteCurve::branch(double start, double end, const std::vector<Point2>& points) const {
  if (pts.size() < 2) return points;
  std::vector<Point2> through{point(wrap(start))};
  through.insert(through.end(), points.begin(), points.end());
  through.push_back(point(wrap(end)));
  return RouteDesign::catmullRom(through, false, branchBudget);
}

std::size_t RouteCurve::segment(std::size_t sample) const {
  const std::size_t d = std::max<std::size_t>(1, pts.empty() ? 1 : pts.size() - 1);
  return ((sample % d) + std::size_t(rotation)) % d / std::size_t(std::max<std::int64_t>(1, per));
}

}  // namespace tavik
