#include <gtest/gtest.h>

#include "TavikModelKit/Library/ModelLibrary.h"
#include "TavikModelKit/MeshData/BuildMat.h"
#include "TavikModelKit/Textures/ModelTextures.h"

namespace tavik {
namespace {

using Level = ModelLibrary::Level;
using Look = ModelMaterials::Look;
using Space = ModelMaterials::Projection::Space;

OBJModel::Mesh quadMesh(std::string material) {
  OBJModel::Mesh m;
  m.material = std::move(material);
  m.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  m.uvs = {{0, 0}, {1, 0.25f}, {1, 1}, {0, 1}};
  m.indices = {0, 1, 2, 0, 2, 3};
  return m;
}

ModelLibrary::Piece convertOne(OBJModel::Mesh mesh, const ModelMaterials& materials,
                               Level level = Level::near, const std::string& library = "base",
                               const std::string& model = "thing") {
  OBJModel obj;
  obj.parts.push_back({std::nullopt, {0, 0, 0}, {std::move(mesh)}, std::nullopt});
  return ModelLibrary::convert(obj, model, materials, level, library).parts[0].pieces[0];
}

ModelMaterials::Material coloured(Vec3f c) {
  ModelMaterials::Material m;
  m.color = c;
  return m;
}

ModelMaterials::Material textured(std::optional<ModelMaterials::Projection> p = {}) {
  ModelMaterials::Material m;
  m.texture = "bark.png";
  m.project = p;
  return m;
}

ModelMaterials::Projection projection(Space space) {
  ModelMaterials::Projection p;
  p.space = space;
  return p;
}

TEST(ModelConversionTest, DefaultsWithoutAnEntry) {
  auto p = convertOne(quadMesh(""), {});
  EXPECT_NEAR(p.colour.r, 0.21586f, 1e-5);
  EXPECT_EQ(p.colour.r, p.colour.b);
  EXPECT_EQ(p.look, Look::plain);
  EXPECT_FALSE(p.texture);
  EXPECT_EQ(p.glow, 0);
  EXPECT_FALSE(p.doubleSided);
  for (const auto& c : p.mesh.colors) EXPECT_EQ(c.a, 1);
  for (const auto& uv : p.mesh.uvs) EXPECT_EQ(uv, glm::vec2(0));
  EXPECT_TRUE(p.mesh.uvs2.empty());
}

TEST(ModelConversionTest, TintSlotsKeepVertexColours) {
  ModelMaterials t;
  t.materials["paint"] = coloured({1, 0, 0});
  auto mesh = quadMesh("paint");
  mesh.colors = {{0.5f, 0.5f, 0.5f}, {1, 1, 1}, {0, 1, 0}, {0, 0, 1}};
  auto p = convertOne(mesh, t);
  EXPECT_EQ(p.colour, glm::vec3(1, 0, 0));
  EXPECT_EQ(p.tint, "paint");
  EXPECT_EQ(p.mesh.colors[0], glm::vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(p.mesh.colors[2], glm::vec4(0, 1, 0, 1));
}

TEST(ModelConversionTest, ModelEntriesComeFirst) {
  ModelMaterials t;
  t.materials["bark"] = coloured({0, 1, 0});
  t.materials["oak/bark"] = coloured({0, 0, 1});
  EXPECT_EQ(convertOne(quadMesh("bark"), t, Level::near, "base", "oak").colour, glm::vec3(0, 0, 1));
  EXPECT_EQ(convertOne(quadMesh("bark"), t, Level::near, "base", "elm").colour, glm::vec3(0, 1, 0));
}

TEST(ModelConversionTest, ProjectionsByLookAndLevel) {
  ModelMaterials t;
  t.materials["sway"] = textured(projection(Space::box));
  auto mesh = quadMesh("sway");
  mesh.sway = {0.5f, 0.5f};
  auto sway = convertOne(mesh, t);
  EXPECT_FALSE(sway.texture);
  EXPECT_EQ(sway.mesh.uvs[0], glm::vec2(0, 1.49f));
  EXPECT_EQ(sway.mesh.uvs[3], glm::vec2(0, 1));

  t.materials["box"] = textured(projection(Space::box));
  auto boxedFar = convertOne(quadMesh("box"), t, Level::far);
  EXPECT_FALSE(boxedFar.texture);
  EXPECT_EQ(boxedFar.mesh.vertexCount(), 4u);
  for (const auto& uv : boxedFar.mesh.uvs) EXPECT_EQ(uv, glm::vec2(0));
  auto boxedNear = convertOne(quadMesh("box"), t, Level::near);
  EXPECT_EQ(boxedNear.texture, "bark.png");
  EXPECT_EQ(boxedNear.surface, ModelTextures::key("bark.png", projection(Space::box)));
  EXPECT_EQ(boxedNear.mesh.indices.size(), 6u);
  EXPECT_EQ(boxedNear.mesh.uvs.size(), boxedNear.mesh.vertexCount());
}

TEST(ModelConversionTest, WorldSlotsInTheAlpha) {
  ModelMaterials t;
  for (const char* n : {"a", "b", "c"}) {
    auto m = textured(projection(Space::world));
    m.texture = std::string(n) + ".png";
    t.materials[n] = m;
  }
  EXPECT_EQ(convertOne(quadMesh("c"), t, Level::near, "base").mesh.colors[0].a, 0.26953125f);
  EXPECT_EQ(convertOne(quadMesh("c"), t, Level::hi, "town").mesh.colors[0].a, 0.39453125f);
  auto far = convertOne(quadMesh("c"), t, Level::far, "base");
  EXPECT_EQ(far.mesh.colors[0].a, 1);
  EXPECT_FALSE(far.texture);  // a world look is painted from the atlas, never a texture
}

TEST(ModelConversionTest, FlippedTexturesAndScreens) {
  ModelMaterials t;
  t.materials["wood"] = textured();
  t.materials["screen"] = textured();
  auto wood = convertOne(quadMesh("wood"), t);
  EXPECT_EQ(wood.texture, "bark.png");
  EXPECT_EQ(wood.mesh.uvs[1], glm::vec2(1, 0.75f));
  auto screen = convertOne(quadMesh("screen"), t);
  EXPECT_FALSE(screen.texture);
  EXPECT_EQ(screen.mesh.uvs[1], glm::vec2(1, 0.75f));
}

TEST(ModelConversionTest, BuildingCodes) {
  ModelMaterials t;
  ModelMaterials::Material wall;
  wall.build = ModelMaterials::Build{"stone-slab", "slate", 0.4f};
  t.materials["house"] = wall;
  auto p = convertOne(quadMesh("house"), t);
  for (const auto& uv : p.mesh.uvs) {
    EXPECT_FLOAT_EQ(uv.x, 13.45f);
    EXPECT_EQ(uv.y, -27.5f);
  }
  t.materials["house"].build->seed = 0;
  EXPECT_EQ(convertOne(quadMesh("house"), t).mesh.uvs[0], glm::vec2(13.25f, -27.5f));
  t.materials["house"].build->roof = "thatch";
  EXPECT_EQ(convertOne(quadMesh("house"), t).mesh.uvs[0], glm::vec2(0, 0));
  EXPECT_EQ(BuildMats::named("plain-tile"), BuildMat::plainTile);
  EXPECT_FALSE(BuildMats::named("plainTile"));
}

TEST(ModelConversionTest, LookCodesAndHalos) {
  auto leaves = quadMesh("leaves");
  leaves.uvs[0] = {0.5f, 0.5f};
  leaves.sway = {0.2f};
  auto uv = ModelLibrary::flags(leaves, Look::leaves)[0];
  EXPECT_FLOAT_EQ(uv.x, 0.495f);
  EXPECT_FLOAT_EQ(uv.y, 6.218125f);
  auto flutter = ModelLibrary::flags(leaves, Look::flutter);
  EXPECT_FLOAT_EQ(flutter[0].y, 4.2f);
  EXPECT_EQ(flutter[1].y, 4);
  EXPECT_TRUE(ModelLibrary::flags(OBJModel::Mesh{}, Look::sway).empty());

  auto halo = quadMesh("halo");
  halo.positions.pop_back();
  halo.uvs.pop_back();
  halo.indices = {0, 1, 2};
  halo.sway = {0.02f, 0.05f};
  auto p = convertOne(halo, {});
  EXPECT_FLOAT_EQ(p.mesh.colors[0].a, 0.2f);
  EXPECT_FLOAT_EQ(p.mesh.colors[1].a, 0.5f);
  EXPECT_FLOAT_EQ(p.mesh.colors[2].a, 0.1f);
}

TEST(ModelConversionTest, PartsWithoutMeshesKeepTheirShape) {
  OBJModel obj;
  OBJModel::Opening open;
  open.way = OBJModel::Opening::Way::left;
  obj.parts.push_back({"door", {1, 2, 3}, {}, open});
  auto m = ModelLibrary::convert(obj, "shed", {}, Level::near, "base");
  EXPECT_EQ(m.name, "shed");
  ASSERT_EQ(m.parts.size(), 1u);
  EXPECT_EQ(m.parts[0].name, "door");
  EXPECT_EQ(m.parts[0].pivot, glm::vec3(1, 2, 3));
  EXPECT_TRUE(m.parts[0].pieces.empty());
  EXPECT_EQ(m.parts[0].opens, open);
}

}  // namespace
}  // namespace tavik
