#include <gtest/gtest.h>

#include "TavikCore/Ride/SeededRNG.h"
#include "TavikModelKit/MeshData/BuildMat.h"
#include "TavikModelKit/MeshData/MeshData.h"

namespace tavik {
namespace {

using Tris = std::vector<std::uint32_t>;

std::vector<glm::vec3> pos(const MeshData& m, std::size_t from, std::size_t count) {
  std::vector<glm::vec3> out;
  for (std::size_t i = from; i < from + count; ++i) out.push_back(m.positions[i]);
  return out;
}

void expectNear(glm::vec3 a, glm::vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(MeshBuilderTest, VertexTriAndQuad) {
  MeshData m;
  EXPECT_EQ(m.vertex({1, 2, 3}, {0.5f, 0.5f, 0.5f}, {7, 8}, 0.3f), 0u);
  EXPECT_EQ(m.vertex({1, 2, 3}, {0.5f, 0.5f, 0.5f}, {7, 8}, 1), 1u);
  EXPECT_EQ(m.colors[0], glm::vec4(0.5f, 0.5f, 0.5f, 0.3f));
  EXPECT_TRUE(m.normals.empty());
  EXPECT_TRUE(m.isEmpty());
  m.quad(0, 1, 2, 3);
  m.tri(4, 5, 6);
  EXPECT_EQ(m.indices, (Tris{0, 1, 2, 1, 3, 2, 4, 5, 6}));
}

TEST(MeshBuilderTest, BoxCornersAndTopColour) {
  MeshData m;
  m.box({0, 0, 0}, {2, 4, 6}, 0, {1, 0, 0}, glm::vec3(0, 1, 0), {0.5f, 0.5f});
  ASSERT_EQ(m.vertexCount(), 20u);
  EXPECT_EQ(m.indices.size(), 30u);
  EXPECT_EQ(pos(m, 0, 4), (std::vector<glm::vec3>{{-1, 0, -3}, {1, 0, -3}, {-1, 4, -3}, {1, 4, -3}}));
  EXPECT_EQ(pos(m, 16, 4), (std::vector<glm::vec3>{{-1, 4, -3}, {1, 4, -3}, {-1, 4, 3}, {1, 4, 3}}));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(m.colors[i], i < 16 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 1, 0, 1));
  // The faces' right-hand normals point into the box.
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
              c = m.positions[m.indices[t + 2]];
    glm::vec3 n = glm::cross(b - a, c - a), centre = (a + b + c) / 3.0f;
    EXPECT_LT(glm::dot(n, centre - glm::vec3(0, 2, 0)), 0);
  }
}

TEST(MeshBuilderTest, PrismCapsOnlyWideTops) {
  for (float r1 : {0.0f, 0.0005f, 0.5f}) {
    MeshData m;
    m.prism({0, 0, 0}, 1, r1, 2, 6, {1, 1, 1}, std::nullopt, {0, 0}, std::nullopt, 0, true);
    EXPECT_EQ(m.vertexCount(), r1 > 0.001f ? 15u : 14u);
    EXPECT_EQ(m.indices.size() / 3, r1 > 0.001f ? 18u : 12u);
  }
  MeshData m;
  m.prism({1, 0, 0}, 1, 1, 2, 4, {1, 1, 1}, std::nullopt, {0, 0}, std::nullopt, 0, false);
  expectNear(m.positions[0], {2, 0, 0});
  expectNear(m.positions[3], {1, 2, 1});  // top of the second ring vertex, a quarter turn on
  expectNear(m.positions[8], {2, 0, 0});  // the seam repeats
  EXPECT_EQ(std::vector<std::uint32_t>(m.indices.begin(), m.indices.begin() + 6), (Tris{0, 2, 1, 2, 3, 1}));
}

TEST(MeshBuilderTest, FrustumAndBeamRings) {
  MeshData f;
  f.frustum({0, 0, 0}, {0, 2, 0}, 1, 0.5f, 4, {1, 1, 1}, std::nullopt, {0, 0}, std::nullopt);
  ASSERT_EQ(f.vertexCount(), 10u);
  expectNear(f.positions[0], {0, 0, -1});  // a vertical axis starts at -z and runs toward +x
  expectNear(f.positions[2], {1, 0, 0});
  expectNear(f.positions[1], {0, 2, -0.5f});
  MeshData none;
  none.frustum({1, 1, 1}, {1, 1, 1.00005f}, 1, 1, 4, {1, 1, 1}, std::nullopt, {0, 0}, std::nullopt);
  none.beam({0, 0, 0}, {0, 0.00005f, 0}, 1, {1, 1, 1}, {0, 0});
  EXPECT_EQ(none.vertexCount(), 0u);

  MeshData b;
  b.beam({0, 0, 0}, {0, 3, 0}, 0.5f, {1, 1, 1}, {0, 0});
  ASSERT_EQ(b.vertexCount(), 10u);
  EXPECT_EQ(b.indices.size(), 24u);
  expectNear(b.positions[0], {0.25f, 0, -0.25f});
  expectNear(b.positions[1], {0.25f, 3, -0.25f});
}

TEST(MeshBuilderTest, GableRoof) {
  MeshData m;
  m.gable({0, 0, 0}, 4, 2, 1, 0, {1, 0, 0}, {0, 0, 1}, 0.5f, {0, 0});
  ASSERT_EQ(m.vertexCount(), 14u);
  EXPECT_EQ(m.indices.size(), 18u);
  expectNear(m.positions[0], {-2.5f, -0.05f, -1.5f});
  expectNear(m.positions[3], {2.5f, 1, 0});
  expectNear(m.positions[10], {-2, 2.0f / 3, 0});  // the apex sits below the ridge with an overhang
  EXPECT_EQ(m.colors[8], glm::vec4(0, 0, 1, 1));
}

TEST(MeshBuilderTest, CapEarClipping) {
  struct Case {
    const char* name;
    std::vector<glm::vec2> outline;
    bool down;
    Tris want;
  };
  const Case cases[] = {
      {"L shape",
       {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}},
       false,
       {0, 5, 4, 0, 4, 3, 0, 3, 2, 2, 1, 0}},
      {"point on an edge", {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}}, false, {0, 4, 3, 3, 2, 1, 3, 1, 0}},
      {"collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false, {0, 1, 2, 0, 2, 3}},
      {"collinear down", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, true, {0, 2, 1, 0, 3, 2}},
      {"two points", {{0, 0}, {1, 0}}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshData m;
    m.cap(c.outline, 0, {1, 1, 1}, {0, 0}, c.down);
    EXPECT_EQ(m.indices, c.want);
  }
  // A square either way round gives the same triangles by position, facing up (or down).
  for (bool down : {false, true}) {
    std::vector<std::vector<glm::vec3>> shapes;
    for (auto outline : {std::vector<glm::vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                         std::vector<glm::vec2>{{0, 1}, {1, 1}, {1, 0}, {0, 0}}}) {
      MeshData m;
      m.cap(outline, 2, {1, 1, 1}, {0, 0}, down);
      ASSERT_EQ(m.indices.size(), 6u);
      std::vector<glm::vec3> tris;
      for (std::size_t t = 0; t < 6; t += 3) {
        glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                  c = m.positions[m.indices[t + 2]];
        EXPECT_EQ(glm::cross(b - a, c - a).y > 0, !down);
        for (auto p : {a, b, c}) tris.push_back(p);
      }
      std::sort(tris.begin(), tris.end(),
                [](auto x, auto y) { return std::tie(x.x, x.z) < std::tie(y.x, y.z); });
      shapes.push_back(tris);
    }
    EXPECT_EQ(shapes[0], shapes[1]);
  }
}

TEST(MeshBuilderTest, BlobDrawsExactlyThirtyTwo) {
  SeededRNG rng(9), twin(9);
  MeshData m;
  m.blob({1, 2, 3}, {2, 1, 1}, {0.5f, 0.5f, 0.5f}, rng, 0, {0, 0}, glm::vec2(1, 1), glm::vec3(0, 1, 0));
  for (int i = 0; i < 32; ++i) twin.uniformClosed(0.0f, 1.0f);
  EXPECT_EQ(rng, twin);
  ASSERT_EQ(m.vertexCount(), 60u);
  EXPECT_EQ(m.indices.size(), 60u);
  for (std::size_t i = 0; i < 60; ++i) {
    glm::vec3 unit = (glm::vec3(m.positions[i]) - glm::vec3(1, 2, 3)) / glm::vec3(2, 1, 1);
    EXPECT_NEAR(glm::length(unit), 1, 1e-5);
    EXPECT_EQ(m.uvs[i], unit.y > 0 ? glm::vec2(1, 1) : glm::vec2(0, 0));
  }
  // Right-hand normals point outward.
  glm::vec3 a = m.positions[0], b = m.positions[1], c = m.positions[2];
  EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - glm::vec3(1, 2, 3)), 0);
}

