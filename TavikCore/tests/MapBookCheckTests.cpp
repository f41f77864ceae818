#include <gtest/gtest.h>

#include "TavikCore/Model/HeightGrid.h"
#include "TavikCore/tests/MapCheckSupport.h"

namespace tavik {
namespace {

// A wall 10 m long along z, standing on y 0.
const Bytes wall = toBytes("v 0 0 0\nv 0 2 0\nv 0 0 10\nf 1 2 3\n");

MapReport checked(std::map<std::string, Bytes> files) {
  auto map = checkedMap();
  map.format = MapWad::format;
  MapWad wad;
  wad.files = std::move(files);
  wad.files["map.json"] = map.canonicalData();
  return MapValidation::check(wad, MapLimits::standard, MapWadLimits::standard, {});
}

TEST(MapBookCheck, Crowds) {
  auto report = checked({{"models/fan.obj", wall}, {"crowds.json", toBytes(R"({"crowds": {
                            "alpine": {"models": ["fan", "base:flagpole"]},
                            "beach": {"models": ["ghost"]},
                            "all": {"models": ["fan"], "gather": {"at": ["podium"], "parked": ["van"]}}}})")}});
  const std::string model = " isn't in models/ (or Tavik's own, base:<name>)";
  EXPECT_EQ(
      about(report.issues, "crowds.json"),
      (std::vector<MapIssue>{
          error("crowds.json crowds.all.gather.parked", "\u201cvan\u201d" + model),
          warning("crowds.json crowds.all.gather.at",
                  "no set piece is a \u201cpodium\u201d (landmarks.json's sites): this country's race "
                  "crowds stand nowhere but in its groups"),
          error("crowds.json crowds.beach",
                "isn't a country: one of world.regions' biomes (coast, village, forest, desert, alpine, "
                "snow, city, grid, mars) or \"all\""),
          error("crowds.json crowds.beach.models", "\u201cghost\u201d" + model)}));
}

TEST(MapBookCheck, UnreadableCrowdsFileOneErrorAtTheirPath) {
  auto report = checked({{"crowds.json", toBytes(R"({"crowds": {"alpine": {"models": 3}}})")}});
  auto crowds = about(report.issues, "crowds.json");
  ASSERT_EQ(crowds.size(), 1u);
  EXPECT_EQ(crowds[0].severity, MapIssue::Severity::error);
  EXPECT_TRUE(crowds[0].path.starts_with("crowds.json crowds.alpine")) << crowds[0].path;
}

TEST(MapBookCheck, ChartPictureWithoutChart) {
  auto report = checked({{"chart.png", png(4, 4)}});
  EXPECT_EQ(about(report.issues, "chart"),
            std::vector<MapIssue>{warning("chart.png", "isn't used: there's no chart.json to name it")});
}

TEST(MapBookCheck, CopiesAlongARouteThatLeaveGaps) {
  struct Case {
    std::string every;
    std::string scale;
    std::vector<MapIssue> issues;
  };
  const std::vector<Case> cases = {
      {"12",
       "1",
       {warning("props.json props[0].along.every",
                "copies every 12 m of a 10 m segment leave a 2 m gap after each: leave every out to lay them "
                "end to end")}},
      {"10.04", "1", {}},
      {"12", "0.01", {}},  // a 10 cm segment is no segment
  };
  for (const auto& c : cases) {
    auto report = checked(
        {{"models/wall.obj", wall},
         {"props.json", toBytes(R"({"props": [{"model": "wall", "along": {"route": "main", "every": )" +
                                c.every + "}, \"scale\": " + c.scale + "}]}")}});
    EXPECT_EQ(about(report.issues, "props.json"), c.issues) << c.every << " " << c.scale;
  }
}

TEST(MapBookCheck, GroundingFillsOffGround) {
  const Bytes floating = toBytes("v 0 1 0\nv 1 1 0\nv 0 3 0\nv 0 1 1\nf 1 2 3\nf 1 2 4\n");
  auto report = checked({{"models/wall.obj", wall},
                         {"models/kite.obj", floating},
                         {"props.json", toBytes(R"({"props": [{"model": "kite", "at": [0, 0]},
                                                             {"model": "wall", "at": [5, 5]}]})")}});
  ASSERT_TRUE(report.offGround.contains("kite"));
  EXPECT_FLOAT_EQ(report.offGround.at("kite"), 1.0f);
  EXPECT_FALSE(report.offGround.contains("wall"));
}

TEST(MapBookCheck, ScenesAreCheckedAndCounted) {
  auto report = checked({{"scenes/stop.json", toBytes(R"({"pieces": [{"model": "bench", "at": [0, 0]}]})")}});
  auto scenes = about(report.issues, "stop");
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes[0].severity, MapIssue::Severity::error);

  std::map<std::string, Bytes> many;
  for (int i = 0; i < 129; ++i) many["scenes/s" + std::to_string(i) + ".json"] = toBytes("{}");
  report = checked(many);
  std::erase_if(report.issues, [](const MapIssue& i) { return i.path != "scenes"; });
  EXPECT_EQ(report.issues, std::vector<MapIssue>{error("scenes", "at most 128 scenes; this map has 129")});
}

TEST(MapBookCheck, Materials) {
  auto report = checked({{"materials.json", toBytes("{not json")}});
  auto materials = about(report.issues, "materials.json");
  ASSERT_EQ(materials.size(), 1u);
  EXPECT_EQ(materials[0].path, "materials.json");

  report = checked({{"textures/sky.png", png(64, 32)},
                    {"theme.json", toBytes(R"({"sky":{"texture":"sky.png"}})")},
                    {"textures/bark.png", png(32, 32)},
                    {"materials.json", toBytes(R"({"materials": {
                       "a": {"texture": "missing.png"},
                       "b": {"texture": "sky.png"},
                       "c": {"texture": "bark.png"},
                       "d": {"texture": "base:oak.png"},
                       "windows": {"texture": "bark.png", "project": "box"}}})")}});
  EXPECT_EQ(about(report.issues, "materials.json"),
            (std::vector<MapIssue>{
                error("materials.json a.texture",
                      "\u201cmissing.png\u201d isn't in textures/ (or Tavik's own, base:<name>.png)"),
                error("materials.json b.texture",
                      "\u201csky.png\u201d is 64\u00d732 px: only a sky picture may be wider than it's tall"),
                warning("materials.json windows.project",
                        "windows faces aren't drawn in a projected texture (only plain, drape and sway faces "
                        "are): they keep their colours")}));
}

TEST(MapBookCheck, ProjectedLooks) {
  auto report = checked({{"textures/bark.png", png(32, 32)}, {"materials.json", toBytes(R"({"materials": {
                            "kit": {"texture": "bark.png", "project": "box", "own": true},
                            "leaves": {"texture": "bark.png", "project": "world"},
                            "stone": {"texture": "bark.png", "project": "world", "normal": "gone.png"},
                            "tree/sway": {"texture": "bark.png", "project": "box"}}})")}});
  EXPECT_EQ(
      about(report.issues, "materials.json"),
      (std::vector<MapIssue>{
          warning("materials.json kit.own",
                  "a tint takes each copy's colour: the picture's own colours it only where the game sets "
                  "none"),
          warning("materials.json leaves.project",
                  "leaves faces aren't drawn in a projected texture (only plain, drape and sway faces "
                  "are): they keep their colours"),
          error("materials.json stone.normal",
                "\u201cgone.png\u201d isn't in textures/ (or Tavik's own, base:<name>.png)"),
          warning("materials.json tree/sway.project",
                  "sway faces carry the wind's weights in their vt: lay their picture with \"project\": "
                  "\"world\" (box isn't drawn on them)")}));
}

TEST(MapBookCheck, SkinAttachments) {
  std::string heavy = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  for (int i = 0; i < 2501; ++i) heavy += "f 1 2 3\n";
  auto report = checked({{"models/helm.obj", toBytes(heavy)},
                         {"models/helm.far.obj", wall},
                         {"theme.json", toBytes(R"({"youWear":"blue"})")},
                         {"skins/red.json", toBytes(R"({"name":"Red","color":"#ff0000",
                            "attach":{"shin-left":"ghost","helmet":"helm"},"hides":"rider"})")}});
  const std::string shows =
      " where the armour doesn't cover it: body, thigh-left, thigh-right, shin-left, shin-right";
  EXPECT_EQ(
      about(report.issues, "skins/red.json"),
      (std::vector<MapIssue>{
          error("skins/red.json attach.shin-left", "\u201cghost\u201d isn't in models/"),
          error("skins/red.json attach", "its models are 2,501 triangles together; at most 2,500 a rider"),
          warning("skins/red.json hides", "Tavik's rider still shows close to" + shows),
          warning("skins/red.json hides", "Tavik's rider still shows from 15 m (the far versions)" + shows),
          warning("skins/red.json hides",
                  "Tavik's rider still shows beyond 60 m (the distant versions)" + shows)}));
  EXPECT_EQ(about(report.issues, "youWear"),
            std::vector<MapIssue>{error(
                "theme.json youWear", "\u201cblue\u201d isn't one of the map's skins (skins/<name>.json)")});
}

TEST(MapBookCheck, JerseyPicturesAre512Wide) {
  auto report = checked({{"textures/narrow.png", png(256, 256)},
                         {"textures/wide.png", png(512, 512)},
                         {"skins/red.json", toBytes(R"({"name":"Red","color":"#ff0000",
                            "jerseyTexture":"wide.png","jerseyTint":"narrow.png"})")}});
  EXPECT_EQ(about(report.issues, "skins/red.json"),
            std::vector<MapIssue>{
                warning("skins/red.json jerseyTint", "narrow.png is 256 px; jersey textures are 512 px")});
}

TEST(MapBookCheck, ASkyPictureLaidAlsoOnTheGround) {
  const std::string sky = R"({"sky":{"texture":"sky.png"})";
  auto report = checked({{"textures/sky.png", png(64, 32)}, {"theme.json", toBytes(sky + "}")}});
  EXPECT_TRUE(about(report.issues, "textures/sky.png").empty());
  EXPECT_EQ(report.textures.at("sky.png"), 64);

  report = checked({{"textures/sky.png", png(64, 32)},
                    {"theme.json", toBytes(sky + R"(,"ground":{"texture":"sky.png"}})")}});
  EXPECT_EQ(
      about(report.issues, "textures/sky.png"),
      std::vector<MapIssue>{error("textures/sky.png",
                                  "is 64\u00D732 px: it's a sky picture, so it can't be the ground's or "
                                  "the road's too (those are square)")});
  EXPECT_FALSE(report.textures.contains("sky.png"));
}

TEST(MapBookCheck, DesignsCarryTheSkinsInIdOrderAndTheCast) {
  auto report = checked({});
  std::erase_if(report.issues, [](const MapIssue& i) { return i.severity == MapIssue::Severity::error; });
  MapSkin zebra, alpha;
  zebra.name = "Zebra";
  alpha.name = "Alpha";
  report.skins = {{"zebra", zebra}, {"alpha", alpha}};
  report.cast.resize(2);
  auto designs = report.wadDesigns();
  ASSERT_FALSE(designs.empty());
  ASSERT_EQ(designs[0].skins.size(), 2u);
  EXPECT_EQ(designs[0].skins[0].name, "Alpha");
  EXPECT_EQ(designs[0].skins[1].name, "Zebra");
  EXPECT_EQ(designs[0].cast.size(), 2u);
}

}  // namespace
}  // namespace tavik
