#include "Tavik_Zaza/Maker/MapCard.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "Tavik_Zaza/Maker/MakerText.h"

namespace tavik {

namespace {

using Surface = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;
using Context = std::unique_ptr<cairo_t, void (*)(cairo_t*)>;

struct Stop {
  double height;
  MapCard::RGB colour;
};
constexpr std::array<Stop, 6> ramp{{{0, {0.42, 0.60, 0.33}},
                                    {300, {0.50, 0.62, 0.36}},
                                    {900, {0.60, 0.58, 0.40}},
                                    {1600, {0.55, 0.50, 0.44}},
                                    {2300, {0.62, 0.62, 0.62}},
                                    {2900, {0.95, 0.96, 0.98}}}};

// Light from the south-west, about 42.6° high.
constexpr double lightX = -0.5205792062953535, lightY = -0.5205792062953535, lightZ = 0.6767529681839596;
constexpr double relief = 1.8;
constexpr double waterLevel = 0.2;

void rgb(cairo_t* cr, int r, int g, int b, double alpha = 1) {
  cairo_set_source_rgba(cr, r / 255.0, g / 255.0, b / 255.0, alpha);
}

// Where map metres land on the card; Cairo's y grows down from the top.
class Placing {
 public:
  Placing(const std::vector<Point2>& road, int side) : side_(side) {
    Point2 lo{0, 0}, hi{0, 0};
    double spanX = -1, spanY = -1;
    if (!road.empty()) {
      lo = hi = road[0];
      for (Point2 p : road)
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      spanX = hi.x - lo.x, spanY = hi.y - lo.y;
    }
    centre_ = (lo + hi) * 0.5;
    const double W = std::max({spanX, spanY / 0.74, 300.0}) * 1.16;
    scale_ = side / W;
  }
  double scale() const { return scale_; }
  Point2 card(Point2 p) const {
    return {side_ / 2.0 + (p.x - centre_.x) * scale_, 0.37 * side_ + (p.y - centre_.y) * scale_};
  }
  Point2 metres(double x, double y) const {
    return {centre_.x + (x - side_ / 2.0) / scale_, centre_.y + (y - 0.37 * side_) / scale_};
  }

 private:
  int side_;
  Point2 centre_;
  double scale_ = 1;
};

std::uint8_t byte(double fraction) {
  return static_cast<std::uint8_t>(std::clamp(fraction * 255, 0.0, 255.0));
}

// Hill shading straight into the card's pixels, which it covers whole.
void shade(cairo_surface_t* surface, const HeightGrid& grid, const Placing& at, int side) {
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  if (!data) return;
  const int stride = cairo_image_surface_get_stride(surface);
  const double d = 1 / at.scale();
  for (int row = 0; row < side; ++row) {
    auto* line = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(row) * stride);
    for (int col = 0; col < side; ++col) {
      const Point2 p = at.metres(col + 0.5, row + 0.5);
      const double h = grid.heightAtMetres(p);
      MapCard::RGB c{0.2, 0.45, 0.7};
      if (h > waterLevel) {
        const double gx =
            -relief * (grid.heightAtMetres({p.x + d, p.y}) - grid.heightAtMetres({p.x - d, p.y})) / (2 * d);
        const double gy =
            relief * (grid.heightAtMetres({p.x, p.y + d}) - grid.heightAtMetres({p.x, p.y - d})) / (2 * d);
        const double norm = std::sqrt(gx * gx + gy * gy + 1);
        const double lit = (gx * lightX + gy * lightY + lightZ) / norm / lightZ;
        const double v = 0.85 * lit + 0.15;
        const double m = v <= 0.35 ? 0.35 : std::min(v, 1.25);
        c = MapCard::heightColour(h);
        c = {c.r * m, c.g * m, c.b * m};
      }
      line[col] = 0xFF000000u | std::uint32_t(byte(c.r)) << 16 | std::uint32_t(byte(c.g)) << 8 | byte(c.b);
    }
  }
  cairo_surface_mark_dirty(surface);
}

void regions(cairo_t* cr, const std::vector<MapCard::Area>& areas, const Placing& at) {
  rgb(cr, 78, 122, 62);
  cairo_paint(cr);
  for (const auto& a : areas) {
    const Point2 c = at.card(a.centre);
    const auto colour = MapCard::biomeColour(a.biome);
    std::unique_ptr<cairo_pattern_t, void (*)(cairo_pattern_t*)> g(
        cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, std::max(0.0, a.radius * at.scale())),
        cairo_pattern_destroy);
    cairo_pattern_add_color_stop_rgba(g.get(), 0, colour.r, colour.g, colour.b, 0.8);
    cairo_pattern_add_color_stop_rgba(g.get(), 1, colour.r, colour.g, colour.b, 0);
    cairo_pattern_set_extend(g.get(), CAIRO_EXTEND_NONE);
    cairo_set_source(cr, g.get());
    cairo_paint(cr);
  }
}

