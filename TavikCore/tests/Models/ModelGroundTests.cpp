#include "TavikCore/Check/ModelGround.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tavik {
namespace {

using Shape = ModelGround::Shape;
using Footing = ModelGround::Footing;

OBJModel box(Vec3f lo, Vec3f hi, std::string material = "wood",
             std::optional<std::string> part = std::nullopt) {
  OBJModel model;
  OBJModel::Part p;
  p.name = std::move(part);
  OBJModel::Mesh mesh;
  mesh.material = std::move(material);
  mesh.positions = {lo, hi};
  p.meshes.push_back(mesh);
  model.parts.push_back(p);
  return model;
}

Shape shapeOf(Vec3f lo, Vec3f hi) {
  return {lo, hi, false};
}

TEST(ModelGround, JudgesTheFeetOfAShape) {
  struct Case {
    const char* what;
    Shape shape;
    std::optional<Footing> verdict;
  };
  for (const Case& c : std::vector<Case>{
           {"exactly at the sunk tolerance", shapeOf({0, -0.25f, 0}, {1, 0.75f, 1}), std::nullopt},
           {"a tall post a little sunk", shapeOf({0, -0.4f, 0}, {0.2f, 1.6f, 0.2f}), std::nullopt},
           {"a tall post deeply sunk", shapeOf({0, -0.6f, 0}, {0.2f, 1.4f, 0.2f}),
            Footing{Footing::Kind::sunk, 0.6f}},
           {"a box a little above", shapeOf({0, 0.06f, 0}, {1, 1.06f, 1}),
            Footing{Footing::Kind::floats, 0.06f}},
           {"exactly at the float tolerance", shapeOf({0, 0.05f, 0}, {1, 1.05f, 1}), std::nullopt},
           {"a thin sign board", shapeOf({0, 0.3f, 0}, {2, 1.8f, 0.05f}), std::nullopt},
           {"a lamp hung higher than it is tall", shapeOf({0, 3, 0}, {0.5f, 4, 0.5f}), std::nullopt},
           {"all of it below the ground", shapeOf({0, -3, 0}, {1, 0, 1}), std::nullopt},
       }) {
    EXPECT_EQ(ModelGround::footing(c.shape), c.verdict) << c.what;
  }
  EXPECT_EQ(ModelGround::footing({{0, -2, 0}, {1, 1, 1}, true}), std::nullopt);
  EXPECT_EQ((Footing{Footing::Kind::sunk, 0.6f}).lowest(), -0.6f);
}

TEST(ModelGround, ShapesCountOnlyStandingGeometry) {
  EXPECT_EQ(ModelGround::shape(box({0, 0, 0}, {1, 1, 1}, "halo")), std::nullopt);
  EXPECT_EQ(ModelGround::shape(box({0, 0, 0}, {1, 1, 1}, "lamplight-warm")), std::nullopt);
  EXPECT_EQ(ModelGround::shape(OBJModel{}), std::nullopt);
  auto bare = ModelGround::shape(box({0, -1, 0}, {1, 1, 1}, "halo-"));
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->lo.y, -1);

  OBJModel model = box({-1, 0, -1}, {1, 2, 1}, "wood", "footing-stone");
  OBJModel::Part glow;
  glow.pivot = {0, 5, 0};
  OBJModel::Mesh light;
  light.material = "light";
  light.positions = {{0, 9, 0}};
  OBJModel::Mesh stone;
  stone.material = "stone";
  float nan = std::numeric_limits<float>::quiet_NaN();
  stone.positions = {{0, -1, 3}, {nan, 100, 0}};
  glow.meshes = {light, stone};
  model.parts.push_back(glow);
  auto shape = ModelGround::shape(model);
  ASSERT_TRUE(shape);
  EXPECT_EQ(*shape, (Shape{{-1, 0, -1}, {1, 4, 3}, true}));
  EXPECT_EQ(ModelGround::footing(*shape), std::nullopt);

  for (const char* own : {"stand", "stand-oak", "footing", "footing-stone"})
    EXPECT_TRUE(ModelGround::ownGround(own)) << own;
  for (const char* other : {"Stand", "standard", "footings", "base"})
    EXPECT_FALSE(ModelGround::ownGround(other)) << other;
  EXPECT_FALSE(ModelGround::ownGround(std::nullopt));
}

