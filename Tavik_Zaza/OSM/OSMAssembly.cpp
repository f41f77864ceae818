// The buildings-and-roads step of a scenery build: buildings picked and
// shaped, side roads cut into block models, building squares modelled by
// value within the map's limits, stock pieces past them, and clearings.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "TavikFoundation/Text/DigitGrouping.h"
#include "Tavik_Zaza/Maker/Geo2.h"
#include "Tavik_Zaza/Maker/PlaneMath.h"
#include "Tavik_Zaza/OSM/OSMBuild.h"
#include "Tavik_Zaza/OSM/OSMLand.h"

namespace tavik {

using AreaKind = OSMWorld::AreaKind;
using Shape = OSMBuildings::Shape;
using Layer = OSMScenery::Layer;
using Cell = std::pair<std::int64_t, std::int64_t>;

namespace {

std::int64_t floorDiv(double v, double size) {
  return static_cast<std::int64_t>(std::floor(v / size));
}

Bytes bytesOf(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

struct Grid {
  Point2 origin;
  Cell squareOf(Point2 p) const {
    return {floorDiv(p.x - origin.x, OSMBuild::square), floorDiv(p.y - origin.y, OSMBuild::square)};
  }
  Point2 centre(Cell c) const {
    return origin + Point2{(static_cast<double>(c.first) + 0.5) * OSMBuild::square,
                           (static_cast<double>(c.second) + 0.5) * OSMBuild::square};
  }
  static Cell blockOf(Cell square) {
    auto down = [](std::int64_t v) { return v >= 0 ? v / 5 : -((-v + 4) / 5); };
    return {down(square.first), down(square.second)};
  }
  Point2 blockCentre(Cell b) const { return centre({5 * b.first + 2, 5 * b.second + 2}); }
};

double weight(double distance) {
  return distance < 60 ? 1 : distance < 150 ? 0.5 : 0.2;
}

JSONLike modelPlacement(const std::string& name, Point2 at) {
  return JSONLike{{"model", name}, {"at", JSONLike::pt(at)}};
}

// Kept buildings, shaped, in world order.
std::vector<Shape> shapes(const OSMBuild::Context& c, const OSMScenery::Request& request) {
  std::vector<Shape> out;
  OSMRandom rng(42);
  const double reach = request.reach;
  for (const auto& b : c.world.buildings) {
    if (b.ring.empty()) continue;
    const Point2 centre = Geo2::centroid(b.ring);
    const auto bounds = Geo2::bounds(b.ring);
    const double R = plane::distance(bounds.lo, bounds.hi) / 2;
    auto near = c.route.nearest(centre, reach + R + 1);
    const double d = near ? near->distance : reach + R + 1;
    if (d > reach + R) continue;
    if (d < R + 8) {
      Geo2::Points closed = b.ring;
      closed.push_back(b.ring.front());
      auto onRoad = [&](Point2 p) {
        auto n = c.route.nearest(p, 6.5);
        return n && n->distance < 6.5;
      };
      auto dense = Geo2::densify(closed, 1.5);
      if (std::any_of(dense.begin(), dense.end(), onRoad)) continue;
      auto under = c.route.nearest(centre, R + 8);
      if (under && Geo2::contains(b.ring, under->point)) continue;
    }
    if (auto s = OSMBuildings::shape(b, c.feel, c.areas.kind(centre), d, request.ground, rng))
      out.push_back(*s);
  }
  return out;
}

struct Strip {
  std::vector<OBJText::Triple> positions;
  std::vector<std::uint32_t> triangles;
};

}  // namespace

AreaIndex::AreaIndex(std::vector<OSMWorld::Area> all) : areas(std::move(all)) {
  for (std::size_t k = 0; k < areas.size(); ++k) {
    Geo2::Points points;
    for (const auto& ring : areas[k].outers) points.insert(points.end(), ring.begin(), ring.end());
    if (points.empty()) continue;
    auto b = Geo2::bounds(points);
    auto lo = SpatialIndex::key(b.lo, cell), hi = SpatialIndex::key(b.hi, cell);
    if (!lo || !hi) continue;
    const std::int64_t cols = std::int64_t{hi->col} - lo->col + 1, rows = std::int64_t{hi->row} - lo->row + 1;
    if (cols * rows > 39999) continue;
    for (std::int64_t row = lo->row; row <= hi->row; ++row)
      for (std::int64_t col = lo->col; col <= hi->col; ++col)
        grid[{static_cast<std::int32_t>(col), static_cast<std::int32_t>(row)}].push_back(
            static_cast<std::int32_t>(k));
  }
}

std::optional<AreaKind> AreaIndex::kind(Point2 at) const {
  auto key = SpatialIndex::key(at, cell);
  if (!key) return std::nullopt;
  auto found = grid.find(*key);
  if (found == grid.end()) return std::nullopt;
  const OSMWorld::Area* best = nullptr;
  for (auto k : found->second) {
    const auto& a = areas[static_cast<std::size_t>(k)];
    if (a.kind != AreaKind::meadow && a.kind != AreaKind::farmland && a.kind != AreaKind::residential &&
        a.kind != AreaKind::commercial && a.kind != AreaKind::industrial)
      continue;
    if (!a.contains(at)) continue;
    if (!best || a.area < best->area) best = &a;
  }
  if (!best) return std::nullopt;
  return best->kind;
}

std::string OSMBuild::gridName(const std::string& prefix, std::int64_t i, std::int64_t j) {
  return prefix + "-" + std::to_string(i + 5000) + "-" + std::to_string(j + 5000);
}

std::vector<OSMBuild::Clearing> OSMBuild::clearings(const std::vector<Shape>& shapes,
                                                    const SegmentIndex& route, std::size_t limit) {
  struct Band {
    double size, from, below;
  };
  const Band bands[] = {{15, 0, 30}, {30, 30, 60}, {120, 60, INFINITY}};
  struct Kept {
    double t;
    Clearing clearing;
  };
  std::vector<Kept> kept;
  for (const auto& band : bands) {
    std::set<Cell> cells;
    for (const auto& s : shapes) {
      if (s.ring.empty()) continue;
      auto b = Geo2::bounds(s.ring);
      for (auto i = floorDiv(b.lo.x - 3, band.size); i <= floorDiv(b.hi.x + 3, band.size); ++i)
        for (auto j = floorDiv(b.lo.y - 3, band.size); j <= floorDiv(b.hi.y + 3, band.size); ++j)
          cells.insert({i, j});
    }
    for (auto [i, j] : cells) {
      const Point2 centre{(static_cast<double>(i) + 0.5) * band.size,
                          (static_cast<double>(j) + 0.5) * band.size};
      auto near = route.nearest(centre, band.size + 60);
      const double t = near ? near->distance : band.size + 60;
      if (!(band.from <= t && t < band.below)) continue;
      const double r = std::min(t - 1.5, 0.7072 * band.size);
      if (r >= 4) kept.push_back({t, {centre, r}});
    }
  }
  std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.t < b.t; });
  std::vector<Clearing> out;
  for (std::size_t k = 0; k < kept.size() && k < limit; ++k) out.push_back(kept[k].clearing);
  return out;
}

