#include "Tavik_Zaza/OSM/OSMChart.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "TavikFoundation/Text/Unicode.h"
#include "Tavik_Zaza/Maker/OSMNames.h"
#include "Tavik_Zaza/OSM/JSONLike.h"

namespace tavik {

using AreaKind = OSMWorld::AreaKind;
using Points = OSMChart::Points;

namespace {

struct RoadStyle {
  double width;
  std::uint32_t fill;
  std::optional<std::uint32_t> casing;
  double minPx;
  int rank;
  bool dash;
};

std::optional<RoadStyle> roadStyle(const std::string& kind) {
  auto is = [&](std::initializer_list<std::string_view> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
  };
  if (is({"motorway", "motorway_link"})) return RoadStyle{16, 0xe892a2, 0xc06070, 2.6, 9, false};
  if (is({"trunk", "trunk_link"})) return RoadStyle{14, 0xf9b29c, 0xc07860, 2.4, 8, false};
  if (is({"primary", "primary_link"})) return RoadStyle{12, 0xfcd6a4, 0xb89060, 2.2, 7, false};
  if (is({"secondary", "secondary_link"})) return RoadStyle{10, 0xf7fabf, 0xa8a870, 2.0, 6, false};
  if (is({"tertiary", "tertiary_link"})) return RoadStyle{9, 0xffffff, 0xa8a8a8, 1.8, 5, false};
  if (is({"unclassified", "residential", "living_street", "road", "busway"}))
    return RoadStyle{7, 0xffffff, 0xb8b4ae, 1.4, 4, false};
  if (kind == "pedestrian") return RoadStyle{6, 0xededed, 0xb8b4ae, 1.2, 3, false};
  if (kind == "service") return RoadStyle{4, 0xffffff, 0xc0bcb6, 0.9, 2, false};
  if (kind == "track") return RoadStyle{3, 0xa88a5a, std::nullopt, 0.9, 1, true};
  if (kind == "cycleway") return RoadStyle{2.5, 0x5a7ae0, std::nullopt, 0.8, 1, true};
  if (is({"footway", "path", "bridleway", "steps"}))
    return RoadStyle{2, 0xc07a6a, std::nullopt, 0.7, 0, true};
  return std::nullopt;
}

struct AreaStyle {
  std::uint32_t fill;
  int layer;
};

AreaStyle areaStyle(AreaKind k) {
  switch (k) {
    case AreaKind::farmland:
    case AreaKind::orchard:
    case AreaKind::vineyard:
      return {0xe9ebd2, 0};
    case AreaKind::scrub:
    case AreaKind::heath:
      return {0xcfddb0, 1};
    case AreaKind::grass:
    case AreaKind::meadow:
    case AreaKind::allotments:
      return {0xc8e2ae, 1};
    case AreaKind::residential:
      return {0xe6e0d8, 2};
    case AreaKind::commercial:
      return {0xead9d6, 2};
    case AreaKind::industrial:
      return {0xe0d8e2, 2};
    case AreaKind::park:
    case AreaKind::cemetery:
      return {0xc8e2ae, 3};
    case AreaKind::wood:
      return {0xa9c99a, 4};
    case AreaKind::wetland:
      return {0xbfdcd6, 5};
    case AreaKind::beach:
      return {0xf2e7c2, 5};
    case AreaKind::rock:
      return {0xdad6ce, 5};
    case AreaKind::glacier:
      return {0xf4f8fb, 5};
    case AreaKind::water:
      break;
  }
  return {0x9fcbe2, 6};
}

// Our one drawing context: plane points in, pixels out.
class Canvas {
 public:
  Canvas(int side, const MapFile::Box& box)
      : side_(side),
        s_(side / box.size),
        origin_(box.origin),
        surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side), cairo_surface_destroy),
        cr_(cairo_create(surface_.get()), cairo_destroy) {
    cairo_set_line_join(cr_.get(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_.get(), CAIRO_LINE_CAP_ROUND);
  }
  bool ok() const { return cairo_status(cr_.get()) == CAIRO_STATUS_SUCCESS; }
  double scale() const { return s_; }
  cairo_t* cr() const { return cr_.get(); }

  void colour(std::uint32_t rgb, double alpha = 1) {
    cairo_set_source_rgba(cr(), ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                          (rgb & 0xFF) / 255.0, alpha);
  }
  void paint(std::uint32_t rgb) {
    colour(rgb);
    cairo_paint(cr());
  }
  // Rings of fewer than three points stay out of filled paths.
  void ring(const Points& points) {
    if (points.size() < 3) return;
    line(points);
    cairo_close_path(cr());
  }
  void line(const Points& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      double x = (points[i].x - origin_.x) * s_, y = (points[i].y - origin_.y) * s_;
      i ? cairo_line_to(cr(), x, y) : cairo_move_to(cr(), x, y);
    }
  }
  void fill(std::uint32_t rgb, bool evenOdd, bool keep = false) {
    cairo_set_fill_rule(cr(), evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    colour(rgb);
    keep ? cairo_fill_preserve(cr()) : cairo_fill(cr());
  }
  void stroke(const Points& points, std::uint32_t rgb, double width, double alpha = 1,
              std::optional<std::pair<double, double>> dash = std::nullopt) {
    if (points.size() < 2) return;
    line(points);
    strokePath(rgb, width, alpha, dash);
  }
  void strokePath(std::uint32_t rgb, double width, double alpha = 1,
                  std::optional<std::pair<double, double>> dash = std::nullopt) {
    colour(rgb, alpha);
    cairo_set_line_width(cr(), width);
    if (dash) {
      const double pattern[] = {dash->first, dash->second};
      cairo_set_dash(cr(), pattern, 2, 0);
    }
    cairo_stroke(cr());
    cairo_set_dash(cr(), nullptr, 0, 0);
  }
  std::optional<Bytes> png() {
    cairo_surface_flush(surface_.get());
    Bytes out;
    auto write = [](void* closure, const unsigned char* data, unsigned int length) {
      auto* bytes = static_cast<Bytes*>(closure);
      bytes->insert(bytes->end(), data, data + length);
      return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(surface_.get(), write, &out) != CAIRO_STATUS_SUCCESS)
      return std::nullopt;
    return out;
  }
  Point2 pixel(Point2 p) const { return {(p.x - origin_.x) * s_, (p.y - origin_.y) * s_}; }
  int side() const { return side_; }

 private:
  int side_;
  double s_;
  Point2 origin_;
  std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface_;
  std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr_;
};

void background(Canvas& c, const std::vector<Points>& coasts) {
  if (coasts.empty()) {
    c.paint(0xeeebdf);
    return;
  }
  c.paint(0xa6cfe2);
  for (const auto& ring : coasts) c.ring(ring);
  c.fill(0xeeebdf, false);
}

void areas(Canvas& c, const OSMWorld& world) {
  std::vector<const OSMWorld::Area*> sorted;
  for (const auto& a : world.areas) sorted.push_back(&a);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](auto* a, auto* b) { return areaStyle(a->kind).layer < areaStyle(b->kind).layer; });
  for (const auto* a : sorted) {
    for (const auto& ring : a->outers) c.ring(ring);
    for (const auto& ring : a->holes) c.ring(ring);
    c.fill(areaStyle(a->kind).fill, true);
  }
}