TEST(MeshBuilderTest, AppendPlacesTintsAndPhases) {
  MeshData part;
  part.vertex({1, 0, 0}, {1, 0.5f, 0.25f}, {0, 1.5f}, 0.3f);
  part.vertex({0, 1, 0}, {1, 1, 1}, {7.6f, 6.2f}, 1);
  part.vertex({0, 0, 1}, {1, 1, 1}, {0, 0}, 1);
  part.tri(0, 1, 2);
  MeshData m;
  m.vertex({0, 0, 0}, {1, 1, 1}, {0, 0}, 1);
  m.append(part, MeshData::place({10, 0, 0}, 0, 2), {0.5f, 1, 2}, 0.3f);
  EXPECT_EQ(glm::vec3(m.positions[1]), glm::vec3(12, 0, 0));
  EXPECT_EQ(m.colors[1], glm::vec4(0.5f, 0.5f, 0.5f, 0.3f));
  EXPECT_FLOAT_EQ(m.uvs[1].x, 0.3f);
  EXPECT_NEAR(m.uvs[2].x, 2.6f, 1e-5);
  EXPECT_FLOAT_EQ(m.uvs[2].y, 6.2f);
  EXPECT_EQ(m.indices, (Tris{1, 2, 3}));
  EXPECT_TRUE(m.normals.empty());

  // Onto a mesh with normals: padded, then the other's (0, 1, 0) turned.
  MeshData lit;
  lit.vertex({0, 0, 0}, {1, 1, 1}, {0, 0}, 1);
  lit.vertex({0, 0, 0}, {1, 1, 1}, {0, 0}, 1);
  lit.normals.push_back({1, 0, 0});
  glm::mat4 tilt = glm::mat4(1);
  tilt[1] = {0, 0, 3, 0};  // sends y to z, scaled
  lit.append(part, tilt);
  ASSERT_EQ(lit.normals.size(), 5u);
  EXPECT_EQ(glm::vec3(lit.normals[1]), glm::vec3(0, 1, 0));
  EXPECT_EQ(glm::vec3(lit.normals[2]), glm::vec3(0, 0, 1));

  MeshData crowd;
  crowd.appendPerson(part, glm::mat4(1), {1, 1, 1}, 0.7f);
  ASSERT_EQ(crowd.normals.size(), 3u);
  EXPECT_EQ(glm::vec3(crowd.normals[0]), glm::vec3(0, 0, 0));
  EXPECT_EQ(crowd.uvs[1], glm::vec2(0.7f, 6.2f));
}

