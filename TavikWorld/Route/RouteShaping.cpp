// Reshaping lines sampled every 5 m: opening hairpins, relaxing tight bends,
// spreading points evenly, levelling roads that pass one place twice and
// easing alternatives onto the main line. Point i keeps standing for line
// distance 5 i throughout.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "TavikWorld/Route/RouteMap.h"

namespace tavik {
namespace {

using Points = std::vector<GroundPoint>;
using Index = std::int64_t;

constexpr float pi = 3.1415925f;

float smooth(float x) {
  return x * x * (3 - 2 * x);
}

// Radius of the circle through three points; infinite when they are (nearly) straight.
float circleRadius(GroundPoint a, GroundPoint b, GroundPoint c) {
  float cr = (c - a).cross(b - a);
  if (std::abs(cr) < 1e-6f) return std::numeric_limits<float>::infinity();
  return (a - b).length() * (b - c).length() * (c - a).length() / (2 * std::abs(cr));
}

struct Relaxer {
  Points& p;
  Index lo, hi, last;
  float r, c5, c10;

  bool turnsTooHard(Index v) const {
    GroundPoint a = p[v] - p[v - 1], b = p[v + 1] - p[v], c = p[v] - p[v - 2], d = p[v + 2] - p[v];
    if (!(a.length() > 0.001f && b.length() > 0.001f && c.length() > 0.001f && d.length() > 0.001f))
      return false;
    if (a.normalised().dot(b.normalised()) < c5) return true;
    return c.normalised().dot(d.normalised()) < c10;
  }

  bool tight(Index v) const {
    if (circleRadius(p[v - 2], p[v], p[v + 2]) < r) return true;
    if (circleRadius(p[v - 1], p[v], p[v + 1]) < 0.8f * r) return true;
    return turnsTooHard(v);
  }

  void move(Index v) {
    if (lo <= v && v <= hi) {
      if (0 < v && v < last) p[v] = p[v] + ((p[v - 1] + p[v + 1]) * 0.5f - p[v]) * 0.5f;
      if (v >= 2 && v > lo && v - 1 <= hi)
        p[v - 1] = p[v - 1] + ((p[v - 2] + p[v]) * 0.5f - p[v - 1]) * 0.25f;
      if (v + 1 < last && v + 1 >= lo && v < hi)
        p[v + 1] = p[v + 1] + ((p[v] + p[v + 2]) * 0.5f - p[v + 1]) * 0.25f;
    } else if (v == lo - 1 && v < hi) {
      p[v + 1] = p[v + 1] + (p[v] * 2.0f - p[v - 1] - p[v + 1]) * 0.25f;
    } else if (v == hi + 1 && v - 1 >= lo) {
      p[v - 1] = p[v - 1] + (p[v] * 2.0f - p[v + 1] - p[v - 1]) * 0.25f;
    }
  }

