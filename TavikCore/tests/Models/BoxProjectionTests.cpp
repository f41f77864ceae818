#include "TavikCore/Models/BoxProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace tavik {
namespace {

using Projection = ModelMaterials::Projection;
using Side = BoxProjection::Side;

const std::vector<Vec3f> cubeCorners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                        {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// Counter-clockwise seen from outside; two triangles a face, faces +z, -z, +x, -x, +y, -y.
const std::vector<std::uint32_t> cubeOutward = {4, 5, 6, 4, 6, 7, 0, 3, 2, 0, 2, 1, 1, 2, 6, 1, 6, 5,
                                                0, 4, 7, 0, 7, 3, 3, 7, 6, 3, 6, 2, 0, 1, 5, 0, 5, 4};

std::vector<std::uint32_t> reversed(std::vector<std::uint32_t> indices) {
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
  return indices;
}

float winding(const std::vector<Vec3f>& positions, const std::vector<std::uint32_t>& indices) {
  BoxProjection::Mesh mesh{positions, indices};
  return BoxProjection::winding(std::span(&mesh, 1));
}

TEST(BoxProjection, GivesNothingForFewerThanThreeIndices) {
  std::vector<std::uint32_t> two = {0, 1};
  auto result = BoxProjection::apply(cubeCorners, two, {}, 1, {}, Projection{});
  EXPECT_TRUE(result.source.empty() && result.uvs.empty() && result.indices.empty());
  EXPECT_TRUE(BoxProjection::pieces(cubeCorners, two).empty());
  EXPECT_TRUE(BoxProjection::outsides(cubeCorners, two, {}, 1).empty());
}

TEST(BoxProjection, SplitsACubeIntoOneVertexSetPerSide) {
  for (bool inward : {false, true}) {
    std::vector<std::uint32_t> indices = inward ? reversed(cubeOutward) : cubeOutward;
    float wound = winding(cubeCorners, indices);
    EXPECT_EQ(wound, inward ? -1 : 1);
    EXPECT_EQ(BoxProjection::outsides(cubeCorners, indices, {}, 1),
              std::vector<float>(12, inward ? -1.0f : 1.0f));
    auto result = BoxProjection::apply(cubeCorners, indices, {}, wound, {}, Projection{});
    ASSERT_EQ(result.source.size(), 24u);
    ASSERT_EQ(result.indices.size(), 36u);
    for (std::size_t face = 0; face < 6; ++face) {
      std::set<std::uint32_t> vertices(result.indices.begin() + face * 6,
                                       result.indices.begin() + face * 6 + 6);
      EXPECT_EQ(vertices.size(), 4u);
      float uLo = 1e9, uHi = -1e9, vLo = 1e9, vHi = -1e9;
      for (std::uint32_t v : vertices) {
        uLo = std::min(uLo, result.uvs[v].x), uHi = std::max(uHi, result.uvs[v].x);
        vLo = std::min(vLo, result.uvs[v].y), vHi = std::max(vHi, result.uvs[v].y);
      }
      EXPECT_EQ(uHi - uLo, 1) << face;
      EXPECT_EQ(vHi - vLo, 1) << face;
    }
  }
}

TEST(BoxProjection, LaysAQuadAlongItsSideFrame) {
  std::vector<Vec3f> quad = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}};
  std::vector<std::uint32_t> indices = {0, 1, 2, 0, 2, 3};
  Projection projection;
  projection.tile = {2, 4};
  auto result = BoxProjection::apply(quad, indices, {}, 1, {}, projection);
  ASSERT_EQ(result.source, (std::vector<std::uint32_t>{0, 1, 2, 3}));
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(result.uvs[i], (Vec2f{quad[i].x / 2, -quad[i].y / 4}));

  // Turned 90 degrees, u follows up and v follows right; the offset moves every point.
  projection.rotate = 90;
  result = BoxProjection::apply(quad, indices, {}, 1, {1, 0, 0}, projection);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(result.uvs[i].x, quad[i].y / 2, 1e-6);
    EXPECT_NEAR(result.uvs[i].y, (quad[i].x + 1) / 4, 1e-6);
  }
}

TEST(BoxProjection, LetsNormalsOverrideTheWinding) {
  std::vector<Vec3f> two = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}};
  std::vector<std::uint32_t> indices = {0, 1, 2, 3, 4, 5};
  std::vector<Vec3f> normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  EXPECT_EQ(BoxProjection::outsides(two, indices, normals, 1), (std::vector<float>{1, -1}));
  normals.pop_back();
  EXPECT_EQ(BoxProjection::outsides(two, indices, normals, -1), (std::vector<float>{-1, -1}));
  // A flipped triangle takes the opposite side of the box.
  normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  auto result = BoxProjection::apply(two, indices, normals, 1, {}, Projection{});
  EXPECT_EQ(result.uvs[1], (Vec2f{1, 0}));
  EXPECT_EQ(result.uvs[4], (Vec2f{-6, 0}));
}

