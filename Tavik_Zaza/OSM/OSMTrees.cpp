#include "Tavik_Zaza/OSM/OSMTrees.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Tavik_Zaza/Maker/Geo2.h"
#include "Tavik_Zaza/Maker/PlaneMath.h"

namespace tavik {

using AreaKind = OSMWorld::AreaKind;
using Feel = OSMBuildings::Feel;

namespace {

struct Candidate {
  OSMTrees::Item item;
  double key;
};

struct Kind {
  double density;
  double lowest, highest;
  bool wholeCells;
};

std::optional<Kind> treeKind(AreaKind k) {
  switch (k) {
    case AreaKind::wood:
      return Kind{1.0, 0.8, 1.3, true};
    case AreaKind::scrub:
      return Kind{0.7, 0.7, 1.2, false};
    case AreaKind::heath:
      return Kind{0.25, 0.7, 1.2, false};
    case AreaKind::park:
    case AreaKind::cemetery:
      return Kind{0.4, 0.8, 1.3, false};
    case AreaKind::orchard:
      return Kind{0.9, 0.5, 0.7, false};
    default:
      return std::nullopt;
  }
}

double spacing(AreaKind k, double d) {
  switch (k) {
    case AreaKind::wood:
      return d < 60 ? 6.5 : d < 140 ? 8.5 : 11;
    case AreaKind::scrub:
    case AreaKind::heath:
      return d < 80 ? 9 : 16;
    case AreaKind::orchard:
      return 7.5;
    default:
      return 17;
  }
}

double rounded(double v, double scale) {
  return std::round(v * scale) / scale;
}

// Everything one call shares: the route, the blockers and the generator.
class Planter {
 public:
  Planter(const SegmentIndex& route, const OSMTrees::Blockers& blockers, double reach, Feel feel,
          double latitude)
      : route_(route), blockers_(blockers), reach_(reach), feel_(feel), latitude_(latitude) {}

  std::vector<Candidate> candidates;

  void singles(const OSMWorld& world) {
    for (const auto& tree : world.trees) {
      auto d = usable(tree.at);
      if (!d) continue;
      std::string model = OSMTrees::species(tree.tags, feel_, latitude_, rng_);
      double yaw = 359 * rng_.unit(), scale = 0.8 + 0.45 * rng_.unit();
      add(OSMTrees::Tree{model, tree.at, yaw, scale}, *d);
    }
  }

  void rows(const OSMWorld& world) {
    for (const auto& row : world.treeRows) {
      std::string model = OSMTrees::species(row.tags, feel_, latitude_, rng_);
      for (auto p : Geo2::densify(row.pts, 8)) {
        double dx = 1.6 * rng_.unit() - 0.8, dy = 1.6 * rng_.unit() - 0.8;
        Point2 q = p + Point2{dx, dy};
        auto d = usable(q);
        if (!d) continue;
        double yaw = 359 * rng_.unit(), scale = 0.85 + 0.35 * rng_.unit();
        add(OSMTrees::Tree{model, q, yaw, scale}, *d);
      }
    }
  }

  void areas(const OSMWorld& world, OSMTrees::Corridor corridor) {
    for (const auto& area : world.areas) {
      auto kind = treeKind(area.kind);
      if (!kind) continue;
      for (const auto& ring : area.outers) fill(area, *kind, ring, corridor);
    }
  }

 private:
  double routeDistance(Point2 p, double within) const {
    auto near = route_.nearest(p, within);
    return near ? near->distance : within;
  }
  bool linesWithin(Point2 p, double within, double below) const {
    auto near = blockers_.lines.nearest(p, within);
    return near && near->distance < below;
  }
  bool blocked(Point2 p) const { return linesWithin(p, 6, 4.5) || blockers_.outlines.near(p, 1.5); }
  // The route distance of a tree that may stand here, or nothing.
  std::optional<double> usable(Point2 p) const {
    double d = routeDistance(p, reach_ + 1);
    if (!(d >= 7 && d <= reach_) || blocked(p)) return std::nullopt;
    return d;
  }
  void add(std::variant<OSMTrees::Tree, OSMTrees::Scatter> item, double key) {
    candidates.push_back({OSMTrees::Item{std::move(item)}, key});
  }

