#include "Tavik_Zaza/Maker/TrackAnalysis.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "Tavik_Zaza/Maker/PlaneMath.h"
#include "Tavik_Zaza/Maker/ProfileFitter.h"
#include "Tavik_Zaza/Maker/SpatialIndex.h"

namespace tavik {

using plane::distance;

std::string_view TrackAnalysis::rawValue(Shape shape) {
  switch (shape) {
    case Shape::loop:
      return "loop";
    case Shape::outAndBack:
      return "outAndBack";
    case Shape::oneWay:
      return "oneWay";
  }
  return "oneWay";
}

std::optional<TrackAnalysis::Shape> TrackAnalysis::shapeNamed(std::string_view raw) {
  for (Shape s : {Shape::loop, Shape::outAndBack, Shape::oneWay})
    if (rawValue(s) == raw) return s;
  return std::nullopt;
}

std::vector<WayBack> TrackAnalysis::choices() const {
  switch (shape) {
    case Shape::loop:
      return {WayBack::asRecorded, WayBack::sameWay};
    case Shape::outAndBack:
      return {WayBack::sameWay, WayBack::asRecorded};
    case Shape::oneWay:
      return {WayBack::byRoads, WayBack::sameWay, WayBack::straight};
  }
  return {};
}

namespace {

bool usableDegrees(const GPXTrack::Point& p) {
  return std::isfinite(p.lat) && std::isfinite(p.lon) && std::abs(p.lat) <= 90 && std::abs(p.lon) <= 180;
}

double ascentOf(const std::vector<std::optional<double>>& ele) {
  std::vector<double> heights;
  heights.reserve(ele.size());
  for (const auto& e : ele) heights.push_back(*e);
  heights = ProfileFitter::smooth(heights, 12, false);
  double ascent = 0;
  for (std::size_t i = 1; i < heights.size(); ++i)
    if (heights[i] > heights[i - 1]) ascent += heights[i] - heights[i - 1];
  return ascent;
}

}  // namespace

TrackAnalysis::TrackAnalysis(GPXTrack given, std::optional<GeoFrame> givenFrame) : track(std::move(given)) {
  // Points that are no place on Earth would poison every distance; a GPX
  // reader refuses them, but a track built in code may still hold them.
  GPXTrack usable;
  for (const auto& p : track.points)
    if (usableDegrees(p)) usable.points.push_back(p);
  frame = givenFrame ? *givenFrame : GeoFrame::centred(usable);

  std::vector<Sample> projected;
  projected.reserve(usable.points.size());
  for (const auto& p : usable.points) projected.push_back({frame.point(p.lat, p.lon), p.ele});

  auto cleaned = clean(projected);
  if (cleaned.size() < 2) throw GPXError("The track doesn't go anywhere: all its points are in one spot.");
  auto sampled = resample(cleaned, 5);
  if (sampled.path.size() < 8) {
    auto metres = static_cast<long long>(std::trunc(pathLength(sampled.path)));
    throw GPXError("The track is only " + std::to_string(metres) + " m long.");
  }
  path = smoothed(sampled.path, 1.2, false);
  ele = std::move(sampled.ele);
  if (auto r = overshoot(path)) {
    path.resize(*r + 1);
    ele.resize(*r + 1);
  }
  length = pathLength(path);
  gap = distance(path.front(), path.back());
  turn = outAndBackTurn(path, gap);
  if (turn)
    shape = Shape::outAndBack;
  else if (gap <= std::max(0.03 * length, 150.0))
    shape = Shape::loop;
  else
    shape = Shape::oneWay;

  bool allHeights = true;
  for (const auto& e : ele) allHeights = allHeights && e.has_value();
  if (allHeights) ascent = ascentOf(ele);
}

std::vector<TrackAnalysis::Sample> TrackAnalysis::clean(const std::vector<Sample>& points) {
  std::vector<Sample> kept;
  for (const auto& s : points)
    if (kept.empty() || distance(s.p, kept.back().p) >= 1) kept.push_back(s);

  if (kept.size() > 2) {  // spikes: both legs long, and the neighbours close together
    std::vector<Sample> out{kept.front()};
    for (std::size_t i = 1; i + 1 < kept.size(); ++i) {
      double in = distance(out.back().p, kept[i].p);
      double outLeg = distance(kept[i].p, kept[i + 1].p);
      bool spike =
          in > 60 && outLeg > 60 && distance(out.back().p, kept[i + 1].p) < 0.4 * std::min(in, outLeg);
      if (!spike) out.push_back(kept[i]);
    }
    out.push_back(kept.back());
    kept = std::move(out);
  }

  for (int pass = 0; pass < 3 && kept.size() >= 3; ++pass) {  // short sharp zigzags
    std::vector<Sample> out{kept.front()};
    for (std::size_t i = 1; i + 1 < kept.size(); ++i) {
      Point2 a = kept[i].p - out.back().p;
      Point2 b = kept[i + 1].p - kept[i].p;
      double la = plane::norm(a), lb = plane::norm(b);
      bool zigzag = la < 12 && lb < 12 && plane::dot(a, b) < -0.5 * la * lb;
      if (!zigzag) out.push_back(kept[i]);
    }
    out.push_back(kept.back());
    bool dropped = out.size() != kept.size();
    kept = std::move(out);
    if (!dropped) break;
  }
  return kept;
}

namespace {

// Heights missing between known ones are interpolated by index; before the
// first and after the last known height they copy it.
std::vector<std::optional<double>> filledHeights(const std::vector<TrackAnalysis::Sample>& points) {
  std::vector<std::optional<double>> e;
  for (const auto& s : points) e.push_back(s.e);
  std::vector<std::size_t> known;
  for (std::size_t i = 0; i < e.size(); ++i)
    if (e[i]) known.push_back(i);
  if (known.empty() || known.size() == e.size()) return e;
  for (std::size_t i = 0; i < known.front(); ++i) e[i] = e[known.front()];
  for (std::size_t i = known.back() + 1; i < e.size(); ++i) e[i] = e[known.back()];
  for (std::size_t k = 0; k + 1 < known.size(); ++k) {
    std::size_t a = known[k], b = known[k + 1];
    for (std::size_t i = a + 1; i < b; ++i) e[i] = *e[a] + (*e[b] - *e[a]) * (double(i - a) / double(b - a));
  }
  return e;
}

}  // namespace

TrackAnalysis::Resampled TrackAnalysis::resample(const std::vector<Sample>& points, double step) {
  if (!(step > 0) || !std::isfinite(step))
    throw std::invalid_argument("the resampling step must be a positive size");
  Resampled out;
  if (points.empty()) return out;
  auto e = filledHeights(points);
  out.path.push_back(points.front().p);
  out.ele.push_back(e.front());
  double carried = 0;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    Point2 a = points[i].p, b = points[i + 1].p;
    double length = distance(a, b);
    if (length == 0) continue;
    double s = step - carried;
    while (s <= length) {
      double t = s / length;
      out.path.push_back(plane::lerp(a, b, t));
      out.ele.push_back(e[i] && e[i + 1] ? std::optional(*e[i] + (*e[i + 1] - *e[i]) * t) : std::nullopt);
      s += step;
    }
    carried = length - (s - step);
  }
  if (distance(points.back().p, out.path.back()) > 0.3 * step) {
    out.path.push_back(points.back().p);
    out.ele.push_back(e.back());
  }
  return out;
}