TEST(BoxProjection, WeldsCornersByRoundedThousandths) {
  struct Case {
    float x;
    float y;
    std::size_t pieces;
  };
  for (Case c : {Case{0, 0.0004f, 1},
                 {0, 0.0006f, 2},
                 {-0.001f, -0.0006f, 1},
                 {NAN, NAN, 2},
                 {1e7f, 1e7f, 2},
                 {INFINITY, INFINITY, 2}}) {
    std::vector<Vec3f> p = {{c.x, 0, 0}, {1, 5, 0}, {1, 6, 0}, {c.y, 0, 0}, {2, 5, 0}, {2, 6, 0}};
    std::vector<std::uint32_t> indices = {0, 1, 2, 3, 4, 5};
    EXPECT_EQ(BoxProjection::pieces(p, indices).size(), c.pieces) << c.x << " " << c.y;
  }
  // Bounds pass over coordinates that are not numbers.
  std::vector<Vec3f> p = {{NAN, 0, 0}, {1, 2, 0}, {3, 1, 0}};
  auto pieces = BoxProjection::pieces(p, std::vector<std::uint32_t>{0, 1, 2});
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].lo, (Vec3f{1, 0, 0}));
  EXPECT_EQ(pieces[0].middle, (Vec3f{2, 1, 0}));
}

TEST(BoxProjection, PassesOverTrianglesWithIndicesOutOfRange) {
  std::vector<std::uint32_t> indices = cubeOutward;
  indices.insert(indices.begin() + 6, {0, 9, 1});
  indices.push_back(3);  // a trailing index is no triangle
  auto pieces = BoxProjection::pieces(cubeCorners, indices);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].triangles.size(), 12u);
  auto outsides = BoxProjection::outsides(cubeCorners, indices, {}, -1);
  ASSERT_EQ(outsides.size(), 13u);
  EXPECT_EQ(outsides[2], -1);
  EXPECT_EQ(outsides[3], 1);
  auto result = BoxProjection::apply(cubeCorners, indices, {}, 1, {}, Projection{});
  EXPECT_EQ(result.indices.size(), 36u);
  EXPECT_EQ(result.source.size(), 24u);
}

TEST(BoxProjection, KeepsTheDefaultForFlatAndThinPieces) {
  // A 2 x 2 grid of quads: eight triangles in one plane.
  std::vector<Vec3f> grid;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) grid.push_back({static_cast<float>(x), static_cast<float>(y), 0});
  std::vector<std::uint32_t> indices;
  for (std::uint32_t y = 0; y < 2; ++y)
    for (std::uint32_t x = 0; x < 2; ++x) {
      std::uint32_t a = y * 3 + x;
      indices.insert(indices.end(), {a, a + 1, a + 4, a, a + 4, a + 3});
    }
  EXPECT_EQ(BoxProjection::outsides(grid, indices, {}, -1), std::vector<float>(8, -1.0f));
  EXPECT_EQ(winding(grid, indices), 1);
}

TEST(BoxProjection, PicksSidesAndFrames) {
  struct Case {
    Vec3f direction;
    Side side;
  };
  for (Case c : {Case{{1, 1, 1}, {1, 1}},
                 {{-2, 1, 2}, {0, -1}},
                 {{0.5f, 0, -1}, {2, -1}},
                 {{0, -3, 0}, {1, -1}},
                 {{0, 0, 0}, {1, 1}},
                 {{NAN, NAN, NAN}, {1, 1}},
                 {{1, 0, 1}, {0, 1}}}) {
    EXPECT_EQ(BoxProjection::side(c.direction), c.side)
        << c.direction.x << " " << c.direction.y << " " << c.direction.z;
  }
  using Axis = Projection::Axis;
  using Frame = BoxProjection::Frame;
  EXPECT_EQ(BoxProjection::frame({2, 1}, Axis::y), (Frame{{1, 0, 0}, {0, 1, 0}}));
  EXPECT_EQ(BoxProjection::frame({2, -1}, Axis::y), (Frame{{-1, 0, 0}, {0, 1, 0}}));
  EXPECT_EQ(BoxProjection::frame({1, 1}, Axis::y), (Frame{{1, 0, 0}, {0, 0, -1}}));
  EXPECT_EQ(BoxProjection::frame({0, 1}, Axis::x), (Frame{{0, 0, -1}, {0, 1, 0}}));
  EXPECT_EQ(BoxProjection::frame({1, -1}, Axis::z), (Frame{{-1, 0, 0}, {0, 0, -1}}));
  EXPECT_EQ(BoxProjection::frame({2, 1}, Axis::x), (Frame{{0, -1, 0}, {1, 0, 0}}));
}

}  // namespace
}  // namespace tavik
