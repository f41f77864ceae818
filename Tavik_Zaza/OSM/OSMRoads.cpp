#include "Tavik_Zaza/OSM/OSMRoads.h"

#include <algorithm>
#include <cmath>

#include "Tavik_Zaza/Maker/Geo2.h"
#include "Tavik_Zaza/Maker/PlaneMath.h"

namespace tavik {

namespace {

bool oneOf(std::string_view v, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

std::string_view value(const OSMTags& tags, const char* key) {
  auto found = tags.find(key);
  return found == tags.end() ? std::string_view() : std::string_view(found->second);
}

bool present(const OSMTags& tags, const char* key) {
  return tags.count(key) != 0;
}

// A layer other than 0 written as a whole decimal number.
bool otherLayer(const OSMTags& tags) {
  auto found = tags.find("layer");
  std::string_view t = found == tags.end() ? std::string_view("0") : std::string_view(found->second);
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.remove_prefix(1);
  if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  return t.find_first_not_of('0') != std::string_view::npos;
}

bool skipped(std::string_view kind, const OSMTags& tags) {
  if (value(tags, "area") == "yes") return true;
  if (present(tags, "bridge") && value(tags, "bridge") != "no") return true;
  if (present(tags, "tunnel") && value(tags, "tunnel") != "no") return true;
  if (value(tags, "covered") == "yes") return true;
  if (otherLayer(tags)) return true;
  if (value(tags, "access") == "no" && kind == "service") return true;
  if (kind == "footway" && oneOf(value(tags, "footway"), {"sidewalk", "crossing"})) return true;
  return (kind == "path" || kind == "footway") && value(tags, "informal") == "yes";
}

}  // namespace

std::optional<OSMRoads::Style> OSMRoads::style(std::string_view kind, const OSMTags& tags) {
  const bool unpaved =
      oneOf(value(tags, "surface"), {"unpaved", "gravel", "fine_gravel", "dirt", "earth", "ground", "grass",
                                     "mud", "sand", "compacted", "pebblestone", "woodchips"});
  const std::string surface = unpaved ? "drape-osm-track" : "drape-osm-road";
  const std::string paving = unpaved ? "drape-osm-track" : "drape-osm-paving";
  if (kind == "motorway") return Style{11.0, "drape-osm-road", 0.16};
  if (oneOf(kind, {"trunk", "primary"})) return Style{8.0, surface, 0.16};
  if (oneOf(kind, {"motorway_link", "trunk_link", "primary_link", "secondary_link"}))
    return Style{5.5, surface, 0.15};
  if (kind == "secondary") return Style{7.0, surface, 0.15};
  if (oneOf(kind, {"tertiary", "tertiary_link"})) return Style{6.2, surface, 0.15};
  if (oneOf(kind, {"unclassified", "road", "busway"})) return Style{5.2, surface, 0.14};
  if (kind == "residential") return Style{5.6, surface, 0.14};
  if (kind == "living_street") return Style{4.6, paving, 0.14};
  if (kind == "pedestrian") return Style{5.0, paving, 0.13};
  if (kind == "service") {
    auto service = value(tags, "service");
    double width = oneOf(service, {"parking_aisle", "drive-through"}) ? 4.0
                   : service == "driveway"                            ? 2.8
                                                                      : 3.6;
    return Style{width, surface, 0.12};
  }
  if (kind == "track") return Style{3.0, "drape-osm-track", 0.11};
  if (kind == "cycleway") return Style{2.4, unpaved ? "drape-osm-track" : "drape-osm-cycle", 0.10};
  if (kind == "footway" && !unpaved) return Style{1.6, "drape-osm-paving", 0.09};
  if (oneOf(kind, {"footway", "path", "bridleway"})) return Style{1.6, "drape-osm-path", 0.09};
  return std::nullopt;
}

std::vector<OSMRoads::Ribbon> OSMRoads::ribbons(const std::vector<OSMWorld::Line>& ways,
                                                const SegmentIndex& route, double reach) {
  std::vector<Ribbon> out;
  for (const auto& way : ways) {
    auto st = style(way.kind, way.tags);
    if (!st || skipped(way.kind, way.tags)) continue;
    auto pts = Geo2::densify(way.pts, 5);
    const std::size_t n = pts.size();
    if (n < 2) continue;
    std::vector<bool> kept(n, true);
    for (std::size_t i = 0; i < n; ++i) {
      auto near = route.nearest(pts[i], reach + 30);
      if (!near || near->distance < 5.6 + 0.1 * st->width) {
        kept[i] = false;
      } else if (near->distance < 17) {
        Point2 d = pts[std::min(n - 1, i + 1)] - pts[i > 0 ? i - 1 : 0];
        double l = plane::norm(d);
        if (l > 1e-6 && std::fabs(plane::dot(d * (1 / l), near->direction)) > 0.9) kept[i] = false;
      }
    }
    std::vector<Point2> run;
    auto close = [&] {
      if (run.size() >= 2 && Geo2::length(run) >= 6)
        out.push_back({way.kind, st->material, st->width, st->lift, Geo2::simplify(run, 0.4)});
      run.clear();
    };
    for (std::size_t i = 0; i < n; ++i) {
      if (kept[i])
        run.push_back(pts[i]);
      else
        close();
    }
    close();
  }
  return out;
}

void OSMRoads::draw(const Ribbon& ribbon, Point2 origin, std::vector<OBJText::Triple>& positions,
                    std::vector<std::uint32_t>& triangles) {
  auto pts = Geo2::densify(ribbon.pts, 6);
  if (pts.size() < 2) return;
  auto right = Geo2::offset(pts, -ribbon.width / 2), left = Geo2::offset(pts, ribbon.width / 2);
  const auto b = static_cast<std::uint32_t>(positions.size());
  for (std::size_t k = 0; k < pts.size(); ++k) {
    positions.push_back({right[k].x - origin.x, ribbon.lift, right[k].y - origin.y});
    positions.push_back({left[k].x - origin.x, ribbon.lift, left[k].y - origin.y});
  }
  for (std::uint32_t k = 0; k + 1 < pts.size(); ++k) {
    std::uint32_t a = b + 2 * k;
    triangles.insert(triangles.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
  }
}

}  // namespace tavik
