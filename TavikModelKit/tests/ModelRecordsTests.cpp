#include <gtest/gtest.h>

#include "TavikModelKit/Library/ModelLibrary.h"

namespace tavik {
namespace {

using Look = ModelMaterials::Look;

ModelLibrary::Piece piece(Look look, float glow, glm::vec3 at, bool textured = false) {
  ModelLibrary::Piece p;
  p.material = "m";
  p.look = look;
  p.glow = glow;
  p.mesh.vertex(at, {1, 1, 1}, {0.5f, 0.5f}, 1);
  p.mesh.vertex(at + glm::vec3(1, 0, 0), {1, 1, 1}, {0.5f, 0.5f}, 1);
  p.mesh.vertex(at + glm::vec3(0, 1, 0), {1, 1, 1}, {0.5f, 0.5f}, 1);
  p.mesh.tri(0, 1, 2);
  if (textured) p.texture = "bark.png";
  return p;
}

TEST(ModelRecordsTest, LevelsBySuffix) {
  EXPECT_EQ(ModelLibrary::level(".far"), ModelLibrary::Level::far);
  EXPECT_EQ(ModelLibrary::level(""), ModelLibrary::Level::near);
  EXPECT_FALSE(ModelLibrary::level("far"));
  EXPECT_FALSE(ModelLibrary::level(".Far"));
  EXPECT_EQ(&ModelLibrary::limits(ModelLibrary::Level::distant), &OBJLimits::far);
  EXPECT_EQ(&ModelLibrary::limits(ModelLibrary::Level::hi), &OBJLimits::model);
}

TEST(ModelRecordsTest, QueriesOverPartsAndPieces) {
  ModelLibrary::Model empty{"empty", {}};
  EXPECT_EQ(empty.bounds().lo, glm::vec3(0));
  EXPECT_EQ(empty.bounds().hi, glm::vec3(0));
  EXPECT_EQ(empty.triangles(), 0);

  ModelLibrary::Model m;
  m.name = "tree";
  m.parts.push_back({std::nullopt,
                     {0, 0, 0},
                     {piece(Look::plain, 0, {0, 0, 0}), piece(Look::leaves, 0.01f, {0, 2, 0})},
                     {}});
  m.parts.push_back({"door", {5, 0, 0}, {piece(Look::plain, 0, {0, 0, 0}, true)}, {}});
  m.parts.push_back({"door", {9, 0, 0}, {}, {}});
  EXPECT_EQ(m.triangles(), 3);
  EXPECT_TRUE(m.sways());
  EXPECT_EQ(m.part("door"), &m.parts[1]);
  EXPECT_EQ(m.part(""), nullptr);  // unnamed parts never match
  auto b = m.bounds();
  EXPECT_EQ(b.lo, glm::vec3(0, 0, 0));
  EXPECT_EQ(b.hi, glm::vec3(6, 3, 0));

  MeshData merged = m.merged();  // the glowing leaves are left out
  ASSERT_EQ(merged.vertexCount(), 6u);
  EXPECT_EQ(glm::vec3(merged.positions[3]), glm::vec3(5, 0, 0));
  EXPECT_EQ(merged.uvs[0], glm::vec2(0.5f, 0.5f));
  EXPECT_EQ(merged.uvs[3], glm::vec2(0, 0));  // textured pieces lose their uvs

  ModelLibrary::Model calm{
      "calm", {{std::nullopt, {}, {piece(Look::plain, 0, {}), piece(Look::windows, 0, {})}, {}}}};
  EXPECT_FALSE(calm.sways());
}

}  // namespace
}  // namespace tavik
