#include "Tavik_Zaza/Library/Thumbnails.h"

#include <gtest/gtest.h>

#include "../Project/ProjectTestSupport.h"

namespace tavik {
namespace {

std::string mapWith(const std::string& regions, const std::string& points = "[[0,0],[100,0],[100,100]]") {
  return R"({"format":2,"id":"m","name":"M","version":1,"author":{"name":"Ann"},)"
         R"("world":{"box":{"origin":[0,0],"size":10000},"regions":[)" +
         regions + R"(]},"routes":[{"id":"main","name":"Main","points":)" + points +
         R"(,"legs":[{"length":4200,"grade":0}]}]})";
}

std::string region(const std::string& biome, double radius) {
  return R"({"name":"R","biome":")" + biome + R"(","centre":[10,10],"radius":)" + std::to_string(radius) +
         "}";
}

using ThumbnailFiles = ProjectTest;

TEST_F(ThumbnailFiles, AFolderGivesItsPicturesInOrderAndAPackedMapIsReadWhole) {
  writeText(folder / "chart.jpg", "jpg");
  writeText(folder / "preview.png", "png");
  writeText(folder / "map.json", mapWith(""));
  writeText(folder / "other.png", "x");
  auto sources = Thumbnails::gather(folder);
  ASSERT_EQ(sources.pictures.size(), 2u);
  EXPECT_EQ(sources.pictures[0].first, "preview.png");
  EXPECT_EQ(sources.pictures[1].first, "chart.jpg");
  EXPECT_TRUE(sources.map);

  auto packed = root / "m.tavikwad";
  MapWad{{{"map.json", toBytes(mapWith(""))}, {"chart.png", toBytes("c")}}}.write(packed);
  sources = Thumbnails::gather(packed);
  ASSERT_EQ(sources.pictures.size(), 1u);
  EXPECT_EQ(sources.pictures[0].first, "chart.png");
  EXPECT_TRUE(sources.map);

  sources = Thumbnails::gather(root / "moved-away.tavikwad");
  EXPECT_TRUE(sources.pictures.empty());
  EXPECT_FALSE(sources.map);
}

TEST(Thumbnails, TheColourIsTheKindWithTheMostArea) {
  struct Case {
    std::string regions;
    std::uint32_t colour;
  };
  for (const auto& c : std::vector<Case>{
           {region("forest", 3000) + "," + region("desert", 2000) + "," + region("desert", 2000), 0x3E7D3A},
           {region("desert", 2000) + "," + region("desert", 2500), 0xD9A55B},
           {"", 0x7BAF4F},
           {region("Forest", 3000), 0x7BAF4F},
           {region("mars", 10), 0xC0562E}}) {
    auto route = Thumbnails::route(asBytes(mapWith(c.regions)));
    ASSERT_TRUE(route) << c.regions;
    EXPECT_EQ(route->colour, c.colour) << c.regions;
    EXPECT_EQ(route->points.size(), 3u);
  }
  EXPECT_FALSE(Thumbnails::route(asBytes(std::string("{not json"))));
  EXPECT_FALSE(Thumbnails::route(asBytes(std::string(R"({"format":2,"name":"M","routes":[]})"))));
}

TEST(Thumbnails, TheColourTable) {
  for (const auto& [kind, colour] : std::vector<std::pair<std::string, std::uint32_t>>{{"coast", 0x3FA7C9},
                                                                                       {"alpine", 0x6F8F5E},
                                                                                       {"snow", 0xBFD3E6},
                                                                                       {"city", 0x8A8F99},
                                                                                       {"grid", 0x6A2BD0},
                                                                                       {"village", 0x7BAF4F},
                                                                                       {"", 0x7BAF4F}})
    EXPECT_EQ(Thumbnails::colour(kind), colour) << kind;
}

TEST(Thumbnails, ABuiltInMapLivesInTheBuiltInFolder) {
  Library::Entry builtIn{Library::Entry::Kind::builtIn, "Meadow", "meadow"};
  EXPECT_EQ(Thumbnails::location(builtIn, std::filesystem::path("/packs")),
            std::filesystem::path("/packs/meadow"));
  EXPECT_FALSE(Thumbnails::location(builtIn, std::nullopt));
  Library::Entry mine{Library::Entry::Kind::mine, "Hill", "/maps/hill"};
  EXPECT_EQ(Thumbnails::location(mine, std::nullopt), std::filesystem::path("/maps/hill"));
}

TEST(LibraryRouteShape, FitsTheRouteIntoTheRectangleKeepingItsProportions) {
  // 1000 by 10 units in 168 by 88 points: the smaller side sets the scale.
  LibraryRouteShape wide{{{0, 0}, {1000, 0}, {1000, 10}, {0, 10}}};
  auto path = wide.path(16, 16, 168, 88);
  ASSERT_EQ(path.curves.size(), 4u);
  double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
  for (const auto& [control, end] : path.curves) {
    left = std::min(left, control.x), right = std::max(right, control.x);
    top = std::min(top, control.y), bottom = std::max(bottom, control.y);
  }
  EXPECT_DOUBLE_EQ(right - left, 88);
  EXPECT_NEAR(bottom - top, 0.88, 1e-9);
  EXPECT_DOUBLE_EQ((left + right) / 2, 16 + 84);
  EXPECT_DOUBLE_EQ((top + bottom) / 2, 16 + 44);
  // The loop starts between the last and the first point and ends back there.
  EXPECT_NEAR(path.start.x, 56, 1e-9);
  EXPECT_NEAR(path.start.y, 60, 1e-9);
  EXPECT_EQ(path.curves.back().second, path.start);

  EXPECT_TRUE((LibraryRouteShape{{{0, 0}, {5, 5}}}.path(0, 0, 100, 100).curves.empty()));
  auto dot = LibraryRouteShape{{{7, 7}, {7, 7}, {7, 7}}}.path(0, 0, 100, 50);
  for (const auto& [control, end] : dot.curves) EXPECT_EQ(end, (Point2{50, 25}));
}

}  // namespace
}  // namespace tavik
