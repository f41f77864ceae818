#include "Tavik_Zaza/Maker/MapCard.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavik {
namespace {

using Colour = std::array<std::uint8_t, 3>;

// A colour within a few steps of the expected one, per component.
::testing::AssertionResult near(Colour got, Colour want, int within = 3) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(int(got[i]) - int(want[i])) > within)
      return ::testing::AssertionFailure()
             << "got (" << int(got[0]) << ", " << int(got[1]) << ", " << int(got[2]) << ")";
  return ::testing::AssertionSuccess();
}

Colour bytes(MapCard::RGB c, double m = 1) {
  auto b = [m](double f) { return std::uint8_t(std::clamp(f * m * 255, 0.0, 255.0)); };
  return {b(c.r), b(c.g), b(c.b)};
}

// A square lap 1000 m on a side, its points 10 m apart, starting at its north-west corner.
std::vector<Point2> square() {
  std::vector<Point2> road;
  const Point2 corners[] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  for (int side = 0; side < 4; ++side)
    for (int k = 0; k < 100; ++k)
      road.push_back(corners[side] + (corners[(side + 1) % 4] - corners[side]) * (k / 100.0));
  return road;
}

HeightGrid flat(double metres) {
  HeightGrid g;
  g.width = g.height = 4;
  g.origin = {-5000, -5000};
  g.cell = 4000;
  g.low = metres - 1;
  g.high = metres + 1;
  g.samples.assign(16, 32768);
  return g;
}

MapCard::Input squareInput() {
  MapCard::Input in;
  in.name = "Square";
  in.road = square();
  in.legs = {{1000, 0, {}, false}, {1000, 0, {}, false}, {1000, 0, {}, false}, {1000, 0, {}, false}};
  return in;
}

TEST(MapCard, HeightColoursFollowTheRamp) {
  struct Case {
    double h;
    MapCard::RGB want;
  };
  for (const Case& c :
       {Case{-5, {0.42, 0.60, 0.33}}, Case{0, {0.42, 0.60, 0.33}}, Case{std::nan(""), {0.42, 0.60, 0.33}},
        Case{150, {0.46, 0.61, 0.345}}, Case{300, {0.50, 0.62, 0.36}}, Case{2900, {0.95, 0.96, 0.98}},
        Case{4000, {0.95, 0.96, 0.98}}}) {
    auto got = MapCard::heightColour(c.h);
    EXPECT_NEAR(got.r, c.want.r, 1e-12) << c.h;
    EXPECT_NEAR(got.g, c.want.g, 1e-12) << c.h;
    EXPECT_NEAR(got.b, c.want.b, 1e-12) << c.h;
  }
}

TEST(MapCard, ColoursAtSampledPointsOverAFlatGrid) {
  auto in = squareInput();
  const HeightGrid grid = flat(100);
  in.grid = &grid;
  in.lakes = {{{300, 300}, {700, 300}, {700, 700}, {300, 700}}, {{100, 100}, {900, 900}}};
  in.legs[0].grade = 4;  // a climb along the north side
  in.legs[1].sprint = true;
  auto picture = MapCard::draw(in, 512);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->side, 512);
  // The view is 1000 / 0.74 × 1.16 m wide: 0.3266 px a metre, the square's middle at (256, 189.4).
  const double s = 512 / (1000 / 0.74 * 1.16);
  auto at = [&](Point2 p) {
    return picture->at(int(256 + (p.x - 500) * s), int(0.37 * 512 + (p.y - 500) * s));
  };
  EXPECT_TRUE(near(at({150, 850}), bytes(MapCard::heightColour(100)), 1));  // flat ground, unshaded
  EXPECT_TRUE(near(at({500, 500}), {58, 127, 192}, 1));                     // the lake
  EXPECT_TRUE(
      near(at({200, 200}), bytes(MapCard::heightColour(100)), 1));  // a lake of two points isn't drawn
  EXPECT_TRUE(near(at({1000, 500}), {58, 224, 112}));               // the sprint on the east side
  EXPECT_TRUE(near(at({500, 0}), {255, 74, 58}));                   // the climb
  EXPECT_TRUE(near(at({0, 500}), {255, 200, 60}));                  // the road
  EXPECT_TRUE(near(at({0, 0}), {255, 255, 255}));                   // the start
  // The band darkens the bottom: 94 % of (11, 14, 20) over the ground at the very bottom.
  const auto ground = bytes(MapCard::heightColour(100));
  auto bottom = picture->at(4, 511);
  for (int i = 0; i < 3; ++i) EXPECT_LT(bottom[i], ground[i] / 4 + 20) << i;
  // Above the band's reach the ground is untouched.
  EXPECT_TRUE(near(picture->at(4, 300), ground, 1));
}

