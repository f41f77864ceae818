#include "Tavik_Zaza/OSM/OSMChart.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstring>

#include "Tavik_Zaza/Maker/Geo2.h"

namespace tavik {
namespace {

// Cairo and fontconfig keep their font caches for the life of the process;
// handing them back at the end keeps the leak checker to our own memory.
class FontCachesReleased : public ::testing::Environment {
 public:
  void TearDown() override {
    cairo_debug_reset_static_data();
    FcFini();
  }
};
const auto* const fontCaches = ::testing::AddGlobalTestEnvironment(new FontCachesReleased);

using Points = std::vector<Point2>;

Points rect(double x, double y, double w, double h) {
  return Geo2::anticlockwise({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

// The picture read back, pixels as 0xRRGGBB (every pixel we sample is opaque).
class Picture {
 public:
  explicit Picture(const Bytes& png) {
    struct Reader {
      const Bytes* bytes;
      std::size_t at = 0;
    } reader{&png};
    auto read = [](void* closure, unsigned char* data, unsigned int length) {
      auto* r = static_cast<Reader*>(closure);
      if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
      std::memcpy(data, r->bytes->data() + r->at, length);
      r->at += length;
      return CAIRO_STATUS_SUCCESS;
    };
    surface_ = cairo_image_surface_create_from_png_stream(read, &reader);
  }
  ~Picture() { cairo_surface_destroy(surface_); }
  int side() const { return cairo_image_surface_get_width(surface_); }
  std::uint32_t at(double x, double y) const {
    const auto* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::uint32_t argb;
    std::memcpy(&argb, data + static_cast<int>(y) * stride + static_cast<int>(x) * 4, 4);
    return argb & 0xFFFFFF;
  }
  // Metres on a 2 km box drawn 2048 px wide.
  std::uint32_t metres(double x, double y) const { return at(x * side() / 2000, y * side() / 2000); }

 private:
  cairo_surface_t* surface_;
};

const MapFile::Box box{{0, 0}, 2000};

OSMChart::Drawn drawn(const OSMWorld& world, const std::vector<Points>& coasts = {},
                      const std::vector<MapFile::Lake>& lakes = {}, const std::vector<Points>& routes = {},
                      const std::vector<OSMChart::Place>& places = {}) {
  auto d = OSMChart::draw(world, box, coasts, lakes, routes, "Col de la Forclaz", places);
  EXPECT_TRUE(d);
  return d ? *d : OSMChart::Drawn{};
}

TEST(OSMChart, SidesLabelsAndJSON) {
  EXPECT_EQ(OSMChart::sideFor(10000), 2048);
  EXPECT_EQ(OSMChart::sideFor(10001), 4096);
  EXPECT_DOUBLE_EQ(OSMChart::labelSize("town", 2048), 28);
  EXPECT_DOUBLE_EQ(OSMChart::labelSize("town", 4096), 56);
  EXPECT_DOUBLE_EQ(OSMChart::labelSize("hamlet", 2048), 17);
  EXPECT_EQ(OSMChart::titleFor("Col de la Forclaz"), "COL DE LA FORCLAZ");
  EXPECT_EQ(OSMChart::titleFor("Abcdefghijklmnopqrstuvwxyzabcd"), "ABCDEFGHIJKLMNOPQRSTUVWX");
  EXPECT_EQ(OSMChart::titleFor("Lake road of twenty four letters"), "LAKE ROAD OF TWENTY FOUR");
  EXPECT_NE(OSMChart::titleFor("東京"), "MAP");  // transliterated after the capitals
  EXPECT_EQ(OSMChart::titleFor("!!!"), "MAP");
  auto json = OSMChart::json("Col de la Forclaz");
  EXPECT_EQ(std::string(json.begin(), json.end()),
            "{ \"title\": \"COL DE LA FORCLAZ\", \"subtitle\": \"{route}\", \"picture\": \"chart.png\", "
            "\"card\": { \"shade\": true } }\n");
  auto big = OSMChart::draw({}, {{0, 0}, 10001}, {}, {}, {}, "x", {});
  ASSERT_TRUE(big);
  EXPECT_EQ(big->side, 4096);
  EXPECT_EQ(Picture(big->png).side(), 4096);
}

TEST(OSMChart, ColoursAtSampledPlaces) {
  OSMWorld w;
  w.areas.emplace_back(1, OSMWorld::AreaKind::water, std::vector<Points>{rect(100, 100, 200, 200)},
                       std::vector<Points>{}, OSMTags{});
  w.areas.emplace_back(2, OSMWorld::AreaKind::wood, std::vector<Points>{rect(50, 50, 400, 400)},
                       std::vector<Points>{rect(350, 350, 50, 50)}, OSMTags{});
  w.areas.emplace_back(3, OSMWorld::AreaKind::farmland, std::vector<Points>{rect(600, 50, 300, 300)},
                       std::vector<Points>{}, OSMTags{});
  w.buildings.push_back({1, rect(1000, 100, 40, 40), {}});
  w.highways.push_back({1, "residential", {{0, 700}, {1200, 700}}, {}});
  w.mainRoads.push_back({2, "motorway", {{0, 800}, {1200, 800}}, {}});
  w.highways.push_back({3, "raceway", {{0, 900}, {1200, 900}}, {}});
  w.railways.push_back({4, "rail", {{100, 1000}, {100, 1900}}, {}});
  w.waterways.push_back({5, "river", {{300, 1000}, {300, 1900}}, {}});
  MapFile::Lake lake;
  lake.points = rect(500, 1100, 200, 200);
  const std::vector<Points> route = {{{1300, 1300}, {1800, 1300}, {1800, 1800}}};
  auto chart = drawn(w, {}, {lake}, route);
  Picture p(chart.png);
  ASSERT_EQ(p.side(), 2048);
  EXPECT_EQ(p.metres(1900, 50), 0xeeebdfu);    // land, no sea anywhere
  EXPECT_EQ(p.metres(200, 200), 0x9fcbe2u);    // water drawn over the wood
  EXPECT_EQ(p.metres(75, 75), 0xa9c99au);      // wood
  EXPECT_EQ(p.metres(375, 375), 0xeeebdfu);    // the wood's hole
  EXPECT_EQ(p.metres(750, 200), 0xe9ebd2u);    // farmland
  EXPECT_EQ(p.metres(1020, 120), 0xcdbdaeu);   // a building
  EXPECT_EQ(p.metres(600, 700), 0xffffffu);    // a residential road
  EXPECT_EQ(p.metres(600, 800), 0xe892a2u);    // the motorway
  EXPECT_EQ(p.metres(600, 900), 0xeeebdfu);    // a raceway is not drawn
  EXPECT_EQ(p.metres(600, 1200), 0x9fcbe2u);   // the lake
  EXPECT_EQ(p.metres(300, 1500), 0x8fc0dau);   // the river
  EXPECT_EQ(p.metres(1500, 1300), 0xe8502au);  // the route
  EXPECT_EQ(p.metres(1550, 1550), 0xe8502au);  // drawn closed: back from its end to its start
}

TEST(OSMChart, SeaOutsideTheCoastsAndLabels) {
  OSMWorld w;
  auto chart = drawn(w, {rect(0, 0, 1000, 2000)}, {}, {},
                     {{"AOSTA", "town", {500, 1000}}, {"EDGE", "city", {0, 1000}}});
  Picture p(chart.png);
  EXPECT_EQ(p.metres(1500, 1000), 0xa6cfe2u);
  EXPECT_EQ(p.metres(200, 200), 0xeeebdfu);
  // The label sits centred on its place, its baseline 0.35 of its size below it.
  int dark = 0;
  const double px = 512, py = 1024;
  for (int y = static_cast<int>(py - 25); y <= static_cast<int>(py + 0.35 * 28); ++y)
    for (int x = static_cast<int>(px - 60); x <= static_cast<int>(px + 60); ++x)
      if (p.at(x, y) == 0x2a3240u) ++dark;
  EXPECT_GT(dark, 50);
  int above = 0;
  for (int x = static_cast<int>(px - 60); x <= static_cast<int>(px + 60); ++x)
    if (p.at(x, py - 40) == 0x2a3240u) ++above;
  EXPECT_EQ(above, 0);
  // A place on the box's edge is not labelled.
  int edge = 0;
  for (int y = 990; y < 1040; ++y)
    for (int x = 0; x < 60; ++x)
      if (p.at(x, y) == 0x2a3240u) ++edge;
  EXPECT_EQ(edge, 0);
}

}  // namespace
}  // namespace tavik
