#include <gtest/gtest.h>

#include "TavikCore/Books/LandmarkBook.h"
#include "TavikCore/tests/Books/BookTestSupport.h"

namespace tavik {
namespace {

using Names = LandmarkBook::Names;

LandmarkBook::Checked check(const std::string& json, const Names& models = {}, const Names& textures = {},
                            const Names& routes = {}, const std::optional<Names>& signStyles = Names{}) {
  return LandmarkBook::check(asBytes(json), models, textures, routes, signStyles);
}

MapIssue notInModels(const std::string& path, const std::string& name) {
  return MapIssue::error("landmarks.json " + path,
                         "\u201c" + name + "\u201d isn't in models/ (or a library's, \"library:name\")");
}
MapIssue notARoute(const std::string& path, const std::string& id) {
  return MapIssue::error("landmarks.json " + path, "\u201c" + id + "\u201d isn't one of the map's routes");
}

TEST(LandmarkBookCheck, ABookThatDoesNotReadIsOneError) {
  auto bad = check(R"({"landmarks": {"tower": {"model": "t", "turn": {"sails": {"period": 0.1}}}}})");
  EXPECT_FALSE(bad.book);
  EXPECT_EQ(bad.issues, std::vector<MapIssue>{MapIssue::error(
                            "landmarks.json landmarks.tower.turn.sails.period",
                            "period is seconds a turn, 0.5\u201386,400 (or a list of them)")});
  auto big = check(paddedTo(R"({"landmarks": {}})", 1'048'577));
  EXPECT_EQ(big.issues,
            std::vector<MapIssue>{MapIssue::error("landmarks.json", "landmarks.json is over 1 MB")});
}

TEST(LandmarkBookCheck, FindsEveryNameTheBookPointsAtOutsideIt) {
  const auto fine =
      check(R"({"landmarks": {"mill": {"model": "base:mill", "place": "faceAway", "from": "tower"},
                                            "tower": {"model": "tower"}},
                              "avenue": {"from": "mill", "to": "tower"}})",
            {"tower"});
  ASSERT_TRUE(fine.book);
  EXPECT_TRUE(fine.issues.empty());
  // A library's model is never looked up, even when the map has no models.
  EXPECT_TRUE(
      check(R"({"landmarks": {"tower": {"model": "lib:tower"}}, "boats": ["lib:barge"]})").issues.empty());

  const auto all = check(R"({
    "landmarks": {
      "b": {"model": "b-model"},
      "a": {"model": "a-model", "table": "a-table", "fitted": {"west": ["w1", "lib:w2", "w3"], "east": ["e1"]},
            "place": "faceAway", "from": "nowhere",
            "signs": [{"at": [0, 0, 0], "size": [1, 1], "style": "red", "text": "A", "routes": ["loop", "gone"]}],
            "board": {"textures": ["have.png", "lack.png"], "program": ["go"], "centre": [0, 0, 0]}}},
    "boats": ["barge", "ferry"],
    "avenue": {"from": "a", "to": "c"},
    "placed": [{"model": "lamp", "far": "lamp-far", "routes": ["loop", "spur"], "at": [0, 0], "y": 0}],
    "sites": [{"kind": "a", "at": [0, 0], "routes": ["spur", "loop"]}]})",
                         {"w3", "ferry"}, {"have.png"}, {"loop", "west"}, Names{"blue"});
  ASSERT_TRUE(all.book);
  EXPECT_EQ(
      all.issues,
      (std::vector<MapIssue>{
          notInModels("landmarks.a.model", "a-model"),
          notInModels("landmarks.a.table", "a-table"),
          notARoute("landmarks.a.fitted", "east"),
          notInModels("landmarks.a.fitted.east", "e1"),
          notInModels("landmarks.a.fitted.west", "w1"),
          MapIssue::error("landmarks.json landmarks.a.from",
                          "\u201cnowhere\u201d isn't one of the book's landmarks"),
          notARoute("landmarks.a.signs[0].routes", "gone"),
          MapIssue::error("landmarks.json landmarks.a.signs[0].style",
                          "\u201cred\u201d isn't one of signs.json's styles"),
          MapIssue::error("landmarks.json landmarks.a.board.textures",
                          "\u201clack.png\u201d isn't in textures/"),
          notInModels("landmarks.b.model", "b-model"),
          notInModels("boats[0]", "barge"),
          MapIssue::warning("landmarks.json avenue.to",
                            "\u201cc\u201d isn't one of the book's landmarks, so the avenue is never ridden"),
          notInModels("placed[0].model", "lamp"),
          notInModels("placed[0].far", "lamp-far"),
          notARoute("placed[0].routes", "spur"),
          notARoute("sites[0].routes", "spur"),
      }));
}

TEST(LandmarkBookCheck, SignsNeedTheMapsSignKit) {
  const std::string json = R"({"landmarks": {"quay": {"model": "lib:quay", "signs": [
      {"at": [0, 0, 0], "size": [1, 1], "style": "red", "text": "A"},
      {"at": [0, 0, 0], "size": [1, 1], "style": "blue", "text": "B"}]}}})";
  const std::string missing = "a sign needs the map's sign kit, signs.json, which isn't there";
  EXPECT_EQ(check(json, {}, {}, {}, std::nullopt).issues,
            (std::vector<MapIssue>{MapIssue::error("landmarks.json landmarks.quay.signs[0]", missing),
                                   MapIssue::error("landmarks.json landmarks.quay.signs[1]", missing)}));
  EXPECT_TRUE(check(json, {}, {}, {}, Names{"red", "blue"}).issues.empty());
  // The avenue's faults are warnings: the book is still returned.
  const auto avenue = check(R"({"landmarks": {}, "avenue": {"from": "x", "to": "y"}})");
  ASSERT_TRUE(avenue.book);
  ASSERT_EQ(avenue.issues.size(), 2u);
  EXPECT_EQ(avenue.issues[0].severity, MapIssue::Severity::warning);
  EXPECT_EQ(avenue.issues[0].path, "landmarks.json avenue.from");
}

}  // namespace
}  // namespace tavik
