#include "TavikCore/Models/PropScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikCore/Models/ModelMaterials.h"

namespace tavik {
namespace {

MapDecodeError refusal(const std::string& json) {
  try {
    PropScene::read(asBytes(json));
  } catch (const MapDecodeError& e) {
    return e;
  }
  return MapDecodeError("(read)", "");
}

std::string scene(const std::string& pieces) {
  return "{\"pieces\": [" + pieces + "]}";
}

std::string pieces(int n) {
  std::string list;
  for (int i = 0; i < n; ++i) list += std::string(i ? "," : "") + R"({"model": "t", "at": [0, 0]})";
  return list;
}

TEST(PropScene, ReadsPiecesWithTheirDefaults) {
  PropScene s = PropScene::read(asBytes(scene(R"({"model": "table", "at": [1, 2]},
      {"model": "base:chair", "at": [2000, -2000], "yaw": -3600, "scale": 0.01, "lift": -500, "flat": true,
       "tint": {"paint": "#FF8800", "paint-door": "#ff8800"}})")));
  ASSERT_EQ(s.pieces.size(), 2u);
  EXPECT_EQ(s.pieces[0], (PropScene::Piece{"table", {1, 2}, 0, 1, 0, false, {}}));
  const auto& chair = s.pieces[1];
  EXPECT_EQ(chair.at, (Point2{2000, -2000}));
  EXPECT_EQ(chair.yaw, -3600);
  EXPECT_EQ(chair.scale, 0.01);
  EXPECT_EQ(chair.lift, -500);
  EXPECT_TRUE(chair.flat);
  EXPECT_EQ(chair.tint.at("paint"), *ModelMaterials::colour("#ff8800"));
  EXPECT_EQ(chair.tint.at("paint-door"), chair.tint.at("paint"));
  EXPECT_EQ(PropScene::read(asBytes(scene(pieces(2000)))).pieces.size(), 2000u);
}

TEST(PropScene, TellsWhereAndWhyASceneIsRefused) {
  struct Case {
    std::string json;
    std::string path;
    std::string message;
  };
  const std::string count = "a scene has 1\u20132000 pieces";
  const std::string tintMaterial =
      "only tint materials (kit, accent, skin, hair, clothes, paint, and those with a -word)";
  for (const Case& c : std::vector<Case>{
           {"{}", "pieces", "is missing (it's required)"},
           {"{\"pieces\": null}", "pieces", "is missing (it's required)"},
           {"{\"pieces\": []}", "pieces", count},
           {scene(pieces(2001)), "pieces", count},
           {"{\"pieces\": [], \"name\": \"x\"}", "name", "isn't a field of a scene (pieces)"},
           {"{\"pieces\": {}}", "pieces", "expected a list [ \u2026 ], found an object { \u2026 }"},
           {"[1]", "", "expected an object { \u2026 }, found a list [ \u2026 ]"},
           {scene("3"), "pieces[0]", "expected an object { \u2026 }, found a number"},
           {scene(R"({"at": [0, 0]})"), "pieces[0].model", "is missing (it's required)"},
           {scene(R"({"model": "Table", "at": [0, 0]})"), "pieces[0].model",
            "a model is its name in models/ or \"base:<name>\""},
           {scene(R"({"model": "t"})"), "pieces[0].at", "is missing (it's required)"},
           {scene(R"({"model": "t", "at": [2000.5, 0]})"), "pieces[0].at",
            "a piece is within 2,000 m of the scene's middle"},
           {scene(R"({"model": "t", "at": [0, 1, 2]})"), "pieces[0].at",
            "expected a point [x, y], found a list of 3"},
           {scene(R"({"model": "t", "at": [0, "1"]})"), "pieces[0].at[1]",
            "expected a number, found a string"},
           {scene(R"({"model": "t", "at": [0, 0], "yaw": 3601})"), "pieces[0].yaw",
            "yaw is degrees, -3600\u20133600"},
           {scene(R"({"model": "t", "at": [0, 0], "scale": 0})"), "pieces[0].scale",
            "scale is 0.01\u2013100"},
           {scene(R"({"model": "t", "at": [0, 0], "lift": 500.5})"), "pieces[0].lift",
            "lift is within 500 m"},
           {scene(R"({"model": "t", "at": [0, 0], "yaw": "n"})"), "pieces[0].yaw",
            "expected a number, found a string"},
           {scene(R"({"model": "t", "at": [0, 0], "flat": 1})"), "pieces[0].flat",
            "expected true or false, found a number"},
           {scene(R"({"model": "t", "at": [0, 0], "tint": {"wood": "#ffffff"}})"), "pieces[0].tint.wood",
            tintMaterial},
           {scene(R"({"model": "t", "at": [0, 0], "tint": {"paint-": "#ffffff"}})"), "pieces[0].tint.paint-",
            tintMaterial},
           {scene(R"({"model": "t", "at": [0, 0], "tint": {"paint": "red"}})"), "pieces[0].tint.paint",
            "a colour is \"#rrggbb\""},
           {scene(R"({"model": "t", "at": [0, 0], "tint": ["paint"]})"), "pieces[0].tint",
            "tint is { \"paint\": \"#rrggbb\" }"},
           {scene(R"({"model": "t", "at": [0, 0]}, {"model": "t", "at": [0, 0], "colour": 1})"),
            "pieces[1].colour", "isn't a field of a piece (model, at, yaw, scale, lift, flat, tint)"},
       }) {
    auto e = refusal(c.json);
    EXPECT_EQ(e.path, c.path) << c.json.substr(0, 120);
    EXPECT_EQ(e.message, c.message) << c.json.substr(0, 120);
  }
  // A known key's fault comes before an unknown key of the same piece.
  EXPECT_EQ(refusal(scene(R"({"model": "t", "at": [0, 0], "colour": 1, "lift": 900})")).path,
            "pieces[0].lift");
}

TEST(PropScene, TheSizeLimitIsInclusive) {
  std::string base = scene(R"({"model": "t", "at": [0, 0]})");
  std::string exact = base + std::string(PropScene::limits.bytes - base.size(), ' ');
  EXPECT_EQ(PropScene::read(asBytes(exact)).pieces.size(), 1u);
  auto e = refusal(exact + " ");
  EXPECT_EQ(e.path, "");
  EXPECT_EQ(e.message, "a scene is at most 1048576 bytes");
  EXPECT_EQ(refusal("{\"pieces\": [").message.rfind("line 1, column ", 0), 0u);
}

TEST(PropScene, CheckReportsEachMissingModelOnce) {
  std::string json = scene(R"({"model": "table", "at": [0, 0]}, {"model": "bench", "at": [0, 0]},
      {"model": "bench", "at": [1, 0]}, {"model": "base:table", "at": [0, 0]}, {"model": "bench", "at": [2, 0]},
      {"model": "kit:lamp", "at": [0, 0]}, {"model": "bench", "at": [3, 0]}, {"model": "bench", "at": [4, 0]})");
  auto checked = PropScene::check(asBytes(json), "roadhouse", {"table"});
  ASSERT_TRUE(checked.scene);
  EXPECT_EQ(checked.scene->pieces.size(), 8u);
  const std::string missing = " isn't in models/ (or a base model, \"base:<name>\")";
  EXPECT_EQ(checked.issues,
            (std::vector<MapIssue>{
                MapIssue::error("scenes/roadhouse.json pieces[1].model", "\u201cbench\u201d" + missing),
                MapIssue::error("scenes/roadhouse.json pieces[5].model", "\u201ckit:lamp\u201d" + missing)}));

  auto bad =
      PropScene::check(asBytes(scene(R"({"model": "t", "at": [0, 0], "yaw": 9999})")), "roadhouse", {});
  EXPECT_FALSE(bad.scene);
  EXPECT_EQ(bad.issues, (std::vector<MapIssue>{MapIssue::error("scenes/roadhouse.json pieces[0].yaw",
                                                               "yaw is degrees, -3600\u20133600")}));
  auto whole = PropScene::check(asBytes("nope"), "hut", {});
  ASSERT_EQ(whole.issues.size(), 1u);
  EXPECT_EQ(whole.issues[0].path, "scenes/hut.json");
}

}  // namespace
}  // namespace tavik
