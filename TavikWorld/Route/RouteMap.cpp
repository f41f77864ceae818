#include "TavikWorld/Route/RouteMap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "TavikCore/Setup/LaunchFlags.h"

namespace tavik {
namespace {

Float3 normalised3(Float3 v) {
  return v * (1.0f / v.length());
}

}  // namespace

float RouteMap::Crossing::groundReach() const {
  return std::clamp(rise() * 1.6f, 42.0f, 320.0f);
}

float RouteMap::Crossing::deckHalf() const {
  float x = rise() * 1.6f;
  if (x <= 42) return 37.8f;
  if (x > 320) return 288;
  return std::max(24.0f, 0.9f * x);
}

double RouteMap::reliefFrom(const std::optional<std::string>& flag) {
  if (!flag || flag->empty() || std::isspace(static_cast<unsigned char>(flag->front()))) return 2.0;
  const char* begin = flag->c_str();
  char* end = nullptr;
  double v = std::strtod(begin, &end);
  if (end != begin + flag->size() || std::isnan(v)) return 2.0;
  return std::clamp(v, 1.0, 3.0);
}

double RouteMap::defaultRelief() {
  static const double value = reliefFrom(LaunchFlags::shared().value("-tavik-relief"));
  return value;
}

const RoutePolyline& RouteMap::line(std::int64_t id) const {
  if (id < 0) return main;
  if (id >= 1000) {
    auto i = static_cast<std::size_t>(id - 1000);
    return i < extras.size() ? extras[i] : main;
  }
  if (lapForkCount > 0) id %= lapForkCount;
  auto it = branches.find(id);
  return it == branches.end() ? main : it->second;
}

std::vector<RouteMap::Line> RouteMap::lines() const {
  std::vector<Line> out{{-1, &main}};
  for (const auto& [id, l] : branches) out.push_back({id, &l});
  for (std::size_t i = 0; i < extras.size(); ++i)
    out.push_back({1000 + static_cast<std::int64_t>(i), &extras[i]});
  return out;
}

GroundPoint RouteMap::boundsLo() const {
  if (!worldLo) return lo;
  auto pick = [](float a, float b) { return std::isnan(a) ? b : std::min(a, b); };
  return {pick(lo.x, worldLo->x), pick(lo.z, worldLo->z)};
}

GroundPoint RouteMap::boundsHi() const {
  if (!worldHi) return hi;
  auto pick = [](float a, float b) { return std::isnan(a) ? b : std::max(a, b); };
  return {pick(hi.x, worldHi->x), pick(hi.z, worldHi->z)};
}

Course::Place RouteMap::place(double d, const Course& course) const {
  double L = main.length;
  if (wraps && course.road && std::abs(course.road->length - L) < 0.5) return course.place(d);
  std::vector<CourseFork> forks = course.forks;
  std::stable_sort(forks.begin(), forks.end(),
                   [](const CourseFork& a, const CourseFork& b) { return a.baseStart < b.baseStart; });
  double lapBase = 0;
  bool lapped = wraps && L > 0;
  if (lapped) {
    double end = 0;
    std::int64_t e = 0;
    for (;; ++e) {
      double lap = L;
      for (const auto& f : forks)
        if (f.tookAlt == true && f.baseStart >= e * L && f.baseStart < (e + 1) * L)
          lap += f.altLength - f.mainLength;
      if (end + lap > d || e == 10000) break;
      end += lap;
    }
    d -= end;
    lapBase = static_cast<double>(e) * L;
  }
  double extra = 0;
  for (const auto& f : forks) {
    double x = f.baseStart - lapBase;
    if (x < 0 || (lapped && x >= L)) continue;
    if (extra + x > d) break;
    if (f.tookAlt == true) {
      if (d < extra + x + f.altLength) return {f.id, d - x - extra};
      extra += f.altLength - f.mainLength;
    }
  }
  return {-1, d - extra};
}

namespace {

RouteMap::Frame frameOf(Float3 p, Float3 a, Float3 b) {
  Float3 d = a - b;
  Float3 forward = d.length() < 0.0001f ? Float3{0, 0, -1} : normalised3(d);
  Float3 r{-forward.z, 0, forward.x};
  Float3 right = r.length() > 0.0001f ? normalised3(r) : Float3{1, 0, 0};
  return {p, forward, right};
}

}  // namespace

RouteMap::Frame RouteMap::frame(double d, const Course& course) const {
  auto at = [&](double x) {
    Course::Place pl = place(x, course);
    return line(pl.line).point(pl.s);
  };
  return frameOf(at(d), at(d + 2.5), at(d - 2.5));
}

RouteMap::Frame RouteMap::frame(std::int64_t id, double s) const {
  const RoutePolyline& l = line(id);
  double L = main.length;
  auto wrap = [&](double x) {
    if (id >= 0 || !wraps || !(L > 0)) return x;
    double r = std::fmod(x, L);
    return r < 0 ? r + L : r;
  };
  return frameOf(l.point(wrap(s)), l.point(wrap(s + 2.5)), l.point(wrap(s - 2.5)));
}

std::vector<CourseFork> RouteMap::lapForks(const Course& course) const {
  double L = main.length;
  if (!wraps || lapForkCount <= 0 || !(L > 0)) return course.forks;
  std::vector<CourseFork> out;
  for (std::int64_t i = 0; i < lapForkCount; ++i) {
    auto it = std::find_if(course.forks.begin(), course.forks.end(), [&](const CourseFork& f) {
      std::int64_t m = f.id % lapForkCount;
      if (m < 0) m += lapForkCount;
      return m == i;
    });
    if (it != course.forks.end()) {
      CourseFork f = *it;
      f.id = i;
      f.start = f.baseStart = f.baseStart - std::floor(f.baseStart / L) * L;
      out.push_back(f);
      continue;
    }
    auto t = std::find_if(lapForkTemplates.begin(), lapForkTemplates.end(),
                          [&](const CourseFork& f) { return f.id == i; });
    if (t != lapForkTemplates.end()) out.push_back(*t);
  }
  return out;
}

GroundPoint RouteMap::world(Point2 p) const {
  return {static_cast<float>(p.x * scale - centre.x), static_cast<float>(p.y * scale - centre.y)};
}

}  // namespace tavik