void water(Canvas& c, const OSMWorld& world, const std::vector<MapFile::Lake>& lakes) {
  for (const auto& lake : lakes) c.ring(lake.points);
  c.fill(0x9fcbe2, false);
  const double s = c.scale();
  for (const auto& w : world.waterways) {
    const double width = w.kind == "river" ? 14 : w.kind == "canal" ? 9 : 3;
    c.stroke(w.pts, 0x8fc0da, std::max(w.kind == "stream" ? 0.8 : 1.5, width * s));
  }
}

void buildings(Canvas& c, const OSMWorld& world) {
  for (const auto& b : world.buildings) c.ring(b.ring);
  const bool outline = c.scale() > 0.25;
  c.fill(0xcdbdae, false, outline);
  if (outline) c.strokePath(0xb0a090, 0.6);
}

void roads(Canvas& c, const OSMWorld& world) {
  std::set<std::int64_t> seen;
  std::vector<std::pair<const OSMWorld::Line*, RoadStyle>> pairs;
  for (const auto* list : {&world.highways, &world.mainRoads})
    for (const auto& line : *list) {
      if (!seen.insert(line.id).second) continue;
      if (auto style = roadStyle(line.kind)) pairs.emplace_back(&line, *style);
    }
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return a.second.rank < b.second.rank; });
  const double s = c.scale();
  for (const auto& [line, style] : pairs)
    if (style.casing) c.stroke(line->pts, *style.casing, std::max(style.width * s, style.minPx) + 1.4);
  for (const auto& [line, style] : pairs) {
    std::optional<std::pair<double, double>> dash;
    if (style.dash) dash = std::pair{std::max(6 * s, 4.0), std::max(4 * s, 3.0)};
    c.stroke(line->pts, style.fill, std::max(style.width * s, style.minPx), 1, dash);
  }
  for (const auto& rail : world.railways) {
    c.stroke(rail.pts, 0x8a8a8a, std::max(3 * s, 2.0));
    const double d = std::max(10 * s, 6.0);
    c.stroke(rail.pts, 0xffffff, std::max(1.6 * s, 1.0), 1, std::pair{d, d});
  }
}