void path(cairo_t* cr, const std::vector<Point2>& points, const Placing& at, bool closed) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point2 p = at.card(points[i]);
    i ? cairo_line_to(cr, p.x, p.y) : cairo_move_to(cr, p.x, p.y);
  }
  if (closed) cairo_close_path(cr);
}

// The road position at a distance, placed by point index on the evenly spaced road.
Point2 along(const std::vector<Point2>& road, double lapLength, double distance) {
  const std::size_t n = road.size();
  if (n == 0 || !(lapLength > 0)) return {0, 0};
  const double t = std::clamp(distance / lapLength, 0.0, 1.0) * double(n);
  const std::size_t i = std::min(n - 1, static_cast<std::size_t>(t));
  return road[i] + (road[(i + 1) % n] - road[i]) * (t - double(i));
}

void stretch(cairo_t* cr, const std::vector<Point2>& road, double L, double from, double to,
             const Placing& at) {
  const double step = std::max(5.0, L / 2000);
  std::vector<Point2> points;
  for (double s = from; s <= to; s += step) points.push_back(along(road, L, s));
  points.push_back(along(road, L, to));
  path(cr, points, at, false);
  cairo_stroke(cr);
}

void marks(cairo_t* cr, const MapCard::Input& in, const Placing& at) {
  double L = 0;
  for (const auto& leg : in.legs) L += leg.length;
  cairo_set_line_width(cr, 4.2);
  rgb(cr, 255, 74, 58);
  for (const auto& climb : ProfileFitter::climbs(in.legs))
    stretch(cr, in.road, L, climb.start, climb.end, at);
  rgb(cr, 58, 224, 112);
  double before = 0;
  for (const auto& leg : in.legs) {
    if (leg.sprint) stretch(cr, in.road, L, before, before + leg.length, at);
    before += leg.length;
  }
}

void road(cairo_t* cr, const MapCard::Input& in, const Placing& at) {
  if (in.road.empty()) return;
  auto ring = in.road;
  ring.push_back(in.road.front());
  path(cr, ring, at, false);
  rgb(cr, 16, 20, 24, 0.75);
  cairo_set_line_width(cr, 7);
  cairo_stroke_preserve(cr);
  rgb(cr, 255, 200, 60);
  cairo_set_line_width(cr, 3.6);
  cairo_stroke(cr);
}

void start(cairo_t* cr, const MapCard::Input& in, const Placing& at) {
  if (in.road.empty()) return;
  const Point2 c = at.card(in.road.front());
  cairo_new_sub_path(cr);
  cairo_arc(cr, c.x, c.y, 8, 0, 2 * M_PI);
  rgb(cr, 16, 20, 24);
  cairo_fill(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, c.x, c.y, 5.5, 0, 2 * M_PI);
  rgb(cr, 255, 255, 255);
  cairo_fill(cr);
}

void band(cairo_t* cr, int side, double band) {
  const double top = side - (band + 40);
  std::unique_ptr<cairo_pattern_t, void (*)(cairo_pattern_t*)> g(cairo_pattern_create_linear(0, side, 0, top),
                                                                 cairo_pattern_destroy);
  cairo_pattern_add_color_stop_rgba(g.get(), 0, 11 / 255.0, 14 / 255.0, 20 / 255.0, 0.94);
  cairo_pattern_add_color_stop_rgba(g.get(), 1, 11 / 255.0, 14 / 255.0, 20 / 255.0, 0);
  cairo_pattern_set_extend(g.get(), CAIRO_EXTEND_PAD);
  cairo_set_source(cr, g.get());
  cairo_rectangle(cr, 0, top, side, band + 40);
  cairo_fill(cr);
}