  std::string kindSpecies(const OSMWorld::Area& area) {
    switch (area.kind) {
      case AreaKind::scrub:
      case AreaKind::heath:
        return rng_.unit() < 0.75 ? "bush" : "broadleaf-tree";
      case AreaKind::orchard:
        return feel_ == Feel::mediterranean ? "olive" : "broadleaf-tree";
      default:
        return OSMTrees::species(area.tags, feel_, latitude_, rng_);
    }
  }
  std::int64_t scatterSeed() { return static_cast<std::int64_t>(rng_.next() >> 40); }

  void fill(const OSMWorld::Area& area, const Kind& kind, const Geo2::Points& ring,
            OSMTrees::Corridor corridor) {
    auto b = Geo2::bounds(ring);
    const Point2 lo{std::max(b.lo.x, corridor.lo.x), std::max(b.lo.y, corridor.lo.y)};
    const Point2 hi{std::min(b.hi.x, corridor.hi.x), std::min(b.hi.y, corridor.hi.y)};
    if (!(hi.x > lo.x) || !(hi.y > lo.y)) return;
    const Point2 c = (lo + hi) * 0.5;
    const double R = plane::distance(lo, hi) / 2 + reach_;
    if (routeDistance(c, R + 1) > R) return;
    for (double y = std::floor(lo.y / 30) * 30; y < hi.y; y += 30)
      for (double x = std::floor(lo.x / 30) * 30; x < hi.x; x += 30) cell(area, kind, ring, {x, y});
  }

  void cell(const OSMWorld::Area& area, const Kind& kind, const Geo2::Points& ring, Point2 k) {
    const Point2 centre = k + Point2{15, 15};
    const double dc = routeDistance(centre, reach_ + 30);
    if (dc > reach_ + 15) return;
    const double s = spacing(area.kind, dc);
    const auto n = std::max<std::int64_t>(1, std::llround(900 / (s * s) * kind.density));
    const bool wood = area.kind == AreaKind::wood;
    if (wood && dc > 25.8 && area.contains(centre) && Geo2::edgeDistance(ring, centre) > 10.08 &&
        !linesWithin(centre, 22.8, 21.3) && !blockers_.outlines.near(centre, 18.3)) {
      std::string model = kindSpecies(area);
      add(OSMTrees::Scatter{model, centre, 16.8, n, scatterSeed(), kind.lowest, kind.highest}, dc);
      return;
    }
    if (!wood) {
      for (std::int64_t t = 0; t < n; ++t) single(area, kind, k, 30);
      return;
    }
    const auto m = std::max<std::int64_t>(1, std::llround(static_cast<double>(n) / 4));
    std::vector<Point2> open;
    for (auto [i, j] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
      const Point2 q = k + Point2{(i + 0.5) * 15, (j + 0.5) * 15};
      const double dq = routeDistance(q, reach_ + 15);
      if (m >= 2 && dq > 17.4 && dq <= reach_ && area.contains(q) && Geo2::edgeDistance(ring, q) > 5.04 &&
          !linesWithin(q, 14.4, 12.9) && !blockers_.outlines.near(q, 9.9)) {
        std::string model = kindSpecies(area);
        add(OSMTrees::Scatter{model, q, 8.4, m, scatterSeed(), kind.lowest, kind.highest}, dq);
      } else {
        open.push_back(k + Point2{i * 15.0, j * 15.0});
      }
    }
    const auto owed = static_cast<std::int64_t>(open.size()) * m;
    for (std::int64_t t = 0; t < owed; ++t)
      single(area, kind, open[static_cast<std::size_t>(t) % open.size()], 15);
  }

  void single(const OSMWorld::Area& area, const Kind& kind, Point2 corner, double side) {
    double ux = rng_.unit(), uy = rng_.unit();
    const Point2 p = corner + Point2{ux * side, uy * side};
    if (!area.contains(p)) return;
    auto d = usable(p);
    if (!d) return;
    std::string model = kindSpecies(area);
    double yaw = 359 * rng_.unit();
    double scale = kind.lowest + rng_.unit() * (kind.highest - kind.lowest);
    add(OSMTrees::Tree{model, p, yaw, scale}, *d);
  }

