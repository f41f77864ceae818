#include "TavikCore/Courses/RoadProfile.h"

#include <algorithm>
#include <cmath>

#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikCore/Ride/Physics.h"

namespace tavik {

namespace {

using Run = RoadProfile::Run;

constexpr int smoothRadius = 6;
constexpr int rawLead = 16;  // raw samples before the start: 80 m
constexpr int keptLead = 4;  // kept samples before the start: 20 m

// The first `total` metres of `runs`, padded at the end at the last grade taken.
std::vector<Run> head(const std::vector<Run>& runs, double total) {
  std::vector<Run> out;
  double left = total;
  for (const Run& r : runs) {
    if (left <= 0) break;
    double take = std::min(r.length, left);
    out.push_back({take, r.grade});
    left -= take;
  }
  if (left > 0) out.push_back({left, out.empty() ? 0 : out.back().grade});
  return out;
}

// The last `total` metres of `runs` in road order, padded at the front.
std::vector<Run> tail(const std::vector<Run>& runs, double total) {
  std::vector<Run> out;
  double left = total;
  for (auto it = runs.rbegin(); it != runs.rend() && left > 0; ++it) {
    double take = std::min(it->length, left);
    out.push_back({take, it->grade});
    left -= take;
  }
  if (left > 0) out.push_back({left, out.empty() ? 0 : out.back().grade});
  std::reverse(out.begin(), out.end());
  return out;
}

// Heights of the combined road at ascending distances from its beginning.
std::vector<double> sampleRoad(const std::vector<Run>& road, std::size_t count, double first) {
  std::vector<double> out(count);
  std::size_t r = 0;
  double runStart = 0;
  double base = 0;  // height at the start of run r
  for (std::size_t k = 0; k < count; ++k) {
    double x = first + static_cast<double>(k) * RoadProfile::step;
    while (r + 1 < road.size() && runStart + road[r].length <= x) {
      base += road[r].grade / 100 * road[r].length;
      runStart += road[r].length;
      ++r;
    }
    double grade = road.empty() ? 0 : road[r].grade;
    out[k] = base + (x - runStart) * grade / 100;
  }
  return out;
}

std::vector<double> smoothed(const std::vector<double>& in) {
  const auto n = static_cast<std::ptrdiff_t>(in.size());
  std::vector<double> out(in.size());
  for (std::ptrdiff_t k = 0; k < n; ++k) {
    std::ptrdiff_t lo = std::max<std::ptrdiff_t>(0, k - smoothRadius);
    std::ptrdiff_t hi = std::min<std::ptrdiff_t>(n - 1, k + smoothRadius);
    double sum = 0;
    for (std::ptrdiff_t j = lo; j <= hi; ++j) sum += in[j];
    out[k] = sum / static_cast<double>(hi - lo + 1);
  }
  return out;
}

double sampleCount(double length) {
  return std::ceil(std::max(0.0, length) / RoadProfile::step);
}

}  // namespace

RoadProfile::RoadProfile(const std::vector<Run>& runs, bool loop,
                         const std::optional<std::vector<Run>>& before,
                         const std::optional<std::vector<Run>>& after)
    : isLoop(loop) {
  for (const Run& r : runs) {
    length += r.length;
    rise += r.grade / 100 * r.length;
  }
  std::vector<Run> road;
  if (loop)
    road = tail(runs, reach);
  else if (before)
    road = tail(*before, reach);
  else
    road = {{reach, runs.empty() ? 0 : runs.front().grade}};
  double lead = 0;
  for (const Run& r : road) lead += r.length;
  road.insert(road.end(), runs.begin(), runs.end());
  std::vector<Run> out = loop    ? head(runs, reach)
                         : after ? head(*after, reach)
                                 : std::vector<Run>{{reach, runs.empty() ? 0 : runs.back().grade}};
  road.insert(road.end(), out.begin(), out.end());

  auto n = static_cast<std::size_t>(sampleCount(length));
  std::vector<double> raw = sampleRoad(road, n + 33, lead - rawLead * step);
  raw = smoothed(smoothed(raw));
  const std::size_t first = rawLead - keptLead;
  heights.assign(raw.begin() + static_cast<std::ptrdiff_t>(first),
                 raw.begin() + static_cast<std::ptrdiff_t>(first + n + 9));
  const double zero = heights[keptLead];
  for (double& h : heights) h -= zero;
}

double RoadProfile::elevation(double s) const {
  if (heights.empty()) return 0;
  if (heights.size() == 1) return heights[0];
  if (!std::isfinite(s)) s = 0;
  double laps = 0;
  if (isLoop && length > 0) {
    laps = std::floor(s / length);
    s -= length * laps;
  }
  const double f = s / step + keptLead;
  const auto last = static_cast<double>(heights.size() - 1);
  double h;
  if (f <= 0) {
    h = heights[0] + f * (heights[1] - heights[0]);
  } else if (f >= last) {
    const std::size_t n = heights.size();
    h = heights[n - 1] + (f - last) * (heights[n - 1] - heights[n - 2]);
  } else {
    const auto i = static_cast<std::size_t>(f);
    h = heights[i] + (f - static_cast<double>(i)) * (heights[i + 1] - heights[i]);
  }
  return h + rise * laps;
}

double RoadProfile::grade(double s) const {
  return (elevation(s + halfSpan) - elevation(s - halfSpan)) / (2 * halfSpan) * 100;
}

std::vector<Run> RoadProfile::runs(const std::vector<Run>& loop, double from, double to) {
  std::vector<Run> out;
  if (!(from < to) || loop.empty() || !std::isfinite(from) || !std::isfinite(to)) return out;
  double total = 0;
  for (const Run& r : loop) total += r.length;
  double a = from;
  while (a < to - 1e-9) {
    double p = 0;
    if (total > 0) {
      p = std::fmod(a, total);
      if (p < 0) p += total;
    }
    std::size_t i = 0;
    double end = 0;
    for (i = 0; i < loop.size(); ++i) {
      end += loop[i].length;
      if (end > p + 1e-9) break;
    }
    if (i == loop.size()) i = loop.size() - 1;
    double g = std::min(to - a, end - p);
    if (g > 1e-9)
      out.push_back({g, loop[i].grade});
    else
      g = 1e-6;
    if (a + g == a) break;  // so far out that the step no longer moves
    a += g;
  }
  return out;
}

RoadProfile RoadProfile::branch(const std::vector<Run>& runs, const std::vector<Run>& main,
                                const RoadProfile& profile, double start, double rejoin) {
  RoadProfile q(runs, false, RoadProfile::runs(main, start - reach, start),
                RoadProfile::runs(main, rejoin, rejoin + reach));
  const double length = q.length;
  const double hA = profile.elevation(start);
  const double hB = profile.elevation(rejoin);
  const double hE = q.elevation(length);
  const double dA = (profile.grade(start) - q.grade(0)) / 100;
  const double dB = (profile.grade(rejoin) - q.grade(length)) / 100;
  const double mismatch = hB - (hE + hA);
  const double blend = std::min(length * 0.5, 150.0);
  RoadProfile out;
  out.length = length;
  out.isLoop = false;
  out.rise = 0;
  out.heights.resize(q.heights.size());
  for (std::size_t i = 0; i < q.heights.size(); ++i) {
    const double x = (static_cast<double>(i) - keptLead) * step;
    if (x < 0) {
      out.heights[i] = profile.elevation(start + x);
    } else if (x > length) {
      out.heights[i] = profile.elevation(rejoin + (x - length));
    } else {
      const double e = length - x;
      const double t = clamped(e / 150, 0.0, 1.0);
      const double a = (x > 0 && x < blend) ? x * (1 - x / blend) * (1 - x / blend) : 0;
      const double c = (e > 0 && e < blend) ? e * (1 - e / blend) * (1 - e / blend) : 0;
      out.heights[i] = q.heights[i] + hA + (1 - (3 - 2 * t) * t * t) * mismatch + a * dA - c * dB;
    }
  }
  return out;
}

JSONValue Run::toJSON() const {
  return JSONValue::object({{"length", JSONValue::number(length)}, {"grade", JSONValue::number(grade)}});
}

Run Run::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  return {f.number("length"), f.number("grade")};
}

JSONValue RoadProfile::toJSON() const {
  JSONArray samples;
  samples.reserve(heights.size());
  for (double h : heights) samples.push_back(JSONValue::number(h));
  return JSONValue::object({{"length", JSONValue::number(length)},
                            {"isLoop", JSONValue::boolean(isLoop)},
                            {"heights", JSONValue::array(std::move(samples))},
                            {"rise", JSONValue::number(rise)}});
}

RoadProfile RoadProfile::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  RoadProfile p;
  p.length = f.number("length");
  p.isLoop = JSONValue::boolean(f.need("isLoop"), f.at("isLoop"));
  p.heights =
      f.list("heights", [](const JSONValue& v, const std::string& at) { return JSONValue::number(v, at); });
  p.rise = f.number("rise");
  // Heights are read between two neighbouring samples; fewer than two leave nothing to read.
  if (p.heights.size() < 2)
    throw MapDecodeError(f.at("heights"), "a road profile needs at least two heights");
  return p;
}

}  // namespace tavik