void profile(cairo_t* cr, const MapCard::Input& in, int side, double top) {
  const auto b = ProfileFitter::heights(in.legs);
  double L = 0;
  for (const auto& leg : in.legs) L += leg.length;
  const double hmin = b.h.empty() ? 0 : *std::min_element(b.h.begin(), b.h.end());
  double hmax = b.h.empty() ? 0 : *std::max_element(b.h.begin(), b.h.end());
  if (!(hmax > hmin + 30)) hmax = hmin + 30;
  auto point = [&](std::size_t i) {
    return Point2{16 + b.s[i] * (side - 32) / std::max(L, 1.0),
                  side - (14 + (b.h[i] - hmin) * (top - 14) / (hmax - hmin))};
  };
  cairo_move_to(cr, 16, side - 14);
  for (std::size_t i = 0; i < b.s.size(); ++i) cairo_line_to(cr, point(i).x, point(i).y);
  cairo_line_to(cr, side - 16, side - 14);
  cairo_close_path(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  rgb(cr, 255, 138, 61, 0.45);
  cairo_fill(cr);
  for (std::size_t i = 0; i < b.s.size(); ++i)
    i ? cairo_line_to(cr, point(i).x, point(i).y) : cairo_move_to(cr, point(i).x, point(i).y);
  rgb(cr, 255, 200, 60);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// Three box blurs of radius 1 come close to a Gaussian of the shadow's 3 px blur.
void blur(cairo_surface_t* mask) {
  cairo_surface_flush(mask);
  unsigned char* data = cairo_image_surface_get_data(mask);
  const int w = cairo_image_surface_get_width(mask), h = cairo_image_surface_get_height(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  std::vector<unsigned char> line(std::size_t(std::max(w, h)));
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) {
      unsigned char* row = data + std::ptrdiff_t(y) * stride;
      for (int x = 0; x < w; ++x)
        line[x] =
            static_cast<unsigned char>((row[std::max(0, x - 1)] + row[x] + row[std::min(w - 1, x + 1)]) / 3);
      std::copy(line.begin(), line.begin() + w, row);
    }
    for (int x = 0; x < w; ++x) {
      auto px = [&](int y) { return data[std::ptrdiff_t(y) * stride + x]; };
      for (int y = 0; y < h; ++y)
        line[y] =
            static_cast<unsigned char>((px(std::max(0, y - 1)) + px(y) + px(std::min(h - 1, y + 1))) / 3);
      for (int y = 0; y < h; ++y) data[std::ptrdiff_t(y) * stride + x] = line[y];
    }
  }
  cairo_surface_mark_dirty(mask);
}

// The size from `largest` down by one point until the line fits `room`, never under 11.
double fitted(cairo_t* cr, const std::string& text, double largest, double room) {
  double size = largest;
  for (;; size -= 1) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    if (e.x_advance <= room || size <= 11) return size;
  }
}

void text(cairo_t* cr, int side, const std::string& line, double baseline, double largest,
          cairo_font_weight_t weight, int grey) {
  cairo_select_font_face(cr, MapCard::fontFamily, CAIRO_FONT_SLANT_NORMAL, weight);
  const double size = fitted(cr, line, largest, side - 36);
  const double y = side - baseline;
  Surface mask(cairo_image_surface_create(CAIRO_FORMAT_A8, side, side), cairo_surface_destroy);
  if (cairo_surface_status(mask.get()) == CAIRO_STATUS_SUCCESS) {
    Context m(cairo_create(mask.get()), cairo_destroy);
    cairo_select_font_face(m.get(), MapCard::fontFamily, CAIRO_FONT_SLANT_NORMAL, weight);
    cairo_set_font_size(m.get(), size);
    cairo_move_to(m.get(), 18, y + 1);
    cairo_show_text(m.get(), line.c_str());
    m.reset();
    blur(mask.get());
    cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
    cairo_mask_surface(cr, mask.get(), 0, 0);
  }
  cairo_set_font_size(cr, size);
  rgb(cr, grey, grey, grey);
  cairo_move_to(cr, 18, y);
  cairo_show_text(cr, line.c_str());
}

Surface drawn(const MapCard::Input& in, int side) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side), cairo_surface_destroy);
  if (side < 1 || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    return Surface(nullptr, cairo_surface_destroy);
  Context c(cairo_create(surface.get()), cairo_destroy);
  cairo_t* cr = c.get();
  const Placing at(in.road, side);
  if (in.grid)
    shade(surface.get(), *in.grid, at, side);
  else
    regions(cr, in.regions, at);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  rgb(cr, 58, 127, 192);
  for (const auto& lake : in.lakes)
    if (lake.size() >= 3) {
      path(cr, lake, at, true);
      cairo_fill(cr);
    }
  road(cr, in, at);
  marks(cr, in, at);
  start(cr, in, at);
  const double bandHeight = 0.26 * side + 10, top = 0.55 * bandHeight;
  band(cr, side, bandHeight);
  profile(cr, in, side, top);
  text(cr, side, in.name, top + 30, 30, CAIRO_FONT_WEIGHT_BOLD, 255);
  text(cr, side, MapCard::figures(in.legs), top + 8, 17, CAIRO_FONT_WEIGHT_NORMAL, 232);
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return Surface(nullptr, cairo_surface_destroy);
  c.reset();
  cairo_surface_flush(surface.get());
  return surface;
}

}  // namespace