void routes(Canvas& c, const std::vector<Points>& all) {
  const double k = std::max(10 * c.scale(), 3.0);
  for (const auto& r : all) {
    if (r.size() < 2) continue;
    c.line(r);
    cairo_close_path(c.cr());
    cairo_path_t* path = cairo_copy_path(c.cr());
    c.strokePath(0xffffff, k + 3, 0.9);
    cairo_append_path(c.cr(), path);
    cairo_path_destroy(path);
    c.strokePath(0xe8502a, k);
  }
}

void labels(Canvas& c, const std::vector<OSMChart::Place>& places) {
  cairo_t* cr = c.cr();
  cairo_select_font_face(cr, OSMChart::fontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  const double side = c.side();
  for (const auto& place : places) {
    const Point2 px = c.pixel(place.at);
    const double yUp = side - px.y;
    if (!(px.x > 0 && px.x < side && yUp > 0 && yUp < side)) continue;
    const double size = OSMChart::labelSize(place.kind, c.side());
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, place.name.c_str(), &extents);
    const double baseline = side - (yUp - 0.35 * size);
    cairo_move_to(cr, px.x - extents.x_advance / 2, baseline);
    cairo_text_path(cr, place.name.c_str());
    c.strokePath(0xffffff, 0.05 * size, 0.85);
    cairo_move_to(cr, px.x - extents.x_advance / 2, baseline);
    cairo_text_path(cr, place.name.c_str());
    c.fill(0x2a3240, false);
  }
}

}  // namespace

double OSMChart::labelSize(const std::string& kind, int side) {
  double factor = kind == "city"                            ? 34
                  : kind == "town"                          ? 28
                  : (kind == "suburb" || kind == "village") ? 22
                                                            : 17;
  return factor * side / 2048.0;
}

std::string OSMChart::titleFor(const std::string& title) {
  std::string upper = unicode::upperCased(title);
  auto characters = unicode::graphemes(upper);
  if (characters.size() > 24) {
    upper.clear();
    for (std::size_t i = 0; i < 24; ++i) upper += characters[i];
  }
  auto label = OSMNames::label(upper, 24);
  return label ? *label : "MAP";
}

Bytes OSMChart::json(const std::string& title) {
  JSONLike object{{"title", titleFor(title)},
                  {"subtitle", "{route}"},
                  {"picture", "chart.png"},
                  {"card", JSONLike{{"shade", true}}}};
  std::string text = object.text() + "\n";
  return Bytes(text.begin(), text.end());
}

std::optional<OSMChart::Drawn> OSMChart::draw(const OSMWorld& world, const MapFile::Box& box,
                                              const std::vector<Points>& coasts,
                                              const std::vector<MapFile::Lake>& lakes,
                                              const std::vector<Points>& routeLines, const std::string& title,
                                              const std::vector<Place>& places) {
  if (!(box.size > 0) || !std::isfinite(box.size)) return std::nullopt;
  const int side = sideFor(box.size);
  Canvas canvas(side, box);
  if (!canvas.ok()) return std::nullopt;
  background(canvas, coasts);
  areas(canvas, world);
  water(canvas, world, lakes);
  buildings(canvas, world);
  roads(canvas, world);
  routes(canvas, routeLines);
  labels(canvas, places);
  if (!canvas.ok()) return std::nullopt;
  auto png = canvas.png();
  if (!png) return std::nullopt;
  return Drawn{std::move(*png), json(title), side};
}

}  // namespace tavik
