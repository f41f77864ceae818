#include "TavikCore/Books/RoadsideBoards.h"

#include <gtest/gtest.h>

#include "TavikCore/tests/Books/BookTestSupport.h"

namespace tavik {
namespace {

const std::string bench = R"({"model": "bench", "names": ["Col du Nord", "Lac Blanc"]})";

RoadsideBoards read(const std::string& json) {
  return RoadsideBoards::read(asBytes(json));
}

void expectBoardRefusals(const std::vector<Refusal>& cases) {
  expectRefusals([](ByteView data) { RoadsideBoards::read(data); }, cases);
}

TEST(RoadsideBoards, ReadsTheBoardsByBiome) {
  const auto b = read(R"({"viewpoints": {"coast": )" + bench +
                      R"(, "alpine": {"model": "base:sign", "names": ["A", "B"]}},
                          "picnics": {"snow": )" +
                      bench + "}}");
  const RoadsideBoards::Board coast{"bench", {"Col du Nord", "Lac Blanc"}};
  EXPECT_EQ(b.viewpoints, (std::map<Biome, RoadsideBoards::Board>{
                              {Biome::coast, coast}, {Biome::alpine, {"base:sign", {"A", "B"}}}}));
  EXPECT_EQ(b.picnics, (std::map<Biome, RoadsideBoards::Board>{{Biome::snow, coast}}));
  EXPECT_EQ(RoadsideBoards::biome("mars"), Biome::mars);
  EXPECT_EQ(RoadsideBoards::biome("Mars"), std::nullopt);
}

TEST(RoadsideBoards, EmptyOrNullKeysGiveNoBoards) {
  EXPECT_EQ(read("{}"), RoadsideBoards());
  EXPECT_EQ(read(R"({"viewpoints": null, "picnics": null})"), RoadsideBoards());
}

TEST(RoadsideBoards, ReadsUpToTheByteCap) {
  EXPECT_NO_THROW(read(paddedTo("{}", 65'536)));
  expectBoardRefusals({{paddedTo("{}", 65'537), "", "viewpoints.json is over 64 KB"}});
}

TEST(RoadsideBoards, RefusesFaultsAtTheirPaths) {
  const std::string twoNames = "two names: the board's right-hand arm, then its left";
  auto coast = [](const std::string& board) { return R"({"viewpoints": {"coast": )" + board + "}}"; };
  expectBoardRefusals({
      {R"({"viewpoints": []})", "viewpoints", "expected { \"coast\": { \u2026 } }, by country"},
      {R"({"picnics": {"Coast": 3}})", "picnics.Coast",
       "a country is one of coast, village, forest, desert, alpine, snow, city, grid, mars"},
      {coast("3"), "viewpoints.coast", "expected an object { \u2026 }, found a number"},
      {coast(R"({"names": ["A", "B"]})"), "viewpoints.coast.model", "is missing (it's required)"},
      {coast(R"({"model": 1, "names": ["A", "B"]})"), "viewpoints.coast.model",
       "expected a string, found a number"},
      {coast(R"({"model": "Bench", "names": ["A", "B"]})"), "viewpoints.coast.model",
       "a model is its name in models/ or \"library:name\""},
      {coast(R"({"model": "bench"})"), "viewpoints.coast.names", twoNames},
      {coast(R"({"model": "bench", "names": ["A"]})"), "viewpoints.coast.names", twoNames},
      {coast(R"({"model": "bench", "names": ["A", "B", "C"]})"), "viewpoints.coast.names", twoNames},
      {coast(R"({"model": "bench", "names": ["A", 2]})"), "viewpoints.coast.names[1]",
       "expected a string, found a number"},
      {coast(R"({"model": "bench", "names": ["", "B"]})"), "viewpoints.coast.names[0]", "can't be empty"},
      {coast(R"({"model": "bench", "names": ["A", "Lac #2"]})"), "viewpoints.coast.names[1]",
       "\u201C#\u201D isn't allowed: Latin letters, digits, spaces and -'\u2019.&,()/ only"},
      {coast(R"({"model": "bench", "names": ["A", "B", "C"], "size": 1})"), "viewpoints.coast.names",
       twoNames},
      {coast(R"({"model": "bench", "names": ["A", "B"], "size": 1})"), "viewpoints.coast.size",
       "isn't a field of a board (model, names)"},
      {R"({"viewpoints": {}, "boards": 1, "alpha": 2})", "alpha",
       "isn't a field of viewpoints.json (viewpoints, picnics)"},
  });
}

TEST(RoadsideBoardsCheck, LooksUpPlainModelsViewpointsFirstInNameOrder) {
  const std::string json = R"({
      "viewpoints": {"village": {"model": "gone", "names": ["A", "B"]}, "coast": {"model": "base:x", "names": ["A", "B"]},
                     "alpine": {"model": "lost", "names": ["A", "B"]}},
      "picnics": {"city": {"model": "lost", "names": ["A", "B"]}, "mars": {"model": "bench", "names": ["A", "B"]}}})";
  const auto checked = RoadsideBoards::check(asBytes(json), {"bench"});
  ASSERT_TRUE(checked.book);
  const std::string tail = " isn't in models/ (or a library's, \"library:name\")";
  EXPECT_EQ(checked.issues,
            (std::vector<MapIssue>{
                MapIssue::error("viewpoints.json viewpoints.alpine.model", "\u201Clost\u201D" + tail),
                MapIssue::error("viewpoints.json viewpoints.village.model", "\u201Cgone\u201D" + tail),
                MapIssue::error("viewpoints.json picnics.city.model", "\u201Clost\u201D" + tail)}));

  const auto bad = RoadsideBoards::check(asBytes(R"({"picnics": []})"), {});
  EXPECT_FALSE(bad.book);
  EXPECT_EQ(bad.issues, std::vector<MapIssue>{MapIssue::error(
                            "viewpoints.json picnics", "expected { \"coast\": { \u2026 } }, by country")});
  const auto broken = RoadsideBoards::check(asBytes("{"), {});
  ASSERT_EQ(broken.issues.size(), 1u);
  EXPECT_EQ(broken.issues[0].path, "viewpoints.json");
}

}  // namespace
}  // namespace tavik
