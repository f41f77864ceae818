// Building shapes drawn as OBJ parts, and the stock models that stand in
// for buildings once a map has as many models as it may hold.
#include <cmath>
#include <numbers>

#include "Tavik_Zaza/Maker/PlaneMath.h"
#include "Tavik_Zaza/OSM/OSMBuildings.h"

namespace tavik {

using Roof = OSMBuildings::Roof;
using Triple = OBJText::Triple;
using Pair = OBJText::Pair;

namespace {

struct Mesh {
  std::vector<Triple> positions;
  std::vector<Triple> colours;
  std::vector<Pair> uvs;
  std::vector<std::uint32_t> triangles;

  std::uint32_t size() const { return static_cast<std::uint32_t>(positions.size()); }
  void add(Point2 p, double height, const OSMBuildings::Colour& colour) {
    positions.push_back({p.x, height, p.y});
    colours.push_back(colour);
  }
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    triangles.insert(triangles.end(), {a, b, c});
  }
};

Mesh walls(const Geo2::Points& ring, double top, double skirt, double rise, bool gables,
           const OSMBuildings::Colour& colour) {
  Mesh m;
  double u = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    Point2 a = ring[i], b = ring[(i + 1) % ring.size()];
    double len = plane::distance(a, b);
    if (len <= 0.05) continue;
    std::uint32_t v = m.size();
    m.add(a, -skirt, colour), m.add(b, -skirt, colour), m.add(b, top, colour), m.add(a, top, colour);
    m.uvs.insert(m.uvs.end(), {Pair{u / 35.2, -skirt / 48}, Pair{(u + len) / 35.2, -skirt / 48},
                               Pair{(u + len) / 35.2, top / 48}, Pair{u / 35.2, top / 48}});
    m.triangle(v, v + 1, v + 2), m.triangle(v, v + 2, v + 3);
    if (gables && (i == 1 || i == 3) && rise > 0) {
      std::uint32_t w = m.size();
      m.add(a, top, colour), m.add(b, top, colour), m.add(plane::lerp(a, b, 0.5), top + rise, colour);
      m.uvs.insert(m.uvs.end(), {Pair{u / 35.2, top / 48}, Pair{(u + len) / 35.2, top / 48},
                                 Pair{(u + len / 2) / 35.2, (top + rise) / 48}});
      m.triangle(w, w + 1, w + 2);
    }
    u += len;
  }
  return m;
}

Mesh roofMesh(const Geo2::Points& ring, double top, double rise, Roof roof,
              const OSMBuildings::Colour& colour) {
  Mesh m;
  auto put = [&](std::initializer_list<std::pair<Point2, double>> points) {
    for (auto& [p, h] : points) m.add(p, h, colour);
  };
  const double ridge = top + rise;
  if (roof == Roof::flat) {
    for (auto p : ring) m.add(p, top, colour);
    m.triangles = Geo2::triangulate(ring);
  } else if (roof == Roof::gabled && ring.size() == 4) {
    Point2 m12 = plane::lerp(ring[1], ring[2], 0.5), m30 = plane::lerp(ring[3], ring[0], 0.5);
    put({{ring[0], top},
         {ring[1], top},
         {m12, ridge},
         {m30, ridge},
         {ring[2], top},
         {ring[3], top},
         {m30, ridge},
         {m12, ridge}});
    m.triangles = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  } else if (roof == Roof::hipped && ring.size() == 4) {
    Point2 side = ring[1] - ring[0];
    double l01 = plane::norm(side), l12 = plane::distance(ring[2], ring[1]);
    Point2 d = l01 > 0 ? side * (1 / l01) : Point2{0, 0};
    double r = std::max(0.0, l01 / 2 - l12 / 2);
    Point2 k = (ring[0] + ring[1] + ring[2] + ring[3]) * 0.25;
    Point2 rp = k + d * r, rm = k - d * r;
    put({{ring[0], top},
         {ring[1], top},
         {rp, ridge},
         {rm, ridge},
         {ring[1], top},
         {ring[2], top},
         {rp, ridge},
         {ring[2], top},
         {ring[3], top},
         {rm, ridge},
         {rp, ridge},
         {ring[3], top},
         {ring[0], top},
         {rm, ridge}});
    m.triangles = {0, 1, 2, 0, 2, 3, 4, 5, 6, 7, 8, 9, 7, 9, 10, 11, 12, 13};
  } else {
    for (std::size_t i = 0; i < ring.size(); ++i) {
      std::uint32_t v = m.size();
      put({{ring[i], top}, {ring[(i + 1) % ring.size()], top}, {Point2{0, 0}, ridge}});
      m.triangle(v, v + 1, v + 2);
    }
  }
  return m;
}