std::vector<Point2> TrackAnalysis::smoothed(const std::vector<Point2>& path, double sigma, bool circular) {
  const std::size_t n = path.size();
  if (!(sigma > 0.3) || n < 5) return path;
  const auto r = static_cast<std::int64_t>(std::ceil(3 * sigma));
  std::vector<double> w;
  for (std::int64_t k = -r; k <= r; ++k) w.push_back(std::exp(-double(k * k) / (2 * sigma * sigma)));
  const auto count = static_cast<std::int64_t>(n);
  std::vector<Point2> out = path;
  for (std::int64_t j = 0; j < count; ++j) {
    if (!circular && (j == 0 || j == count - 1)) continue;
    double sx = 0, sy = 0, sw = 0;
    for (std::int64_t k = -r; k <= r; ++k) {
      std::int64_t at = j + k;
      if (circular)
        at = ((at % count) + count) % count;
      else if (at < 0 || at >= count)
        continue;
      double weight = w[static_cast<std::size_t>(k + r)];
      sx += weight * path[static_cast<std::size_t>(at)].x;
      sy += weight * path[static_cast<std::size_t>(at)].y;
      sw += weight;
    }
    out[static_cast<std::size_t>(j)] = {sx / sw, sy / sw};
  }
  return out;
}

std::optional<std::size_t> TrackAnalysis::overshoot(const std::vector<Point2>& path) {
  const std::size_t count = path.size();
  if (count <= 200 || distance(path.front(), path.back()) <= 20) return std::nullopt;
  auto r = static_cast<std::size_t>(std::floor(0.85 * double(count)));
  double d = distance(path[r], path.front());
  for (std::size_t i = r + 1; i < count; ++i) {
    double di = distance(path[i], path.front());
    if (di < d) r = i, d = di;
  }
  if (!(d < 40 && r + 2 < count)) return std::nullopt;
  std::size_t h = std::min(count - r + 40, count / 5);
  SpatialIndex head(std::vector<Point2>(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(h)), 30);
  for (std::size_t i = r + 1; i < count; ++i)
    if (head.within(path[i], 30).empty()) return std::nullopt;
  return r;
}

std::optional<std::size_t> TrackAnalysis::outAndBackTurn(const std::vector<Point2>& path, double gap) {
  const double length = pathLength(path);
  if (length <= 400 || gap >= std::max(0.1 * length, 300.0)) return std::nullopt;
  const std::size_t count = path.size();
  std::size_t r = count / 4;
  double d = distance(path[r], path.front());
  for (std::size_t i = r + 1; i <= 3 * count / 4 && i < count; ++i) {
    double di = distance(path[i], path.front());
    if (di > d) r = i, d = di;
  }
  if (!(d > 150)) return std::nullopt;
  SpatialIndex outbound(std::vector<Point2>(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(r + 1)),
                        30);
  std::size_t tests = 0, matches = 0;
  for (std::size_t i = r; i < count; i += 4) {
    ++tests;
    if (!outbound.within(path[i], 30).empty()) ++matches;
  }
  if (double(matches) / double(tests) >= 0.85) return r;
  return std::nullopt;
}

double TrackAnalysis::pathLength(const std::vector<Point2>& path) {
  double total = 0;
  for (std::size_t i = 1; i < path.size(); ++i) total += distance(path[i - 1], path[i]);
  return total;
}

}  // namespace tavik
