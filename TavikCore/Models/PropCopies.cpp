// Expanding a props book into placed copies. Every random number comes from a
// seeded generator in a fixed order, so the same book gives the same copies on
// every machine; the float steps are written out for the same reason.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "TavikCore/Models/PropCopy.h"

namespace tavik {

namespace {

constexpr float piF = static_cast<float>(std::numbers::pi);
constexpr float twoPiF = static_cast<float>(2 * std::numbers::pi);

struct Expansion {
  const MapProps::Placement& placement;
  std::int64_t index;
  float unit;
  std::int64_t limit;
  std::vector<PropCopy>& out;

  bool full() const { return static_cast<std::int64_t>(out.size()) >= limit; }

  PropCopy copy(WorldPoint at, float yaw, float scale) const {
    PropCopy c;
    c.thing = placement.thing;
    c.at = at;
    c.yaw = yaw;
    c.scale = scale;
    c.lift = static_cast<float>(placement.lift);
    c.clear = static_cast<float>(placement.clear) * unit;
    c.placement = index;
    return c;
  }

  ModelVary::Draw vary(SeededRNG& rng) const {
    return placement.vary ? placement.vary->draw(rng) : ModelVary::Draw{};
  }
};

float turn(double degrees, double sign) {
  return static_cast<float>(degrees * (sign * std::numbers::pi) / 180);
}

void scatter(const Expansion& e, const MapProps::Scatter& s, const MapProps::WorldOf& world,
             const MapProps::OnRoad& onRoad) {
  SeededRNG rng(static_cast<std::uint64_t>(s.seed));
  WorldPoint c = world(s.centre);
  float radius = static_cast<float>(s.radius) * e.unit;
  float baseScale = static_cast<float>(e.placement.scale);
  std::int64_t accepted = 0;
  std::int64_t most = s.count > INT64_MAX / 8 ? INT64_MAX : 8 * s.count;
  for (std::int64_t tries = 0; tries < most && accepted < s.count; ++tries) {
    float a = rng.uniform(0.0f, twoPiF);
    float u = rng.uniformClosed(0.0f, 1.0f);
    float yaw = rng.uniform(0.0f, twoPiF);
    float f = s.scale ? rng.uniformClosed(s.scale->lo, s.scale->hi) : 1.0f;
    ModelVary::Draw drawn = e.vary(rng);
    float r = std::sqrt(u) * radius;
    WorldPoint p{c.x + r * std::cos(a), c.z + r * std::sin(a)};
    if (onRoad(p)) continue;
    PropCopy copy = e.copy(p, yaw, (baseScale * f) * drawn.scale);
    copy.tints = std::move(drawn.tints);
    e.out.push_back(std::move(copy));
    ++accepted;
  }
}

std::vector<float> sidesOf(MapProps::Side side) {
  switch (side) {
    case MapProps::Side::left:
      return {-1.0f};
    case MapProps::Side::right:
      return {1.0f};
    case MapProps::Side::both:
      return {1.0f, -1.0f};
  }
  return {};
}

struct Stretch {
  const PropRoad& road;
  double length;
  double start;
  double end;
};

void alongRow(const Expansion& e, const MapProps::Along& a, const Stretch& st) {
  double step = std::max(1.0, a.every.value_or(1.0)) * e.unit;
  float yawRad = turn(e.placement.yaw, 1);
  float offset = static_cast<float>(a.offset);
  float scale = static_cast<float>(e.placement.scale);
  SeededRNG rng(static_cast<std::uint64_t>(e.index) * 2654435769ULL + 17);
  for (float m : sidesOf(a.side)) {
    for (double s = st.start; s <= st.end + 0.000001; s += step) {
      if (e.full()) break;
      double q = std::fmod(s, st.length);
      WorldPoint d = st.road.direction(q);
      WorldPoint p = st.road.position(q);
      WorldPoint v = m > 0 ? d : WorldPoint{-d.x, -d.z};
      float h = MapProps::facing(v) - yawRad;
      if (h > piF) h -= twoPiF;
      ModelVary::Draw drawn = e.vary(rng);
      WorldPoint at{p.x + -d.z * m * offset * e.unit, p.z + d.x * m * offset * e.unit};
      PropCopy copy = e.copy(at, h, scale * drawn.scale);
      copy.tints = std::move(drawn.tints);
      e.out.push_back(std::move(copy));
    }
  }
}

void bentRow(const Expansion& e, const MapProps::Along& a, const Stretch& st,
             const MapProps::SegmentOf& segment) {
  if (e.placement.thing.kind != MapProps::Thing::Kind::model) return;
  std::optional<float> seg = segment(e.placement.thing.reference);
  if (!seg || !(*seg > 0.1f)) return;
  float scale = static_cast<float>(e.placement.scale);
  double step = a.every ? std::max(0.5, *a.every) : std::max(0.5f, *seg * scale);
  float yaw = turn(e.placement.yaw, -1);
  float offset = static_cast<float>(a.offset) * e.unit;
  for (float m : sidesOf(a.side)) {
    if (!(st.end > st.start + 0.01)) continue;
    double s = st.start;
    do {
      if (e.full()) break;
      PropCopy copy = e.copy(st.road.position(std::fmod(s, st.length)), yaw, scale);
      copy.bend = PropCopy::Bend{a.route, s, m, offset};
      e.out.push_back(std::move(copy));
      s += step;
    } while (st.end > s + 0.01);
  }
}

void along(const Expansion& e, const MapProps::Along& a, const MapProps::Roads& routes,
           const MapProps::SegmentOf& segment) {
  auto found = routes.find(a.route);
  if (found == routes.end() || !found->second) return;
  const PropRoad& road = *found->second;
  double length = road.length();
  if (!(length > 1)) return;
  double start = length * a.from;
  double e2 = length * a.to;
  Stretch st{road, length, start, e2 <= start ? length + e2 : e2};
  if (a.bend)
    bentRow(e, a, st, segment);
  else
    alongRow(e, a, st);
}

}  // namespace

float MapProps::facing(WorldPoint direction) {
  return std::atan2(-direction.x, -direction.z);
}

std::vector<PropCopy> MapProps::copies(const WorldOf& world, const Roads& routes, const OnRoad& onRoad,
                                       const SegmentOf& segment, std::int64_t limit) const {
  WorldPoint o = world({0, 0});
  WorldPoint k = world({1000, 0});
  float dx = k.x - o.x;
  float dz = k.z - o.z;
  float unit = std::max(0.000001f, std::sqrt(dx * dx + dz * dz) / 1000);
  std::vector<PropCopy> out;
  for (std::size_t i = 0; i < props.size(); ++i) {
    if (static_cast<std::int64_t>(out.size()) >= limit) break;
    const Placement& p = props[i];
    Expansion e{p, static_cast<std::int64_t>(i), unit, limit, out};
    if (const auto* point = std::get_if<Point2>(&p.place))
      out.push_back(e.copy(world(*point), turn(p.yaw, -1), static_cast<float>(p.scale)));
    else if (const auto* s = std::get_if<Scatter>(&p.place))
      scatter(e, *s, world, onRoad);
    else
      along(e, std::get<Along>(p.place), routes, segment);
  }
  return out;
}

Vec3f bentPoint(Vec3f point, const PropRoad& road, const PropCopy::Bend& bend, PropCopy::ZRange z,
                float scale, float lift) {
  float a = (bend.side > 0 ? z.hi - point.z : point.z - z.lo) * scale;
  double length = road.length();
  double u = std::fmod(static_cast<double>(a) + bend.s, length);
  if (u < 0) u += length;
  WorldPoint d = road.direction(u);
  WorldPoint q = road.position(u);
  float h = road.height(u);
  float w = (point.x * scale + bend.offset) * bend.side;
  return {q.x - w * d.z, point.y * scale + h + lift, q.z + w * d.x};
}

}  // namespace tavik