Geo2::Points farRing(const OSMBuildings::Shape& s) {
  const double box = 4 * s.box.half.x * s.box.half.y;
  const double fill = box <= 1e-6 ? s.area / 1e-6 : s.area / box;
  if (fill >= 0.7 || s.ring.size() > 10) return s.box.corners();
  auto ring = Geo2::anticlockwise(Geo2::simplifyRing(s.ring, 1.5));
  return ring.size() < 3 ? s.box.corners() : ring;
}

double roundHalfAway(double v) {
  return std::round(v);
}

}  // namespace

std::int64_t OSMBuildings::Shape::triangles() const {
  switch (roof) {
    case Roof::gabled:
    case Roof::hipped:
      return 14;
    case Roof::pyramidal:
      return 12;
    case Roof::flat:
      break;
  }
  auto n = static_cast<std::int64_t>(ring.size());
  return 2 * n + std::max<std::int64_t>(0, n - 2);
}

void OSMBuildings::draw(const Shape& s, std::int64_t index, Point2 origin, bool far, OBJText& into) {
  into.part("stand-" + std::to_string(index), Triple{s.centre.x - origin.x, 0, s.centre.y - origin.y});
  Geo2::Points ring = far ? farRing(s) : s.ring;
  const double top = far ? s.wall + 0.45 * s.rise : s.wall;
  const Roof roof = far ? Roof::flat : s.roof;
  for (auto& p : ring) p = p - s.centre;
  const bool gables = roof == Roof::gabled && ring.size() == 4;
  Mesh w = walls(ring, top, s.skirt, s.rise, gables, s.wallColour);
  into.mesh(s.glass ? "osm-glass" : "windows", w.positions, w.colours, w.uvs, w.triangles);
  Mesh r = roofMesh(ring, top, s.rise, roof, s.roofColour);
  into.mesh(s.roofMaterial, r.positions, r.colours, {}, r.triangles);
}

const std::vector<OSMBuildings::Stock>& OSMBuildings::stock() {
  static const std::vector<Stock> list = [] {
    std::vector<Stock> out;
    const double lengths[] = {10, 16, 25}, heights[] = {3.5, 7, 12, 22};
    for (int w = 1; w <= 3; ++w)
      for (int f = 1; f <= 4; ++f)
        out.push_back({"osm-block-" + std::to_string(w) + "-" + std::to_string(f), lengths[w - 1],
                       heights[f - 1], false});
    out.push_back({"osm-house-1", 13, 5.8, true});
    out.push_back({"osm-house-2", 20, 5.8, true});
    return out;
  }();
  return list;
}

OSMBuildings::StockPiece OSMBuildings::stockPiece(const Shape& s) {
  const bool pitched = s.roof != Roof::flat;
  const double scale = std::max(3.0, 2 * s.box.half.y) / 10;
  const double length = std::max(1.0, 2 * s.box.half.x), height = std::max(1.0, s.wall);
  const Stock* best = nullptr;
  double least = 0;
  for (const auto& entry : stock()) {
    if (entry.gabled != pitched) continue;
    double cost = std::fabs(std::log(scale * entry.length / length)) +
                  1.3 * std::fabs(std::log(scale * entry.height / height));
    if (!best || cost < least) best = &entry, least = cost;
  }
  if (!best) best = &stock().front();
  double yaw = std::atan2(s.box.axis.y, s.box.axis.x) * 180 / std::numbers::pi;
  return {best->name, roundHalfAway(yaw * 10) / 10,
          std::min(6.0, std::max(0.2, roundHalfAway(scale * 100) / 100))};
}

Bytes OSMBuildings::stockModel(const Stock& stock, Feel feel) {
  OBJText text(
      {"A stock building for OpenStreetMap's buildings past the map's limit on models (Tavik Zaza)."});
  const double h = stock.length / 2;
  const bool warm = feel == Feel::mediterranean;
  Shape s;
  s.ring = Geo2::anticlockwise({{-h, -5}, {h, -5}, {h, 5}, {-h, 5}});
  s.box = {{0, 0}, {1, 0}, {h, 5}};
  s.wall = stock.height;
  s.skirt = 2.5;
  s.area = 10 * stock.length;
  if (stock.gabled) {
    s.wallColour = OSMColour::rgb(warm ? 0xEDE4D2 : 0xC8907A);
    s.roofColour = OSMColour::rgb(warm ? 0xB4613F : 0x5A5E66);
    s.roof = Roof::gabled;
    s.rise = 3.5;
    s.roofMaterial = warm ? "osm-roof-pantile" : "osm-roof-slate";
  } else {
    s.wallColour = OSMColour::rgb(warm ? 0xE8DCC4 : 0xD2CAC0);
    s.roofColour = OSMColour::rgb(0x8A8884);
    s.roof = Roof::flat;
    s.roofMaterial = "osm-roof-flat";
  }
  draw(s, 0, {0, 0}, false, text);
  return Bytes(text.text.begin(), text.text.end());
}

}  // namespace tavik
