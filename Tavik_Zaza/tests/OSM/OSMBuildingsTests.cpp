#include "Tavik_Zaza/OSM/OSMBuildings.h"

#include <gtest/gtest.h>

#include "TavikCore/Models/OBJLimits.h"
#include "TavikCore/Models/OBJModel.h"

namespace tavik {
namespace {

using Feel = OSMBuildings::Feel;
using Roof = OSMBuildings::Roof;
using AreaKind = OSMWorld::AreaKind;

std::vector<Point2> rect(double w, double h) {
  return {{0, 0}, {w, 0}, {w, h}, {0, h}};
}

std::optional<OSMBuildings::Shape> make(OSMTags tags, std::vector<Point2> ring, Feel feel = Feel::temperate,
                                        std::optional<AreaKind> landuse = std::nullopt,
                                        OSMBuildings::Ground ground = {}) {
  OSMRandom rng(42);
  return OSMBuildings::shape({7, std::move(ring), std::move(tags)}, feel, landuse, 12.5, ground, rng);
}

TEST(OSMBuildingsTags, ReadsLengthsInMetresAndFeet) {
  struct Case {
    const char* text;
    std::optional<double> metres;
  } cases[] = {{"12", 12},       {" 12 m ", 12}, {"12,5", 12.5}, {"40'", 12.192}, {"10 ft", 3.048},
               {"5 metres", {}}, {"0", {}},      {"-3", {}},     {"", {}},        {"abc", {}},
               {"+4", 4},        {"1e1", 10},    {"inf", {}},    {"nan", {}}};
  for (const auto& c : cases) {
    auto v = OSMBuildings::metres(c.text);
    ASSERT_EQ(v.has_value(), c.metres.has_value()) << c.text;
    if (v) {
      EXPECT_NEAR(*v, *c.metres, 1e-9) << c.text;
    }
  }
  EXPECT_EQ(OSMBuildings::metres(std::nullopt), std::nullopt);
}

TEST(OSMBuildingsTags, PalettesAndMaterialsDrawOnlyWhenKnown) {
  OSMRandom a(1), b(1);
  EXPECT_EQ(OSMBuildings::materialColour("Brick", a), std::nullopt);
  EXPECT_EQ(a.next(), b.next());  // an unknown material draws nothing
  EXPECT_EQ(OSMBuildings::materialColour("glass", a), OSMColour::rgb(0x9AB4C4));
  EXPECT_EQ(OSMBuildings::palette("house", std::nullopt, Feel::alpine, true).size(), 4u);
  EXPECT_EQ(OSMBuildings::palette("storage_tank", std::nullopt, Feel::other, false).front(), 0xD8D4CCu);
  EXPECT_EQ(OSMBuildings::palette("yes", AreaKind::industrial, Feel::temperate, false).front(), 0xA8ACB0u);
  EXPECT_EQ(OSMBuildings::palette("apartments", std::nullopt, Feel::mediterranean, false).front(), 0xEDE4D2u);
  EXPECT_EQ(OSMBuildings::palette("barn", AreaKind::commercial, Feel::temperate, false).front(), 0x8A6A50u);
}

TEST(OSMBuildingsShape, RefusesWhatShouldNotBeDrawn) {
  EXPECT_FALSE(make({{"building", "carport"}}, rect(10, 10)));
  EXPECT_FALSE(make({{"building", "ruins"}}, rect(10, 10)));
  EXPECT_FALSE(make({{"building", "yes"}, {"location", "underground"}}, rect(10, 10)));
  EXPECT_FALSE(make({{"building", "yes"}, {"building:levels", "0"}, {"building:levels:underground", "2"}},
                    rect(10, 10)));
  EXPECT_TRUE(make({{"building", "yes"}, {"building:levels", "0"}}, rect(10, 10)));
  EXPECT_FALSE(make({{"building", "shed"}}, rect(2, 2.5)));  // 5 m²
  EXPECT_FALSE(make({{"building", "yes"}}, {{0, 0}, {10, 0}}));
}

TEST(OSMBuildingsShape, PlainHouseGetsTwoStoreysAndAPitchedRoof) {
  auto s = make({}, rect(10, 10));  // no building tag: kind "yes"
  ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(s->wall, 6.0);
  EXPECT_EQ(s->roof, Roof::pyramidal);  // square box
  EXPECT_DOUBLE_EQ(s->rise, std::min(6.0, 0.75 * 5));
  EXPECT_EQ(s->ring.size(), 4u);
  EXPECT_EQ(s->id, 7);
  EXPECT_DOUBLE_EQ(s->distance, 12.5);
  EXPECT_DOUBLE_EQ(s->area, 100);
  EXPECT_DOUBLE_EQ(s->skirt, 0.8);

  auto hipped = make({}, rect(11, 9.5));  // within 1.25 : 1 but not within 1.08 : 1
  ASSERT_TRUE(hipped);
  EXPECT_EQ(hipped->roof, Roof::hipped);
  auto gabled = make({}, rect(16, 8));
  EXPECT_EQ(gabled->roof, Roof::gabled);
  EXPECT_EQ(make({}, rect(16, 8), Feel::other)->roof, Roof::flat);
  EXPECT_EQ(make({}, rect(16, 8), Feel::temperate, AreaKind::industrial)->roof, Roof::flat);
  EXPECT_EQ(make({{"building", "office"}}, rect(16, 8))->roof, Roof::flat);
  EXPECT_EQ(make({{"building", "house"}}, rect(16, 8), Feel::mediterranean)->roof, Roof::hipped);
}

TEST(OSMBuildingsShape, LevelsHeightsAndRoofTags) {
  auto levels = make({{"building", "yes"}, {"building:levels", "2,5"}, {"roof:shape", "flat"}}, rect(12, 12));
  EXPECT_DOUBLE_EQ(levels->wall, 2.8 * 2.5 + 0.4);
  auto roofLevels = make({{"building", "house"}, {"roof:levels", "1,5"}}, rect(16, 8));
  EXPECT_DOUBLE_EQ(roofLevels->rise, std::min(6.0, 0.75 * 4));  // the roof levels did not read
  auto tall = make({{"building", "house"}, {"height", "12 m"}, {"roof:shape", "gabled"}}, rect(16, 8));
  EXPECT_EQ(tall->roof, Roof::gabled);
  EXPECT_DOUBLE_EQ(tall->wall, 12 - 3);
  auto low = make({{"building", "house"}, {"height", "3"}, {"roof:shape", "gabled"}}, rect(16, 8));
  EXPECT_DOUBLE_EQ(low->wall, 2.2);
  for (const char* ignored : {"1.5", "900", "5 metres"})
    EXPECT_DOUBLE_EQ(make({{"building", "office"}, {"height", ignored}}, rect(20, 20))->wall, 3 * 4 + 0.4)
        << ignored;
  auto industrialLevels = make({{"building", "warehouse"}, {"building:levels", "2"}}, rect(30, 20));
  EXPECT_DOUBLE_EQ(industrialLevels->wall, 3 * 2 + 0.4);  // storeys above 4 m count 3 m each

  // An L-shape asked for a gabled roof fills under 78 % of its box: flat, ring kept.
  std::vector<Point2> l = {{0, 0}, {20, 0}, {20, 8}, {8, 8}, {8, 20}, {0, 20}};
  auto ls = make({{"building", "house"}, {"roof:shape", "gabled"}}, l);
  EXPECT_EQ(ls->roof, Roof::flat);
  EXPECT_EQ(ls->ring.size(), 6u);
  EXPECT_EQ(make({{"building", "house"}, {"roof:shape", "gabled"}}, rect(10, 10.5))->roof, Roof::pyramidal);
  EXPECT_EQ(make({{"building", "house"}, {"roof:shape", "dome"}}, rect(20, 10))->roof, Roof::pyramidal);
  auto church = make({{"building", "church"}, {"roof:shape", "gabled"}}, rect(40, 24));
  EXPECT_EQ(church->roof, Roof::gabled);
  EXPECT_DOUBLE_EQ(church->rise, 10);
  auto roofHeight = make({{"building", "house"}, {"roof:height", "2"}}, rect(16, 8));
  EXPECT_DOUBLE_EQ(roofHeight->rise, 2);
}

TEST(OSMBuildingsShape, ColoursFromTagsOrSeededPalettes) {
  auto white = make({{"building", "house"}, {"building:colour", "#fff"}}, rect(16, 8));
  EXPECT_EQ(white->wallColour, OSMColour::rgb(0xFFFFFF));
  auto grey = make({{"building", "house"}, {"colour", "Light Grey"}}, rect(16, 8));
  EXPECT_EQ(grey->wallColour, OSMColour::rgb(0xC8C8C4));
  auto glass =
      make({{"building", "greenhouse"}, {"building:colour", "red"}, {"roof:colour", "blue"}}, rect(16, 8));
  EXPECT_EQ(glass->wallColour, OSMColour::rgb(0xDCE8E6));
  EXPECT_EQ(glass->roofColour, OSMColour::rgb(0xD8E6E4));
  EXPECT_EQ(glass->roofMaterial, "osm-glass");
  EXPECT_TRUE(glass->glass);
  auto roofColour = make({{"building", "house"}, {"roof:colour", "navy"}}, rect(16, 8), Feel::alpine);
  EXPECT_EQ(roofColour->roofColour, OSMColour::rgb(0x3A4A6A));
  EXPECT_EQ(roofColour->roofMaterial, "osm-roof-shingle");
  EXPECT_EQ(make({{"building", "house"}}, rect(16, 8), Feel::mediterranean)->roofMaterial,
            "osm-roof-pantile");

  // The draws: one palette pick, then for a temperate pitched roof a unit and a pick.
  OSMRandom rng(42);
  auto wall = *rng.element(OSMBuildings::palette("house", std::nullopt, Feel::temperate, false));
  bool slate = rng.unit() < 0.55;
  auto s = make({{"building", "house"}}, rect(16, 8));
  EXPECT_EQ(s->wallColour, OSMColour::rgb(wall));
  EXPECT_EQ(s->roofMaterial, slate ? "osm-roof-slate" : "osm-roof-tile");
  // Same data, same seed, same building.
  auto again = make({{"building", "house"}}, rect(16, 8));
  EXPECT_EQ(again->roofColour, s->roofColour);
}

TEST(OSMBuildingsShape, SkirtReachesTheLowestGround) {
  auto slope = [](Point2 p) -> std::optional<double> { return p.x * 0.25; };
  auto s = make({{"building", "house"}}, rect(16, 8), Feel::temperate, std::nullopt, slope);
  EXPECT_NEAR(s->skirt, 2 * 2 + 0.8, 1e-9);
  auto steep = [](Point2 p) -> std::optional<double> { return p.x * 2; };
  EXPECT_DOUBLE_EQ(make({{"building", "house"}}, rect(16, 8), Feel::temperate, std::nullopt, steep)->skirt,
                   16);
  auto none = [](Point2) -> std::optional<double> { return std::nullopt; };
  EXPECT_DOUBLE_EQ(make({{"building", "house"}}, rect(16, 8), Feel::temperate, std::nullopt, none)->skirt,
                   0.8);
}

OSMBuildings::Shape shapeOf(Roof roof, std::vector<Point2> ring) {
  OSMBuildings::Shape s;
  s.ring = Geo2::anticlockwise(std::move(ring));
  s.box = Geo2::orientedBox(s.ring);
  s.centre = Geo2::centroid(s.ring);
  s.area = Geo2::area(s.ring);
  s.roof = roof;
  s.wall = 5.8;
  s.rise = roof == Roof::flat ? 0 : 4;
  s.roofMaterial = "osm-roof-slate";
  if (roof != Roof::flat) s.ring = s.box.corners();
  return s;
}

std::int64_t drawnTriangles(const OSMBuildings::Shape& s, bool far = false) {
  OBJText obj;
  OSMBuildings::draw(s, 3, {0, 0}, far, obj);
  return obj.triangleCount;
}

TEST(OSMBuildingsModels, TriangleCountsMatchTheBudget) {
  struct Case {
    Roof roof;
    std::vector<Point2> ring;
    std::int64_t triangles;
  } cases[] = {
      {Roof::gabled, rect(16, 8), 14},
      {Roof::hipped, rect(16, 8), 14},
      {Roof::pyramidal, rect(10, 10), 12},
      {Roof::flat, {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}}, 16},
  };
  for (const auto& c : cases) {
    auto s = shapeOf(c.roof, c.ring);
    EXPECT_EQ(s.triangles(), c.triangles);
    EXPECT_EQ(drawnTriangles(s), c.triangles);
  }
}

TEST(OSMBuildingsModels, FarVersionsAndShortEdges) {
  auto house = shapeOf(Roof::gabled, rect(16, 8));
  OBJText far;
  OSMBuildings::draw(house, 0, {0, 0}, true, far);
  auto model = OBJModel::read(asBytes(far.text), OBJLimits::far);
  EXPECT_NEAR(model.bounds().hi.y, 5.8 + 0.45 * 4, 1e-5);
  EXPECT_EQ(far.triangleCount, 8 + 2);

  // Twelve points: the box, whatever the fill. An L that fills 60 %: its own ring.
  std::vector<Point2> twelve;
  for (int i = 0; i < 12; ++i) twelve.push_back({10 * std::cos(i * M_PI / 6), 10 * std::sin(i * M_PI / 6)});
  EXPECT_EQ(drawnTriangles(shapeOf(Roof::flat, twelve), true), 8 + 2);
  auto l = shapeOf(Roof::flat, {{0, 0}, {20, 0}, {20, 8}, {8, 8}, {8, 20}, {0, 20}, {0, 10}, {0, 5}});
  EXPECT_GT(drawnTriangles(l, true), 10);  // more than a box's walls and top

  // A 4 cm edge draws no wall and does not move u.
  auto s = shapeOf(Roof::flat, {{0, 0}, {10, 0}, {10, 0.04}, {10, 10}, {0, 10}});
  OBJText obj;
  OSMBuildings::draw(s, 1, {0, 0}, false, obj);
  EXPECT_EQ(obj.triangleCount, 2 * 4 + 3);
  EXPECT_NE(obj.text.find("vt 1.1352 "), std::string::npos);  // 39.96 m of wall in all
  EXPECT_EQ(obj.text.find("vt 1.1364 "), std::string::npos);
}

TEST(OSMBuildingsModels, StockPiecesAndModels) {
  ASSERT_EQ(OSMBuildings::stock().size(), 14u);
  EXPECT_EQ(OSMBuildings::stock()[0].name, "osm-block-1-1");
  EXPECT_EQ(OSMBuildings::stock()[11].name, "osm-block-3-4");
  EXPECT_DOUBLE_EQ(OSMBuildings::stock()[11].height, 22);

  auto block = shapeOf(Roof::flat, {{0, 0}, {30, 0}, {30, 12}, {0, 12}});
  block.wall = 7;
  auto piece = OSMBuildings::stockPiece(block);
  EXPECT_EQ(piece.name, "osm-block-3-2");
  EXPECT_DOUBLE_EQ(piece.scale, 1.2);
  EXPECT_DOUBLE_EQ(std::fmod(piece.yaw + 360, 180), 0);
  for (auto ring : {rect(8, 6), rect(40, 12), rect(13, 13)}) {
    auto name = OSMBuildings::stockPiece(shapeOf(Roof::gabled, ring)).name;
    EXPECT_TRUE(name == "osm-house-1" || name == "osm-house-2") << name;
  }

  auto warm = OSMBuildings::stockModel(OSMBuildings::stock()[12], Feel::mediterranean);
  std::string text(warm.begin(), warm.end());
  EXPECT_TRUE(
      text.starts_with("# A stock building for OpenStreetMap's buildings past the map's limit on models "
                       "(Tavik Zaza).\no stand-0\n# pivot 0 0 0\n"));
  EXPECT_NE(text.find("usemtl osm-roof-pantile"), std::string::npos);
  // Every stock model, for every feel, reads back through the map's OBJ reader.
  for (const auto& stock : OSMBuildings::stock())
    for (auto feel : {Feel::temperate, Feel::mediterranean, Feel::alpine, Feel::other}) {
      auto bytes = OSMBuildings::stockModel(stock, feel);
      auto model = OBJModel::read(bytes, OBJLimits::model);
      ASSERT_EQ(model.parts.size(), 1u) << stock.name;
      EXPECT_EQ(model.triangles(), stock.gabled ? 14 : 10) << stock.name;
      EXPECT_NEAR(model.bounds().hi.y, stock.height + (stock.gabled ? 3.5 : 0), 1e-4);
    }
}

TEST(OSMBuildingsModels, AGeneratedTownReadsBack) {
  OSMRandom rng(42);
  OBJText obj({"A generated town"});
  const char* kinds[] = {"house", "yes", "apartments", "barn", "church", "greenhouse", "shed", "industrial"};
  const char* shapes[] = {"", "gabled", "hipped", "pyramidal", "flat", "dome"};
  int index = 0;
  for (int i = 0; i < 120; ++i) {
    double w = 6 + (i * 7) % 30, h = 5 + (i * 11) % 17;
    std::vector<Point2> ring = {{0, 0}, {w, 0}, {w, h}, {w / 2, h + (i % 3) * 2.0}, {0, h}};
    for (auto& p : ring) p = p + Point2{(i % 12) * 50.0, (i / 12) * 50.0};
    OSMTags tags = {{"building", kinds[i % 8]}, {"roof:shape", shapes[i % 6]}};
    auto s = OSMBuildings::shape(
        {i, ring, tags}, static_cast<Feel>(i % 4), std::nullopt, 0,
        [](Point2 p) -> std::optional<double> { return p.x * 0.01; }, rng);
    if (!s) continue;
    std::int64_t before = obj.triangleCount;
    OSMBuildings::draw(*s, index++, {300, 250}, i % 5 == 0, obj);
    if (i % 5 != 0) {
      EXPECT_EQ(obj.triangleCount - before, s->triangles()) << i;
    }
  }
  auto model = OBJModel::read(asBytes(obj.text), OBJLimits::model);
  EXPECT_EQ(static_cast<int>(model.parts.size()), index);
  EXPECT_EQ(model.triangles(), obj.triangleCount);
  EXPECT_GT(index, 100);
}

}  // namespace
}  // namespace tavik