  void pass() {
    const Points before = p;
    std::vector<bool> flag(p.size(), false);
    Index from = std::max<Index>(lo - 1, 2), to = std::min<Index>(static_cast<Index>(p.size()) - 3, hi + 1);
    for (int sweep = 0; sweep < 2000; ++sweep) {
      bool changed = false;
      for (Index v = from; v <= to; ++v) {
        if (!tight(v)) continue;
        flag[v] = true;
        changed = true;
        move(v);
      }
      if (!changed) break;
    }
    auto moved = [&](Index i) { return flag[i] || (p[i] - before[i]).length() > 0.02f; };
    for (Index v = lo; v <= hi; ++v) {
      if (!moved(v)) continue;
      Index c = v;
      while (c + 1 <= hi && moved(c + 1)) ++c;
      Index a = std::max(lo, v - 6), b = std::min(hi, c + 6);
      if (b - a >= 2) {
        Points window(p.begin() + a, p.begin() + b + 1);
        Points even = RouteMap::spread(window, static_cast<Index>(window.size()));
        std::copy(even.begin(), even.end(), p.begin() + a);
      }
      v = c;
    }
  }
};

void openHairpins(Points& p, Index lo, Index hi, float r) {
  Index K = static_cast<Index>(std::ceil(4 * r / 5));
  for (Index t = lo + 3; t <= hi - 3;) {
    GroundPoint a = p[t] - p[t - 3], e = p[t + 3] - p[t];
    if (!(a.length() > 1 && e.length() > 1) || a.normalised().dot(e.normalised()) >= -0.85f) {
      ++t;
      continue;
    }
    Index d = t;
    float best = 2;
    for (Index j = std::max(t - 3, lo + 1); j <= std::min(t + 3, hi - 1); ++j) {
      GroundPoint s1 = p[j] - p[j - 1], s2 = p[j + 1] - p[j];
      if (!(s1.length() > 0.001f && s2.length() > 0.001f)) continue;
      float dot = s1.normalised().dot(s2.normalised());
      if (dot < best) best = dot, d = j;
    }
    GroundPoint g = (p[d] - p[std::max<Index>(d - 3, 0)]).normalised();
    GroundPoint nr{-g.z, g.x};
    Index m = std::min({d - lo, K, hi - d});
    if (m < 3) {
      ++t;
      continue;
    }
    auto w = [&](Index j) { return (1 - smooth(static_cast<float>(j) / static_cast<float>(m))) * r; };
    Points run;
    for (Index j = m; j >= 1; --j) run.push_back(p[d - j] + nr * w(j));
    for (int l = 0; l <= 12; ++l) {
      float th = static_cast<float>(l) * pi / 12;
      run.push_back(p[d] + g * (r * std::sin(th)) + nr * (r * std::cos(th)));
    }
    for (Index j = 1; j <= m; ++j) run.push_back(p[d + j] - nr * w(j));
    Points even = RouteMap::spread(run, 2 * m + 1);
    std::copy(even.begin(), even.end(), p.begin() + (d - m));
    t = d + m + 1;
  }
}

}  // namespace

Points RouteMap::roundCorners(Points p, float r, Index pinHead, Index pinTail) {
  if (p.size() < 17) return p;
  Index last = static_cast<Index>(p.size()) - 1;
  Index lo = std::min(pinHead, last);
  Index hi = std::max(lo, last - pinTail);
  if (hi - 3 >= lo + 3) openHairpins(p, lo, hi, r);
  Relaxer relax{p, lo, hi, last, r, std::cos(5 / (0.8f * r)), std::cos(10 / r)};
  relax.pass();
  relax.pass();
  return p;
}

Points RouteMap::spread(const Points& pts, Index count) {
  if (pts.size() < 2 || count < 2) return pts;
  std::vector<float> c(pts.size(), 0);
  for (std::size_t i = 1; i < pts.size(); ++i) c[i] = c[i - 1] + (pts[i] - pts[i - 1]).length();
  float T = c.back();
  Points out;
  out.reserve(static_cast<std::size_t>(count));
  std::size_t k = 0;
  for (Index j = 0; j < count; ++j) {
    float target = static_cast<float>(j) * T / static_cast<float>(count - 1);
    while (k + 2 < pts.size() && target > c[k + 1]) ++k;
    float t = std::clamp((target - c[k]) / std::max(1e-6f, c[k + 1] - c[k]), 0.0f, 1.0f);
    out.push_back(pts[k] + (pts[k + 1] - pts[k]) * t);
  }
  out.front() = pts.front();
  out.back() = pts.back();
  return out;
}

std::vector<float> RouteMap::levelled(const Points& p, const std::vector<float>& heights) {
  Index n = static_cast<Index>(std::min(p.size(), heights.size()));
  if (n < 3) return heights;
  auto cellOf = [](GroundPoint q) {
    return std::pair{static_cast<std::int32_t>(std::floor(q.x / 12)),
                     static_cast<std::int32_t>(std::floor(q.z / 12))};
  };
  auto key = [](std::int32_t cx, std::int32_t cz) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) |
           static_cast<std::uint32_t>(cz);
  };
  std::unordered_map<std::uint64_t, std::vector<Index>> grid;
  for (Index i = 0; i < n; ++i) {
    auto [cx, cz] = cellOf(p[i]);
    grid[key(cx, cz)].push_back(i);
  }
  std::vector<GroundPoint> dir(static_cast<std::size_t>(n));
  for (Index i = 0; i < n; ++i) {
    GroundPoint c = p[std::min(i + 2, n - 1)] - p[std::max<Index>(i - 2, 0)];
    dir[i] = c.length() > 0.001f ? c.normalised() : GroundPoint{1, 0};
  }
  std::vector<float> h = heights;
  for (int passNo = 0; passNo < 2; ++passNo) {
    const std::vector<float> was = h;
    for (Index a = 0; a < n; ++a) {
      auto [cx, cz] = cellOf(p[a]);
      Index partner = -1;
      float best = 12;
      for (std::int32_t dz = -1; dz <= 1; ++dz)
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
          auto it = grid.find(key(cx + dx, cz + dz));
          if (it == grid.end()) continue;
          for (Index m : it->second) {
            Index gap = std::abs(m - a);
            if (gap < 31 || gap >= n - 30) continue;
            float q = (p[m] - p[a]).length();
            if (!(q < best)) continue;
            bool along = std::abs(dir[a].dot(dir[m])) > 0.9f;
            if (!(std::abs(was[a] - was[m]) < (along ? 15.0f : 2.5f))) continue;
            best = q;
            partner = m;
          }
        }
      if (partner < 0) continue;
      float w = smooth(std::clamp((12 - best) / 5, 0.0f, 1.0f));
      h[a] = was[a] + ((was[a] + was[partner]) / 2 - was[a]) * w;
    }
  }
  return h;
}

Points RouteMap::easeOntoMain(Points branch, const RoutePolyline& main, double start, double rejoin,
                              double length, float r) {
  Index n = static_cast<Index>(branch.size());
  if (n < 9) return branch;
  Index E = std::min<Index>(n / 3, static_cast<Index>(std::ceil(7 * r / 5)));
  double L = main.length;
  auto onMain = [&](double s) { return main.position(std::min(L, std::max(0.0, s))); };
  for (Index i = 0; i <= E; ++i) {
    float w = E > 0 ? smooth(static_cast<float>(i) / static_cast<float>(E)) : 1.0f;
    Index j = n - 1 - i;
    branch[i] = branch[i] * w + onMain(start + 5.0 * static_cast<double>(i)) * (1 - w);
    branch[j] = branch[j] * w + onMain(rejoin - (length - 5.0 * static_cast<double>(j))) * (1 - w);
  }
  Points all;
  for (int q = 6; q >= 1; --q) all.push_back(onMain(start - 5.0 * q));
  all.insert(all.end(), branch.begin(), branch.end());
  double tail = rejoin + (5.0 * static_cast<double>(n - 1) - length);
  for (int q = 1; q <= 6; ++q) all.push_back(onMain(tail + 5.0 * q));
  Points round = roundCorners(std::move(all), r, 7, 7);
  return Points(round.begin() + 6, round.begin() + 6 + n);
}

}  // namespace tavik