std::array<std::uint8_t, 3> MapCard::Picture::at(int x, int yFromTop) const {
  const std::size_t i = (std::size_t(yFromTop) * std::size_t(side) + std::size_t(x)) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

MapCard::RGB MapCard::heightColour(double h) {
  if (!(h > 0)) return ramp.front().colour;
  if (h > ramp.back().height) return ramp.back().colour;
  std::size_t upper = 1;
  while (ramp[upper].height < h) ++upper;
  const Stop& a = ramp[upper - 1];
  const Stop& b = ramp[upper];
  const double t = (h - a.height) / (b.height - a.height);
  return {a.colour.r + (b.colour.r - a.colour.r) * t, a.colour.g + (b.colour.g - a.colour.g) * t,
          a.colour.b + (b.colour.b - a.colour.b) * t};
}

MapCard::RGB MapCard::biomeColour(const std::string& biome) {
  auto c = [](int r, int g, int b) { return RGB{r / 255.0, g / 255.0, b / 255.0}; };
  if (biome == "coast") return c(200, 178, 122);
  if (biome == "forest") return c(45, 90, 42);
  if (biome == "desert") return c(200, 154, 90);
  if (biome == "alpine") return c(138, 154, 160);
  if (biome == "snow") return c(232, 238, 242);
  if (biome == "city") return c(106, 106, 120);
  return c(90, 138, 58);
}

std::vector<std::vector<Point2>> MapCard::lakeOutlines(const std::vector<JSONValue>& lakes) {
  std::vector<std::vector<Point2>> out;
  for (const auto& lake : lakes) {
    const JSONValue* points = lake.asObject() ? lake.asObject()->find("points") : nullptr;
    const JSONArray* list = points ? points->asArray() : nullptr;
    if (!list) continue;
    std::vector<Point2> outline;
    for (const auto& p : *list) {
      const JSONArray* xy = p.asArray();
      if (!xy || xy->size() != 2 || !(*xy)[0].asNumber() || !(*xy)[1].asNumber()) continue;
      outline.push_back({*(*xy)[0].asNumber(), *(*xy)[1].asNumber()});
    }
    out.push_back(std::move(outline));
  }
  return out;
}

std::string MapCard::figures(const std::vector<ProfileFitter::Leg>& legs) {
  double L = 0, up = 0;
  for (const auto& leg : legs) L += leg.length;
  const auto h = ProfileFitter::heights(legs).h;
  for (std::size_t i = 1; i < h.size(); ++i) up += std::max(0.0, h[i] - h[i - 1]);
  return makertext::fixed(L / 1000, 1) + " km lap \u00B7 " + makertext::fixed(up, 0) + " m up";
}

std::optional<MapCard::Picture> MapCard::draw(const Input& input, int side) {
  Surface surface = drawn(input, side);
  if (!surface) return std::nullopt;
  Picture out;
  out.side = side;
  out.rgb.resize(std::size_t(side) * std::size_t(side) * 3);
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < side; ++y) {
    auto* line = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
    for (int x = 0; x < side; ++x) {
      const std::size_t i = (std::size_t(y) * std::size_t(side) + std::size_t(x)) * 3;
      out.rgb[i] = std::uint8_t(line[x] >> 16), out.rgb[i + 1] = std::uint8_t(line[x] >> 8),
      out.rgb[i + 2] = std::uint8_t(line[x]);
    }
  }
  return out;
}

std::optional<Bytes> MapCard::png(const Input& input, int side) {
  Surface surface = drawn(input, side);
  if (!surface) return std::nullopt;
  Bytes out;
  auto write = [](void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<Bytes*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
  };
  if (cairo_surface_write_to_png_stream(surface.get(), write, &out) != CAIRO_STATUS_SUCCESS)
    return std::nullopt;
  return out;
}

}  // namespace tavik