ModelGround::Books books() {
  ModelGround::Books b;
  b.props = MapProps::read(asBytes(R"({"props": [
      {"model": "rock", "at": [0, 0]},
      {"model": "rock", "at": [0, 0], "lift": 0.5},
      {"model": "rock", "along": {"route": "r", "bend": true}},
      {"scene": "hut", "at": [0, 0], "lift": 1},
      {"scene": "hut", "at": [0, 0]},
      {"scene": "tower", "along": {"route": "r", "bend": true}},
      {"model": "base:rock", "at": [0, 0]},
      {"billboard": {"size": [1, 1]}, "at": [0, 0]}]})"));
  auto piece = [](std::string model, double lift = 0, bool flat = false) {
    return PropScene::Piece{std::move(model), {0, 0}, 0, 1, lift, flat, {}};
  };
  b.scenes = {{"hut", {{piece("rock"), piece("bench", 0, true), piece("post", 0.2)}}},
              {"tower", {{piece("rock")}}},
              {"pier", {{piece("rock")}}},
              {"yard", {{piece("post")}}},
              {"square", {{piece("post")}}}};
  auto variant = [](std::vector<std::string> scenes) {
    RoadsideBook::Variant v;
    v.scenes = std::move(scenes);
    return v;
  };
  RoadsideBook::Scene jetty, farm;
  jetty.water = RoadsideBook::Water::lake;
  jetty.variants = {variant({"pier"})};
  farm.variants = {variant({"pier", "yard"})};
  b.roadside = RoadsideBook{};
  b.roadside->scenes = {{"jetty", jetty}, {"farm", farm}};
  b.villages = VillageBook{};
  b.villages->kinds["old"].square = "square";
  b.crowds = CrowdBook{{{"coast", {{"fan"}}}, {"all", {{"base:man", "fan"}}}}};
  const RoadsideBoards::Board bench{"bench", {"North", "South"}};
  b.viewpoints = RoadsideBoards{{{Biome::coast, bench}, {Biome::alpine, bench}}, {{Biome::coast, bench}}};
  return b;
}

TEST(ModelGround, FindsWhereTheBooksSetEachModelOnTheGround) {
  ModelGround::Places expected = {
      {"bench",
       {"viewpoints.json viewpoints.alpine", "viewpoints.json viewpoints.coast",
        "viewpoints.json picnics.coast"}},
      {"fan", {"crowds.json crowds.all", "crowds.json crowds.coast"}},
      {"post", {"scenes/square.json pieces[0]", "scenes/yard.json pieces[0]"}},
      {"rock", {"props.json props[0]", "scenes/hut.json pieces[0]", "scenes/pier.json pieces[0]"}},
  };
  EXPECT_EQ(ModelGround::places(books()), expected);

  // A scene set only on water, or only lifted, isn't checked.
  ModelGround::Books lifted = books();
  lifted.roadside->scenes.erase("farm");
  EXPECT_EQ(ModelGround::places(lifted)["rock"],
            (std::vector<std::string>{"props.json props[0]", "scenes/hut.json pieces[0]"}));
  EXPECT_TRUE(ModelGround::places(ModelGround::Books{}).empty());
}

TEST(ModelGround, NamesThePlacesShortly) {
  EXPECT_EQ(ModelGround::placesText(
                {"props.json props[3]", "props.json props[7]", "scenes/gate.json pieces[0]"}, 4),
            "props.json props[3], props[7]; scenes/gate.json pieces[0]");
  std::vector<std::string> six;
  for (int i = 0; i < 6; ++i) six.push_back("props.json props[" + std::to_string(i) + "]");
  EXPECT_EQ(ModelGround::placesText(six, 4), "props.json props[0], props[1], props[2], props[3] and 2 more");
  EXPECT_EQ(ModelGround::placesText({"whole"}, 4), "whole ");
}

TEST(ModelGround, WarnsOncePerModelThatIsSunkOrFloats) {
  std::map<std::string, Shape> shapes = {
      {"rock", shapeOf({0, -0.6f, 0}, {0.2f, 1.4f, 0.2f})},
      {"fan", shapeOf({0, 0.06f, 0}, {1, 1.06f, 1})},
      {"post", shapeOf({0, 0, 0}, {1, 1, 1})},
      {"lonely", shapeOf({0, 2, 0}, {1, 3, 1})},
  };
  ModelGround::Places places = ModelGround::places(books());
  places["lonely"] = {};
  auto report = ModelGround::issues(shapes, places);
  std::vector<MapIssue> expected = {
      MapIssue::warning(
          "models/fan.obj",
          "its lowest point is 0.06 m above its origin, so it floats 0.06 m over the ground wherever "
          "it's placed (crowds.json crowds.all, crowds.coast): put its feet at y 0 (and give those "
          "placements a lift if it stands on something)"),
      MapIssue::warning(
          "models/rock.obj",
          "its lowest point is 0.60 m under its origin, so it stands 0.60 m into the ground wherever "
          "it's placed (props.json props[0]; scenes/hut.json pieces[0]; scenes/pier.json pieces[0]): "
          "put its feet at y 0"),
  };
  EXPECT_EQ(report.issues, expected);
  EXPECT_EQ(report.offGround, (std::map<std::string, float>{{"fan", 0.06f}, {"rock", -0.6f}}));
  EXPECT_TRUE(ModelGround::issues({}, places).issues.empty());

  EXPECT_EQ(ModelGround::model(report.issues[1]), "rock");
  MapIssue asError = report.issues[1];
  asError.severity = MapIssue::Severity::error;
  EXPECT_EQ(ModelGround::model(asError), std::nullopt);
  EXPECT_EQ(ModelGround::model(MapIssue::warning("models/rock.obj", "isn't used")), std::nullopt);
  EXPECT_EQ(ModelGround::model(MapIssue::warning("models/Rock.obj", "its lowest point is 1")), std::nullopt);
  EXPECT_EQ(ModelGround::model(MapIssue::warning("textures/rock.obj", "its lowest point is 1")),
            std::nullopt);
}

}  // namespace
}  // namespace tavik
