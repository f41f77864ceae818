#include "Tavik_Zaza/Maker/Geo2.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "Tavik_Zaza/Maker/PlaneMath.h"

namespace tavik {

using plane::cross;
using plane::dot;
using plane::norm;

namespace {

constexpr double tiny = 1e-12;

double segmentDistance(Point2 p, Point2 a, Point2 b) {
  Point2 d = b - a;
  double l = std::max(dot(d, d), tiny);
  double t = std::clamp(dot(p - a, d) / l, 0.0, 1.0);
  return norm(p - (a + d * t));
}

void dropClosingRepeat(Geo2::Points& ring) {
  if (ring.size() >= 2 && ring.front() == ring.back()) ring.pop_back();
}

}  // namespace

Geo2::Points Geo2::simplify(const Points& points, double tolerance) {
  const std::size_t n = points.size();
  if (n < 3) return points;
  std::vector<bool> kept(n, false);
  kept.front() = kept.back() = true;
  std::vector<std::pair<std::size_t, std::size_t>> stack{{0, n - 1}};
  while (!stack.empty()) {
    auto [s, e] = stack.back();
    stack.pop_back();
    if (e <= s + 1) continue;
    double worst = -1;
    std::size_t k = s;
    for (std::size_t m = s + 1; m < e; ++m) {
      double d = segmentDistance(points[m], points[s], points[e]);
      if (d > worst) worst = d, k = m;
    }
    if (k != s && worst > tolerance) {
      kept[k] = true;
      stack.push_back({s, k});
      stack.push_back({k, e});
    }
  }
  Points out;
  for (std::size_t i = 0; i < n; ++i)
    if (kept[i]) out.push_back(points[i]);
  return out;
}

Geo2::Points Geo2::simplifyRing(Points ring, double tolerance) {
  if (ring.size() < 2) return ring;
  dropClosingRepeat(ring);
  if (ring.size() < 5) return ring;
  std::size_t k = 0;
  double far = -1;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    double d = plane::distance2(ring[i], ring[0]);
    if (d > far) far = d, k = i;
  }
  if (k == 0) return ring;
  Points first(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(k + 1));
  Points second(ring.begin() + static_cast<std::ptrdiff_t>(k), ring.end());
  second.push_back(ring[0]);
  first = simplify(first, tolerance);
  second = simplify(second, tolerance);
  first.pop_back();
  second.pop_back();
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

double Geo2::signedArea(const Points& ring) {
  const std::size_t n = ring.size();
  if (n < 3) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Point2 a = ring[i], b = ring[(i + 1) % n];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum / 2;
}

double Geo2::area(const Points& ring) {
  return std::abs(signedArea(ring));
}

Geo2::Points Geo2::anticlockwise(Points ring) {
  if (ring.size() < 2) return ring;
  dropClosingRepeat(ring);
  if (ring.size() <= 2) return ring;
  if (signedArea(ring) > 0) std::reverse(ring.begin(), ring.end());
  return ring;
}

namespace {

bool ends(Point2 a, Point2 b) {
  return plane::distance2(a, b) < 1e-4;
}

// Joins one pool line onto the ring when an end of it meets an end of the ring.
bool joinOne(Geo2::Points& ring, std::vector<Geo2::Points>& pool) {
  for (std::size_t i = 0; i < pool.size(); ++i) {
    Geo2::Points line = pool[i];
    if (ends(ring.back(), line.front())) {
      ring.insert(ring.end(), line.begin() + 1, line.end());
    } else if (ends(ring.back(), line.back())) {
      ring.insert(ring.end(), line.rbegin() + 1, line.rend());
    } else if (ends(ring.front(), line.back())) {
      line.insert(line.end(), ring.begin() + 1, ring.end());
      ring = std::move(line);
    } else if (ends(ring.front(), line.front())) {
      std::reverse(line.begin(), line.end());
      line.insert(line.end(), ring.begin() + 1, ring.end());
      ring = std::move(line);
    } else {
      continue;
    }
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  return false;
}

}  // namespace

std::vector<Geo2::Points> Geo2::rings(const std::vector<Points>& lines) {
  std::vector<Points> pool, out;
  for (const auto& line : lines)
    if (line.size() >= 2) pool.push_back(line);
  while (!pool.empty()) {
    Points ring = std::move(pool.back());
    pool.pop_back();
    for (;;) {
      if (ends(ring.front(), ring.back())) {
        ring.pop_back();
        if (ring.size() > 2) out.push_back(std::move(ring));
        break;
      }
      if (joinOne(ring, pool)) continue;
      if (ring.size() > 3 && plane::distance(ring.front(), ring.back()) < 20) out.push_back(std::move(ring));
      break;
    }
  }
  return out;
}

Geo2::Bounds Geo2::bounds(const Points& points) {
  constexpr double most = std::numeric_limits<double>::max();
  Bounds b{{most, most}, {-most, -most}};
  for (auto p : points) {
    if (!std::isnan(p.x)) b.lo.x = std::min(b.lo.x, p.x), b.hi.x = std::max(b.hi.x, p.x);
    if (!std::isnan(p.y)) b.lo.y = std::min(b.lo.y, p.y), b.hi.y = std::max(b.hi.y, p.y);
  }
  return b;
}

namespace {

bool insideBox(Point2 p, Point2 lo, Point2 hi) {
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

// Liang–Barsky: the entry and exit parameters of segment a→b in the box, or false.
bool clipSegment(Point2 a, Point2 d, Point2 lo, Point2 hi, double& t0, double& t1) {
  const double pq[4][2] = {{-d.x, a.x - lo.x}, {d.x, hi.x - a.x}, {-d.y, a.y - lo.y}, {d.y, hi.y - a.y}};
  t0 = 0, t1 = 1;
  for (const auto& [p, q] : pq) {
    if (p == 0) {
      if (q < 0) return false;
      continue;
    }
    double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      if (r > t0) t0 = r;
    } else {
      if (r < t0) return false;
      if (r < t1) t1 = r;
    }
  }
  return t0 <= t1;
}

}  // namespace

std::vector<Geo2::Points> Geo2::clip(const Points& line, Point2 lo, Point2 hi) {
  std::vector<Points> out;
  Points piece;
  auto end = [&] {
    if (piece.size() >= 2) out.push_back(piece);
    piece.clear();
  };
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    Point2 a = line[i], b = line[i + 1], d = b - a;
    double t0, t1;
    if (!clipSegment(a, d, lo, hi, t0, t1)) {
      end();
      continue;
    }
    Point2 entry = a + d * t0, exit = a + d * t1;
    if (!piece.empty() && plane::distance(piece.back(), entry) > 1e-6) end();
    if (piece.empty()) piece.push_back(entry);
    piece.push_back(exit);
    if (t1 < 1 || !insideBox(b, lo, hi)) end();
  }
  end();
  return out;
}

Geo2::Points Geo2::clipRing(const Points& ring, Point2 lo, Point2 hi) {
  Points current = ring;
  // Each half-plane: inside test, and the crossing of segment prev→cur with its edge.
  auto cut = [&](auto inside, auto crossing) {
    if (current.empty()) return;
    Points next;
    Point2 prev = current.back();
    for (Point2 cur : current) {
      if (inside(cur)) {
        if (!inside(prev)) next.push_back(crossing(prev, cur));
        next.push_back(cur);
      } else if (inside(prev)) {
        next.push_back(crossing(prev, cur));
      }
      prev = cur;
    }
    current = std::move(next);
  };
  auto atX = [](double e) {
    return [e](Point2 p, Point2 c) { return p + (c - p) * ((e - p.x) / (c.x - p.x)); };
  };
  auto atY = [](double e) {
    return [e](Point2 p, Point2 c) { return p + (c - p) * ((e - p.y) / (c.y - p.y)); };
  };
  cut([&](Point2 p) { return p.x >= lo.x; }, atX(lo.x));
  cut([&](Point2 p) { return p.x <= hi.x; }, atX(hi.x));
  cut([&](Point2 p) { return p.y >= lo.y; }, atY(lo.y));
  cut([&](Point2 p) { return p.y <= hi.y; }, atY(hi.y));
  return current;
}

bool Geo2::contains(const Points& ring, Point2 p) {
  bool inside = false;
  const std::size_t n = ring.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    Point2 a = ring[i], b = ring[j];
    if ((p.y < a.y) != (p.y < b.y) && p.x < (p.y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

double Geo2::edgeDistance(const Points& ring, Point2 p) {
  double best = std::numeric_limits<double>::max();
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) best = std::min(best, segmentDistance(p, ring[i], ring[(i + 1) % n]));
  return best;
}

Geo2::Points Geo2::densify(const Points& line, double step) {
  if (!(step > 0) || !std::isfinite(step)) throw std::invalid_argument("densifying needs a positive step");
  if (line.size() < 2) return line;
  Points out{line.front()};
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    Point2 a = line[i], b = line[i + 1];
    double pieces = std::ceil(norm(b - a) / step);
    // A segment too long to cut (or not a number) keeps its two ends only.
    auto k = pieces >= 2 && pieces < 1e7 ? static_cast<std::int64_t>(pieces) : 1;
    for (std::int64_t j = 1; j <= k; ++j) out.push_back(a + (b - a) * (double(j) / double(k)));
  }
  return out;
}

double Geo2::length(const Points& line) {
  double total = 0;
  for (std::size_t i = 1; i < line.size(); ++i) total += plane::distance(line[i - 1], line[i]);
  return total;
}

Point2 Geo2::centroid(const Points& ring) {
  const std::size_t n = ring.size();
  if (n == 0) return {0, 0};
  double a = signedArea(ring);
  if (n >= 3 && std::abs(a) > 1e-9) {
    Point2 sum{0, 0};
    for (std::size_t i = 0; i < n; ++i) {
      Point2 p = ring[i], q = ring[(i + 1) % n];
      sum = sum + (p + q) * (p.x * q.y - q.x * p.y);
    }
    return {sum.x / (6 * a), sum.y / (6 * a)};
  }
  Point2 sum{0, 0};
  for (auto p : ring) sum = sum + p;
  return {sum.x / double(n), sum.y / double(n)};
}

Geo2::Points Geo2::convexHull(Points points) {
  std::stable_sort(points.begin(), points.end(),
                   [](Point2 a, Point2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  if (points.size() <= 2) return points;
  auto chain = [](auto first, auto last) {
    Points c;
    for (auto it = first; it != last; ++it) {
      while (c.size() >= 2 && cross(c.back() - c[c.size() - 2], *it - c[c.size() - 2]) <= 0) c.pop_back();
      c.push_back(*it);
    }
    c.pop_back();
    return c;
  };
  Points hull = chain(points.begin(), points.end());
  Points upper = chain(points.rbegin(), points.rend());
  hull.insert(hull.end(), upper.begin(), upper.end());
  return hull;
}

Geo2::OrientedBox Geo2::orientedBox(const Points& points) {
  Points h = convexHull(points);
  OrientedBox box{centroid(points), {1, 0}, {1, 1}};
  if (h.size() < 2) return box;
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < h.size(); ++i) {
    Point2 edge = h[(i + 1) % h.size()] - h[i];
    double l = norm(edge);
    if (!(l > 1e-6)) continue;
    Point2 u = edge * (1 / l), v{-u.y, u.x};
    double minU = std::numeric_limits<double>::infinity(), maxU = -minU, minV = minU, maxV = -minU;
    for (auto p : h) {
      double pu = dot(p, u), pv = dot(p, v);
      minU = std::min(minU, pu), maxU = std::max(maxU, pu);
      minV = std::min(minV, pv), maxV = std::max(maxV, pv);
    }
    double a = (maxU - minU) * (maxV - minV);
    if (!(a < best)) continue;
    best = a;
    double midU = (minU + maxU) / 2, midV = (minV + maxV) / 2;
    double eu = (maxU - minU) / 2, ev = (maxV - minV) / 2;
    box.centre = u * midU + v * midV;
    if (eu >= ev)
      box.axis = u, box.half = {eu, ev};
    else
      box.axis = v, box.half = {ev, eu};
  }
  return box;
}

Geo2::Points Geo2::OrientedBox::corners() const {
  Point2 a = axis, p{-a.y, a.x};
  double hx = half.x, hy = half.y;
  return Geo2::anticlockwise({centre - a * hx - p * hy, centre + a * hx - p * hy, centre + a * hx + p * hy,
                              centre - a * hx + p * hy});
}

Geo2::Points Geo2::offset(const Points& line, double distance) {
  const std::size_t n = line.size();
  if (n < 2) return line;
  auto normal = [](Point2 e) {
    double l = norm(e);
    return l > 1e-9 ? Point2{e.y / l, -e.x / l} : Point2{0, 0};
  };
  Points out(n);
  out[0] = line[0] + normal(line[1] - line[0]) * distance;
  out[n - 1] = line[n - 1] + normal(line[n - 1] - line[n - 2]) * distance;
  for (std::size_t k = 1; k + 1 < n; ++k) {
    Point2 a = normal(line[k] - line[k - 1]), b = normal(line[k + 1] - line[k]), s = a + b;
    double l = norm(s);
    if (l >= 1e-6) {
      Point2 m = s * (1 / l);
      out[k] = line[k] + m * (distance / std::max(dot(a, m), 0.5));
    } else {
      out[k] = line[k] + a * distance;
    }
  }
  return out;
}

std::vector<std::uint32_t> Geo2::triangulate(const Points& ring) {
  const std::size_t n = ring.size();
  if (n < 3) return {};
  if (n == 3) return {0, 1, 2};
  const double c = signedArea(ring) >= 0 ? 1 : -1;
  std::vector<std::uint32_t> work(n), out;
  out.reserve(3 * (n - 2));
  for (std::size_t i = 0; i < n; ++i) work[i] = static_cast<std::uint32_t>(i);
  auto isEar = [&](std::size_t j) {
    const std::size_t m = work.size();
    std::uint32_t ip = work[(j + m - 1) % m], ic = work[j], in = work[(j + 1) % m];
    Point2 P = ring[ip], C = ring[ic], N = ring[in];
    if (!(cross(C - P, N - P) * c > 1e-9)) return false;
    for (auto t : work) {
      if (t == ip || t == ic || t == in) continue;
      Point2 T = ring[t];
      if (cross(C - P, T - P) * c >= 0 && cross(N - C, T - C) * c >= 0 && cross(P - N, T - N) * c >= 0)
        return false;
    }
    return true;
  };
  while (work.size() > 3) {
    const std::size_t m = work.size();
    std::size_t j = 0;
    while (j < m && !isEar(j)) ++j;
    if (j == m) {  // no ear left: fan the rest
      for (std::size_t k = 0; k + 2 < m; ++k) out.insert(out.end(), {work[0], work[k + 1], work[k + 2]});
      return out;
    }
    out.insert(out.end(), {work[(j + m - 1) % m], work[j], work[(j + 1) % m]});
    work.erase(work.begin() + static_cast<std::ptrdiff_t>(j));
  }
  out.insert(out.end(), {work[0], work[1], work[2]});
  return out;
}

}  // namespace tavik
