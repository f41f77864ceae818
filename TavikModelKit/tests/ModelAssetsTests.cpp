#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "TavikModelKit/Assets/ModelAssets.h"

namespace tavik {
namespace {

ModelLibrary::Piece tri(std::string material, ModelMaterials::Look look) {
  ModelLibrary::Piece p;
  p.material = std::move(material);
  p.look = look;
  p.mesh.vertex({0, 0, 0}, {1, 1, 1}, {0.5f, 0.5f}, 1);
  p.mesh.vertex({1, 0, 0}, {1, 1, 1}, {0.5f, 0.5f}, 1);
  p.mesh.vertex({0, 1, 0}, {1, 1, 1}, {0.5f, 0.5f}, 1);
  p.mesh.tri(0, 1, 2);
  return p;
}

// One piece into every bucket a model can fill.
ModelLibrary::Sink everything() {
  using Look = ModelMaterials::Look;
  ModelLibrary::Model m;
  m.name = "all";
  std::vector<ModelLibrary::Piece> pieces;
  for (Look look : {Look::plain, Look::windows, Look::water, Look::falls, Look::halo, Look::board,
                    Look::light, Look::screen, Look::lamplight, Look::leaves})
    pieces.push_back(tri("m", look));
  auto glowing = tri("g", Look::plain);
  glowing.glow = 1;
  pieces.push_back(glowing);
  auto projected = tri("p", Look::plain);
  projected.texture = "stone.png";
  projected.surface = "proj:stone.png||1|0";
  pieces.push_back(projected);
  auto lit = tri("l", Look::plain);
  lit.texture = "bark.png";
  pieces.push_back(lit);
  auto hot = lit;
  hot.glow = 2;
  pieces.push_back(hot);
  m.parts.push_back({std::nullopt, {}, pieces, {}});
  m.parts.push_back({"door", {}, {tri("d", Look::plain)}, {}});
  ModelLibrary::Sink sink;
  m.add(sink, glm::mat4(1), {}, std::nullopt, nullptr, {}, true);
  return sink;
}

TEST(ModelAssetsTest, ColumnsKeepTheirBuckets) {
  auto sink = everything();
  struct Case {
    ModelAssets::Column column;
    std::size_t main, glow, textured;
  };
  using C = ModelAssets::Column;
  // props 1, glow 1, animated 1, specials 5 (windows, water, falls, boards, screens), textured 3.
  for (auto c : {Case{C::asset, 1 + 5 + 2, 1 + 1, 0}, Case{C::vehicle, 1 + 5 + 1, 1 + 1, 1},
                 Case{C::herd, 1 + 5 + 2, 0, 0}, Case{C::flock, 1 + 1 + 3, 0, 0}}) {
    SCOPED_TRACE(int(c.column));
    MeshData main, glow;
    std::map<std::string, MeshData> textured;
    ModelAssets::flatten(sink, c.column, main, &glow, &textured);
    EXPECT_EQ(main.indices.size() / 3, c.main);
    EXPECT_EQ(glow.indices.size() / 3, c.glow);
    EXPECT_EQ(textured.size(), c.textured);
  }
  // Specials reach the flattened mesh UV-cleared; props keep theirs.
  MeshData main;
  ModelAssets::flatten(sink, C::asset, main);
  EXPECT_EQ(main.uvs[0], glm::vec2(0.5f, 0.5f));
  for (std::size_t v = 3; v < main.uvs.size(); ++v) EXPECT_EQ(main.uvs[v], glm::vec2(0, 0));
  std::map<std::string, MeshData> textured;
  MeshData props, glow;
  ModelAssets::flatten(sink, C::vehicle, props, &glow, &textured);
  EXPECT_EQ(textured.at("proj:stone.png||1|0").uvs[0], glm::vec2(0.5f, 0.5f));
}

TEST(ModelAssetsTest, PlacingAssetsAndVehicles) {
  ModelLibrary::useResources(TAVIK_CONTENT);
  ModelLibrary::release();
  MeshData mesh, glow;
  ModelAssets::place("lamp", true, mesh, glow, {5, 0, 0}, 0, 1, {});
  EXPECT_FALSE(mesh.isEmpty());  // no far level: the near one
  std::size_t before = mesh.vertexCount();
  ModelAssets::place("nothing-here", false, mesh, glow, {}, 0, 1, {});
  EXPECT_EQ(mesh.vertexCount(), before);

  MeshData cow, unused;
  ModelAssets::place("cow", false, cow, unused, {}, 0, 1, {{"paint", {0, 0, 1}}, {"shirt", {1, 0, 0}}});
  EXPECT_EQ(cow.colors[0], glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(ModelAssets::slots().at("shirt"), "clothes");
  EXPECT_EQ(ModelAssets::slots().size(), 11u);

  auto crate = VehicleModel::file("base:crate", ModelLibrary::Level::far);
  ASSERT_TRUE(crate);
  EXPECT_EQ(crate->props.indices.size(), 36u);
  EXPECT_FALSE(VehicleModel::file("crate-that-is-not", ModelLibrary::Level::near));
  glm::mat4 t = VehicleModel::transform({1, 2, 3}, glm::half_pi<float>());
  glm::vec3 x = glm::vec3(t * glm::vec4(1, 0, 0, 0));
  EXPECT_NEAR(x.z, -1, 1e-6);
  EXPECT_EQ(VehicleModel::transform({1, 2, 3}, 0)[3], glm::vec4(1, 2, 3, 1));
}

}  // namespace
}  // namespace tavik
