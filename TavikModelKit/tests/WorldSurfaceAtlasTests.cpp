#include <cstdio>

#include <gtest/gtest.h>

#include "TavikModelKit/Textures/WorldSurfaces.h"

namespace tavik {
namespace {

using WorldLook = ModelMaterials::WorldLook;

ModelMaterials::Material projected(const std::string& texture, std::optional<std::string> normal = {},
                                   float bump = 1) {
  ModelMaterials::Material m;
  m.texture = texture;
  ModelMaterials::Projection p;
  p.space = ModelMaterials::Projection::Space::world;
  p.normal = std::move(normal);
  p.bump = bump;
  m.project = p;
  return m;
}

ModelMaterials table(int looks) {
  ModelMaterials t;
  for (int i = 0; i < looks; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "m%02d", i);
    t.materials[name] = projected("t" + std::to_string(i) + ".png");
  }
  return t;
}

std::shared_ptr<const Image> picture(std::uint8_t r, std::uint8_t g, std::uint8_t b, int size = 16) {
  Image i{size, size, {}};
  for (int k = 0; k < size * size; ++k) i.rgba.insert(i.rgba.end(), {r, g, b, 255});
  return std::make_shared<Image>(std::move(i));
}

WorldSurfaces::Source source(int place, const std::string& texture, std::shared_ptr<const Image> pic,
                             std::optional<std::string> normal = {}, float bump = 0,
                             std::shared_ptr<const Image> normalPic = nullptr) {
  return {place, WorldLook(texture, std::move(normal), {2, 4}, 0.8f, bump), std::move(pic),
          std::move(normalPic)};
}

TEST(WorldSurfaceAtlasTest, SlotsFromAlpha) {
  struct Case {
    float alpha;
    std::optional<int> slot;
  };
  for (auto c :
       {Case{0.25f, 0}, Case{0.4999f, 31}, Case{0.5f, {}}, Case{0.2f, {}}, Case{0.25f + 5.5f / 128, 5}}) {
    SCOPED_TRACE(c.alpha);
    EXPECT_EQ(WorldSurfaces::place(c.alpha), c.slot);
  }
}

TEST(WorldSurfaceAtlasTest, SlotsOfMaterials) {
  ModelMaterials t = table(20);
  EXPECT_EQ(WorldSurfaces::looks(t).size(), 16u);
  EXPECT_EQ(WorldSurfaces::place(projected("t2.png"), t, "base"), 2);
  EXPECT_EQ(WorldSurfaces::place(projected("t2.png"), t, "town"), 18);
  EXPECT_FALSE(WorldSurfaces::place(projected("t17.png"), t, "base"));  // beyond the first 16
  auto boxed = projected("t2.png");
  boxed.project->space = ModelMaterials::Projection::Space::box;
  EXPECT_FALSE(WorldSurfaces::place(boxed, t, "base"));
  // Without a normal map the look's bump is 0 whatever the projection carries.
  EXPECT_EQ(WorldSurfaces::place(projected("t3.png", std::nullopt, 2.5f), t, "base"), 3);
}

TEST(WorldSurfaceAtlasTest, CellsRowsAndParameters) {
  std::vector<WorldSurfaces::Source> five;
  for (int i = 0; i < 5; ++i) five.push_back(source(i, "t" + std::to_string(i), picture(200, 100, 50)));
  for (bool normals : {false, true}) {
    auto a = WorldSurfaces::atlas(five, normals);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->rows, 2);
    EXPECT_EQ(a->width, 1024);
    EXPECT_EQ(a->height, normals ? 1024 : 512);
    EXPECT_EQ(a->filled, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a->params[i], glm::vec4(0.5f, 0.25f, 0.8f, 4.0f * i));
    EXPECT_EQ(a->params[5], glm::vec4(0));
    // Unwritten cells keep neutral grey; the normal half a flat normal.
    const std::uint8_t* unused = a->bytes.data() + (std::size_t(300) * 1024 + 600) * 4;
    EXPECT_EQ(std::vector<std::uint8_t>(unused, unused + 4), (std::vector<std::uint8_t>{64, 64, 64, 255}));
    if (normals) {
      const std::uint8_t* n = a->bytes.data() + (std::size_t(600) * 1024 + 10) * 4;
      EXPECT_EQ(std::vector<std::uint8_t>(n, n + 4), (std::vector<std::uint8_t>{128, 128, 255, 255}));
    }
  }
  // Same texture and normal share a cell but keep their own entries.
  auto shared = WorldSurfaces::atlas(
      {source(3, "stone", picture(1, 2, 3)), source(7, "stone", picture(9, 9, 9))}, false);
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->rows, 1);
  EXPECT_EQ(shared->params[3].w, 0);
  EXPECT_EQ(shared->params[7].w, 0);
  EXPECT_EQ(shared->filled, 2);
}

TEST(WorldSurfaceAtlasTest, SkippedSourcesAndBumpStrength) {
  EXPECT_FALSE(WorldSurfaces::atlas({source(32, "a", picture(1, 1, 1)), source(0, "b", nullptr)}, true));
  auto a = WorldSurfaces::atlas({source(32, "a", picture(1, 1, 1)), source(1, "c", picture(5, 5, 5))}, true);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->filled, 1);
  auto bumpy = source(2, "d", picture(5, 5, 5), "d-n", 5, picture(128, 128, 255));
  EXPECT_EQ(WorldSurfaces::atlas({bumpy}, true)->params[2].w, 3);
  EXPECT_EQ(WorldSurfaces::atlas({bumpy}, false)->params[2].w, 0);
}

TEST(WorldSurfaceAtlasTest, TilesAreDividedByTheirMeanWithWrappedBorders) {
  auto flat = WorldSurfaces::detailTile(*picture(200, 30, 90, 7));
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->width, 240);
  for (std::size_t i = 0; i < flat->rgba.size(); i += 4)
    ASSERT_EQ(std::vector<std::uint8_t>(flat->rgba.begin() + i, flat->rgba.begin() + i + 3),
              (std::vector<std::uint8_t>{64, 64, 64}));
  EXPECT_FALSE(WorldSurfaces::detailTile(Image{4, 4, {}}));  // unreadable

  // A left/right split picture: the border repeats the opposite edge of the tile.
  Image split{240, 240, {}};
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 240; ++x)
      split.rgba.insert(split.rgba.end(), {std::uint8_t(x < 120 ? 50 : 250), 100, 100, 255});
  auto a = WorldSurfaces::atlas({source(0, "split", std::make_shared<Image>(split))}, false);
  ASSERT_TRUE(a);
  auto tile = WorldSurfaces::detailTile(split);
  auto at = [&](int x, int y) { return a->bytes[(std::size_t(y) * 1024 + x) * 4]; };
  EXPECT_EQ(at(0, 100), tile->pixel(232, 92)[0]);
  EXPECT_EQ(at(8, 100), tile->pixel(0, 92)[0]);
  EXPECT_EQ(at(255, 100), tile->pixel(7, 92)[0]);
  EXPECT_LT(at(8, 100), at(0, 100));  // dark left edge inside, bright right edge in the border
}

}  // namespace
}  // namespace tavik