ModelMaterials OSMBuild::materials() {
  using M = ModelMaterials::Material;
  auto built = [](const char* roof, float seed) {
    return M(std::nullopt, std::nullopt, std::nullopt, 0, false, ModelMaterials::Build{"render", roof, seed},
             std::nullopt);
  };
  auto plain = [](const char* hex, float roughness) {
    return M(std::nullopt, std::string(hex), roughness, 0, false, std::nullopt, std::nullopt);
  };
  return ModelMaterials({
      {"osm-roof-flat", built("screed", 0.21f)},
      {"osm-roof-slate", built("slate", 0.37f)},
      {"osm-roof-tile", built("plain-tile", 0.53f)},
      {"osm-roof-pantile", built("pantile", 0.61f)},
      {"osm-roof-shingle", built("shingle", 0.17f)},
      {"osm-glass", plain("#e6eeee", 0.15f)},
      {"drape-osm-road", plain("#4e4e52", 0.9f)},
      {"drape-osm-track", plain("#9a8a6a", 0.9f)},
      {"drape-osm-path", plain("#b0a286", 0.9f)},
      {"drape-osm-paving", plain("#a8a49c", 0.9f)},
      {"drape-osm-cycle", plain("#6a5654", 0.9f)},
  });
}

OSMBuild::Assembled OSMBuild::assemble(const Context& c, std::map<std::string, Bytes>& files,
                                       std::vector<JSONLike>& placements) const {
  Assembled out;
  const Grid grid{c.origin};
  const auto& layers = request.layers;
  std::int64_t bytes = 0, roadModels = 0;

  std::vector<Shape> kept;
  if (layers.count(Layer::buildings)) kept = shapes(c, request);
  if (layers.count(Layer::roads)) out.ribbons = OSMRoads::ribbons(c.world.highways, c.route, request.reach);

  // Side roads in blocks of 5 × 5 squares.
  if (!out.ribbons.empty()) {
    std::vector<OSMRoads::Ribbon> sorted = out.ribbons;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.lift < b.lift; });
    std::map<Cell, std::map<std::string, Strip>> blocks;
    double length = 0;
    for (const auto& ribbon : sorted) {
      length += Geo2::length(ribbon.pts);
      auto b = Geo2::bounds(ribbon.pts);
      const Cell first = Grid::blockOf(grid.squareOf(b.lo)), last = Grid::blockOf(grid.squareOf(b.hi));
      for (auto a = first.first; a <= last.first; ++a)
        for (auto bb = first.second; bb <= last.second; ++bb) {
          const Point2 centre = grid.blockCentre({a, bb});
          for (auto& piece : Geo2::clip(ribbon.pts, centre - Point2{875, 875}, centre + Point2{875, 875})) {
            OSMRoads::Ribbon copy = ribbon;
            copy.pts = std::move(piece);
            auto& strip = blocks[{a, bb}][ribbon.material];
            OSMRoads::draw(copy, centre, strip.positions, strip.triangles);
          }
        }
    }
    for (const auto& [block, meshes] : blocks) {
      OBJText obj({"Roads and paths from OpenStreetMap (ODbL), laid on the ground by Tavik Zaza."});
      obj.part("roads");
      for (const auto& [material, strip] : meshes)
        if (obj.triangleCount + static_cast<std::int64_t>(strip.triangles.size() / 3) <= modelTriangles)
          obj.mesh(material, strip.positions, {}, {}, strip.triangles);
      if (obj.triangleCount < 1) continue;
      const std::string name = gridName("osm-road", block.first, block.second);
      files["models/" + name + ".obj"] = bytesOf(obj.text);
      bytes += static_cast<std::int64_t>(obj.text.size());
      placements.push_back(modelPlacement(name, grid.blockCentre(block)));
      ++roadModels;
    }
    if (length > 0) {
      char note[96];
      std::snprintf(note, sizeof note, "%.0f km of side roads and paths", length / 1000);
      out.roadsNote = note;
    }
  }
  if (kept.empty()) return out;

  // Squares by value.
  std::map<Cell, std::vector<std::size_t>> bySquare;
  for (std::size_t k = 0; k < kept.size(); ++k) bySquare[grid.squareOf(kept[k].centre)].push_back(k);
  std::vector<std::pair<Cell, double>> squares;
  for (const auto& [cell, members] : bySquare) {
    double score = 0;
    for (auto k : members) score += kept[k].area * weight(kept[k].distance);
    squares.emplace_back(cell, score);
  }
  std::stable_sort(squares.begin(), squares.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  const std::int64_t budget = std::max<std::int64_t>(request.maxModels - roadModels - 1, 0);
  const auto stockCount = static_cast<std::int64_t>(OSMBuildings::stock().size());
  const bool all = budget >= static_cast<std::int64_t>(squares.size());
  const std::size_t modelled =
      all ? squares.size() : static_cast<std::size_t>(std::max<std::int64_t>(budget - stockCount, 0));

  auto byDistance = [&](std::vector<std::size_t> members) {
    std::stable_sort(members.begin(), members.end(),
                     [&](auto a, auto b) { return kept[a].distance < kept[b].distance; });
    return members;
  };

  std::int64_t drawnCount = 0, squareCount = 0, pieceCount = 0;
  for (std::size_t q = 0; q < modelled; ++q) {
    if (bytes > byteBudget) break;
    check();
    const Cell cell = squares[q].first;
    const Point2 centre = grid.centre(cell);
    OBJText near(
        {"Buildings from OpenStreetMap (ODbL), raised by Tavik Zaza: each a stand part on its own ground."});
    std::vector<std::size_t> drawn;
    for (auto k : byDistance(bySquare[cell])) {
      if (near.triangleCount + kept[k].triangles() > modelTriangles) break;
      OSMBuildings::draw(kept[k], static_cast<std::int64_t>(drawn.size()), centre, false, near);
      drawn.push_back(k);
    }
    if (drawn.empty()) continue;
    std::vector<std::size_t> order(drawn.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](auto a, auto b) { return kept[drawn[a]].area > kept[drawn[b]].area; });
    OBJText far({"The far version: plain blocks."});
    for (auto i : order) {
      if (far.triangleCount + 10 > farTriangles) break;
      if (kept[drawn[i]].area < 30 && drawn.size() > 120) continue;
      OSMBuildings::draw(kept[drawn[i]], static_cast<std::int64_t>(i), centre, true, far);
    }
    const std::string name = gridName("osm", cell.first, cell.second);
    files["models/" + name + ".obj"] = bytesOf(near.text);
    bytes += static_cast<std::int64_t>(near.text.size());
    if (far.triangleCount >= 1) {
      files["models/" + name + ".far.obj"] = bytesOf(far.text);
      bytes += static_cast<std::int64_t>(far.text.size());
    }
    placements.push_back(modelPlacement(name, centre));
    drawnCount += static_cast<std::int64_t>(drawn.size());
    ++squareCount;
    for (auto k : drawn) out.placed.push_back(kept[k]);
  }

  if (!all) {
    std::set<std::string> used;
    for (std::size_t q = modelled; q < squares.size() && q < modelled + 120; ++q) {
      const Cell cell = squares[q].first;
      const Point2 centre = grid.centre(cell);
      std::vector<std::string> pieces;
      for (auto k : byDistance(bySquare[cell])) {
        if (!(kept[k].distance < 160) || pieces.size() >= 1500) continue;
        auto piece = OSMBuildings::stockPiece(kept[k]);
        used.insert(piece.name);
        pieces.push_back(JSONLike{
            {"model", piece.name},
            {"at", JSONLike::pt(kept[k].centre - centre)},
            {"yaw", piece.yaw},
            {"scale",
             piece.scale}}.text());
        out.placed.push_back(kept[k]);
      }
      if (pieces.empty()) continue;
      std::string text = "{ \"pieces\": [\n  ";
      for (std::size_t i = 0; i < pieces.size(); ++i) text += (i ? ",\n  " : "") + pieces[i];
      text += "\n] }\n";
      const std::string name = gridName("osm-town", cell.first, cell.second);
      files["scenes/" + name + ".json"] = bytesOf(text);
      placements.push_back(JSONLike{{"scene", name}, {"at", JSONLike::pt(centre)}});
      pieceCount += static_cast<std::int64_t>(pieces.size());
    }
    for (const auto& stock : OSMBuildings::stock())
      if (used.count(stock.name))
        files["models/" + stock.name + ".obj"] = OSMBuildings::stockModel(stock, c.feel);
  }

  out.notes.push_back(DigitGrouping::format(drawnCount) + " buildings in " + std::to_string(squareCount) +
                      " squares");
  if (pieceCount > 0)
    out.notes.push_back(DigitGrouping::format(pieceCount) +
                        " more as plain blocks (the map's limit on models)");

  if (!out.placed.empty()) {
    auto clear = clearings(out.placed, c.route, 3000);
    auto verges = OSMLand::townVerges(c.regions, c.routes, c.route);
    for (std::size_t k = 0; k < verges.size() && k < 3000; ++k)
      clear.push_back({verges[k].at, verges[k].radius});
    if (!clear.empty()) {
      files["models/osm-clear.obj"] = bytesOf(
          "# Nothing to see: a placement that keeps Tavik's own scenery off the map's buildings.\n"
          "v 0 -3 0\nv 0.01 -3 0\nv 0 -3 0.01\nf 1 3 2\n");
      for (const auto& k : clear)
        placements.push_back(JSONLike{{"model", "osm-clear"},
                                      {"at", JSONLike::pt(k.centre)},
                                      {"clear", std::round(k.radius * 10) / 10}});
    }
  }
  return out;
}

}  // namespace tavik