TEST(MapCard, WaterAndShadingFromTheGrid) {
  auto in = squareInput();
  const HeightGrid sea = flat(0.1);
  in.grid = &sea;
  auto picture = MapCard::draw(in, 512);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(near(picture->at(10, 300), {51, 114, 178}, 1));

  // Light comes from the south-west: ground rising to the east faces it and
  // is brighter than flat ground of its height, ground rising to the west darker.
  const double s = 512 / (1000 / 0.74 * 1.16);
  const Point2 p{500 + 0.5 / s, 500 + (300.5 - 0.37 * 512) / s};
  for (bool east : {true, false}) {
    HeightGrid slope = flat(500);
    slope.low = 0, slope.high = 2000;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) slope.samples[r * 4 + c] = std::uint16_t((east ? c : 3 - c) * 20000);
    in.grid = &slope;
    picture = MapCard::draw(in, 512);
    const auto got = picture->at(256, 300);
    const auto level = bytes(MapCard::heightColour(slope.heightAtMetres(p)));
    if (east)
      EXPECT_GT(got[0], level[0] + 10);
    else
      EXPECT_LT(got[0] + 10, level[0]);
  }
}

TEST(MapCard, RegionsWithoutAGrid) {
  auto in = squareInput();
  in.regions = {{{500, 500}, 1500, "snow"}};
  auto picture = MapCard::draw(in, 512);
  ASSERT_TRUE(picture);
  // At the region's centre 80 % of the snow colour over the base green.
  auto mix = [](int over, int base) { return std::uint8_t(std::lround(0.8 * over + 0.2 * base)); };
  EXPECT_TRUE(near(picture->at(256, 189), {mix(232, 78), mix(238, 122), mix(242, 62)}, 4));
  // Far outside it, the base green.
  in.regions = {{{-9000, -9000}, 100, "desert"}};
  picture = MapCard::draw(in, 512);
  EXPECT_TRUE(near(picture->at(500, 10), {78, 122, 62}, 1));
}

TEST(MapCard, TinyAndEmptyRoads) {
  MapCard::Input in;
  in.name = "Nowhere";
  in.legs = {{2400, 0, {}, false}};
  auto picture = MapCard::draw(in, 512);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(near(picture->at(256, 189), {78, 122, 62}, 1));  // no start circle
  in.road = {{10, 10}};
  picture = MapCard::draw(in, 512);
  EXPECT_TRUE(near(picture->at(256, 189), {255, 255, 255}, 1));
}

TEST(MapCard, FiguresAndLakeOutlines) {
  EXPECT_EQ(MapCard::figures({{2400, 0, {}, false}}), "2.4 km lap \u00B7 0 m up");
  EXPECT_EQ(MapCard::figures({{1000, 5, {}, false}, {500, -10, {}, false}, {1000, 2, {}, false}}),
            "2.5 km lap \u00B7 70 m up");
  auto lakes =
      MapCard::lakeOutlines({JSONValue::string("pond"), JSONValue::object({{"level", JSONValue::num(3)}}),
                             JSONValue::parse(R"({"points": [[1, 2], [3], "x", [4, 5], [6, "7"]]})")});
  ASSERT_EQ(lakes.size(), 1u);
  EXPECT_EQ(lakes[0], (std::vector<Point2>{{1, 2}, {4, 5}}));
}

TEST(MapCard, APNGOfTheSide) {
  auto in = squareInput();
  in.name = std::string(200, 'W');  // shrinks to 11 points and overflows
  auto png = MapCard::png(in, 512);
  ASSERT_TRUE(png);
  auto header = HeightGrid::pngHeader(*png);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->width, 512);
  EXPECT_EQ(header->height, 512);
  EXPECT_EQ(header->depth, 8);
  EXPECT_FALSE(MapCard::png(in, 0));
}

}  // namespace
}  // namespace tavik