  const SegmentIndex& route_;
  const OSMTrees::Blockers& blockers_;
  double reach_;
  Feel feel_;
  double latitude_;
  OSMRandom rng_{OSMTrees::seed};
};

const char* byPrefix(const std::string& name) {
  static const std::vector<std::pair<std::vector<std::string_view>, const char*>> table = {
      {{"pinus"}, "pine"},
      {{"abies", "picea", "larix", "pseudotsuga"}, "fir"},
      {{"betula"}, "birch"},
      {{"populus"}, "poplar"},
      {{"salix"}, "willow"},
      {{"olea"}, "olive"},
      {{"cupressus", "juniperus", "taxus"}, "cypress"},
      {{"phoenix", "washingtonia", "cocos", "trachycarpus"}, "palm"},
  };
  for (const auto& [prefixes, model] : table)
    for (auto prefix : prefixes)
      if (name.starts_with(prefix)) return model;
  return nullptr;
}

}  // namespace

std::string OSMTrees::species(const OSMTags& tags, Feel feel, double latitude, OSMRandom& rng) {
  std::string name;
  for (const char* key : {"genus", "genus:en", "species"}) {
    auto found = tags.find(key);
    if (found != tags.end()) {
      name = found->second;
      break;
    }
  }
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!name.empty()) {
    const char* model = byPrefix(name);
    return model ? model : "broadleaf-tree";
  }
  const double g = rng.unit();
  auto leaf = tags.find("leaf_type");
  const std::string leafType = leaf == tags.end() ? "" : leaf->second;
  if (leafType == "needleleaved") {
    if (feel == Feel::alpine || latitude > 55) return g >= 0.6 ? "pine" : "fir";
    return g < 0.7 ? "pine" : "fir";
  }
  if (leafType == "broadleaved") {
    if (feel == Feel::mediterranean) return g < 0.5 ? "olive" : "broadleaf-tree";
    return g >= 0.82 ? "birch" : "broadleaf-tree";
  }
  if (leafType == "mixed") {
    if (g < 0.5) return feel == Feel::alpine ? "fir" : "pine";
    return g >= 0.88 ? "birch" : "broadleaf-tree";
  }
  if (std::fabs(latitude) < 24) return g < 0.45 ? "palm" : "broadleaf-tree";
  switch (feel) {
    case Feel::mediterranean:
      return g < 0.35 ? "pine" : g < 0.6 ? "olive" : g < 0.75 ? "cypress" : "broadleaf-tree";
    case Feel::alpine:
      return g < 0.5 ? "fir" : g < 0.8 ? "pine" : "broadleaf-tree";
    case Feel::other:
      return g >= 0.6 ? "pine" : "broadleaf-tree";
    case Feel::temperate:
      break;
  }
  return g < 0.72 ? "broadleaf-tree" : g < 0.86 ? "birch" : g < 0.94 ? "pine" : "poplar";
}

std::int64_t OSMTrees::Item::copies() const {
  if (auto s = std::get_if<Scatter>(&value)) return s->count;
  return 1;
}

JSONLike OSMTrees::Item::json() const {
  if (auto t = std::get_if<Tree>(&value))
    return JSONLike{{"model", "base:" + t->model},
                    {"at", JSONLike::pt(t->p)},
                    {"yaw", JSONLike(std::round(t->yaw))},
                    {"scale", JSONLike(rounded(t->scale, 100))}};
  const auto& s = std::get<Scatter>(value);
  return JSONLike{{"model", "base:" + s.model},
                  {"scatter", JSONLike{{"centre", JSONLike::pt(s.centre)},
                                       {"radius", JSONLike(rounded(s.radius, 10))},
                                       {"count", JSONLike(static_cast<double>(s.count))},
                                       {"seed", JSONLike(static_cast<double>(s.seed))}}},
                  {"vary", JSONLike{{"scale", JSONLike::List{JSONLike(s.lowest), JSONLike(s.highest)}}}}};
}

std::vector<OSMTrees::Item> OSMTrees::items(const OSMWorld& world, const SegmentIndex& route,
                                            Corridor corridor, const Blockers& blockers, double reach,
                                            Feel feel, double latitude, std::int64_t maxCopies,
                                            std::int64_t maxPlacements) {
  Planter planter(route, blockers, reach, feel, latitude);
  planter.singles(world);
  planter.rows(world);
  planter.areas(world, corridor);
  auto& all = planter.candidates;
  std::stable_sort(all.begin(), all.end(),
                   [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
  std::vector<Item> out;
  std::int64_t copies = 0;
  for (auto& c : all) {
    if (static_cast<std::int64_t>(out.size()) >= maxPlacements) break;
    if (copies + c.item.copies() > maxCopies) continue;
    copies += c.item.copies();
    out.push_back(std::move(c.item));
  }
  return out;
}

}  // namespace tavik
