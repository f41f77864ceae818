#include <gtest/gtest.h>

#include "TavikCore/Model/HeightGrid.h"
#include "TavikCore/tests/MapCheckSupport.h"

namespace tavik {
namespace {

const Bytes triangle = toBytes("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");

MapWad folderWith(std::initializer_list<std::pair<const std::string, Bytes>> files) {
  auto map = checkedMap();
  map.format = MapWad::format;
  MapWad wad;
  wad.files = files;
  wad.files["map.json"] = map.canonicalData();
  return wad;
}

MapReport checked(const MapWad& wad) {
  return MapValidation::check(wad, MapLimits::standard, MapWadLimits::standard, {});
}

TEST(MapAssetCheck, ModelFamiliesAndLevels) {
  auto report = checked(folderWith({{"models/oak.obj", triangle},
                                    {"models/oak--loop.obj", triangle},
                                    {"models/oak.far.obj", triangle},
                                    {"models/pine.distant.obj", triangle},
                                    {"models/pine.hi.obj", triangle},
                                    {"props.json", toBytes("{}")}}));
  EXPECT_EQ(report.modelFamilies, 2);
  EXPECT_EQ(report.models, (std::vector<std::string>{"oak", "oak--loop"}));
  EXPECT_EQ(report.triangles, (std::map<std::string, std::int64_t>{{"oak", 1}, {"oak--loop", 1}}));
  EXPECT_EQ(report.farTriangles, (std::map<std::string, std::int64_t>{{"oak", 1}}));
  EXPECT_EQ(report.lighterTriangles, (std::map<std::string, std::int64_t>{{"pine.distant", 1}}));
  EXPECT_EQ(report.hiTriangles, (std::map<std::string, std::int64_t>{{"pine", 1}}));
  EXPECT_EQ(
      about(report.issues, "models/pine"),
      (std::vector<MapIssue>{
          error("models/pine.distant.obj", "is a lighter version of models/pine.obj, which isn't there"),
          error("models/pine.hi.obj",
                "is the most detailed version of models/pine.obj, which isn't there")}));
}

TEST(MapAssetCheck, FarVersionsHaveTheSmallerTriangleLimit) {
  std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  for (int i = 0; i < 6000; ++i) text += "f 1 2 3\n";
  auto report =
      checked(folderWith({{"models/big.obj", toBytes(text)}, {"models/big.far.obj", toBytes(text)}}));
  EXPECT_EQ(report.triangles.at("big"), 6000);
  EXPECT_FALSE(report.farTriangles.contains("big"));
  auto far = about(report.issues, "models/big.far.obj");
  ASSERT_EQ(far.size(), 1u);
  EXPECT_EQ(far[0].severity, MapIssue::Severity::error);
  EXPECT_EQ(about(report.issues, "models"),
            (std::vector<MapIssue>{far[0], warning("models",
                                                   "nothing places these models: props.json puts them "
                                                   "on the map")}));
}

TEST(MapAssetCheck, Preview) {
  struct Case {
    Bytes bytes;
    std::optional<std::int64_t> preview;
    std::vector<MapIssue> issues;
  };
  const std::vector<Case> cases = {
      {png(512, 512), 512, {}},
      {png(256, 256), 256, {warning("preview.png", "is 256 px; 512 px is best")}},
      {png(512, 256), std::nullopt, {error("preview.png", "is 512\u00D7256 px: make it square, 512 px")}},
      {png(2048, 2048), std::nullopt, {error("preview.png", "is 2048\u00D72048 px: make it square, 512 px")}},
      {toBytes("GIF89a"), std::nullopt, {error("preview.png", "isn't a PNG")}},
  };
  for (const auto& c : cases) {
    auto report = checked(folderWith({{"preview.png", c.bytes}}));
    EXPECT_EQ(report.preview, c.preview);
    EXPECT_EQ(about(report.issues, "preview.png"), c.issues);
  }
}

TEST(MapAssetCheck, TexturesFillTheDecodedBudget) {
  auto side1024 = png(1024, 1024);
  auto wad = folderWith({});
  for (int i = 0; i < 16; ++i) wad.files["textures/t" + std::to_string(i) + ".png"] = side1024;
  wad.files["textures/bad.png"] = toBytes("no");
  wad.files["textures/odd.png"] = png(100, 100);
  auto report = checked(wad);
  EXPECT_EQ(report.textures.size(), 16u);
  EXPECT_EQ(report.textures.at("t0.png"), 1024);
  EXPECT_EQ(about(report.issues, "textures/bad.png"),
            std::vector<MapIssue>{error("textures/bad.png", "isn't a PNG")});
  EXPECT_EQ(about(report.issues, "textures/odd.png").size(), 1u);
  EXPECT_TRUE(about(report.issues, "textures").size() == 2u) << "exactly at the budget: no issue";

  wad.files["billboards/b.png"] = png(16, 16);
  report = checked(wad);
  EXPECT_EQ(about(report.issues, "textures").back(),
            error("textures", "they take 64 MB decoded (with the billboards' pictures); at most 64 MB"));
}

}  // namespace
}  // namespace tavik