TEST(MeshBuilderTest, BuildMatCodesAndTransforms) {
  glm::vec2 code = BuildMats::uv(BuildMat::brick, BuildMat::slate, 2);
  EXPECT_FLOAT_EQ(code.x, 0.7495f);
  EXPECT_EQ(code.y, -27.5f);
  EXPECT_EQ(BuildMats::uv(BuildMat::brick, BuildMat::slate, -1), glm::vec2(0.25f, -27.5f));
  EXPECT_FALSE(BuildMats::fromRaw(16));
  EXPECT_FALSE(BuildMats::fromRaw(-1));
  EXPECT_EQ(BuildMats::fromRaw(15), BuildMat::screed);
  EXPECT_EQ(BuildMats::shading(BuildMat::limewash).pattern.x, 3);
  EXPECT_EQ(BuildMats::shading(BuildMat::screed).accent, glm::vec4(0.85f, 0.82f, 0.78f, 1));

  glm::mat4 m = MeshData::place({1, 2, 3}, MeshData::pi / 2, glm::vec3(2, 3, 4));
  expectNear(glm::vec3(m * glm::vec4(1, 0, 0, 1)), {1, 2, 1});
  expectNear(glm::vec3(m * glm::vec4(0, 1, 0, 1)), {1, 5, 3});
  // yawFacing turns local -z along the direction.
  for (glm::vec2 d : {glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(-1, -1)}) {
    glm::mat4 r = MeshData::place({0, 0, 0}, MeshData::yawFacing(d), 1);
    glm::vec3 front = glm::vec3(r * glm::vec4(0, 0, -1, 0));
    expectNear(front, glm::normalize(glm::vec3(d.x, 0, d.y)));
  }
}

}  // namespace
}  // namespace tavik
