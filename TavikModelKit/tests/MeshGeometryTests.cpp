#include <cstring>

#include <gtest/gtest.h>

#include "TavikModelKit/MeshData/MeshData.h"
#include "TavikScene/GL/HeadlessRenderer.h"
#include "TavikScene/Graph/Material.h"
#include "TavikScene/Graph/Scene.h"

namespace tavik {
namespace {

using Semantic = Geometry::Source::Semantic;

MeshData cube(int normals = 0, int uvs2 = 0) {
  MeshData m;
  for (int i = 0; i < 8; ++i) {
    m.positions.push_back({float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)});
    m.colors.push_back({1, 1, 1, 1});
    m.uvs.push_back({float(i), 0});
  }
  m.indices = {0, 1, 2, 1, 3, 2};
  for (int i = 0; i < normals; ++i) m.normals.push_back({1, 0, 0});
  for (int i = 0; i < uvs2; ++i) m.uvs2.push_back({float(i + 1), 2});
  return m;
}

TEST(MeshGeometryTest, NoIndicesMeansNoGeometry) {
  MeshData m = cube();
  m.indices.clear();
  EXPECT_TRUE(m.isEmpty());
  EXPECT_FALSE(m.makeGeometry());
  EXPECT_EQ(m.geometry(std::make_shared<Material>()), nullptr);
  EXPECT_EQ(m.node(std::make_shared<Material>()), nullptr);
}

TEST(MeshGeometryTest, SourcesInOrderWithTheirStrides) {
  auto box = cube(8, 8).makeGeometry();
  ASSERT_TRUE(box);
  const auto& s = box->geometry->sources();
  ASSERT_EQ(s.size(), 5u);
  struct Want {
    Semantic semantic;
    int components, stride, count;
  };
  const Want want[] = {{Semantic::vertex, 3, 16, 8},
                       {Semantic::color, 4, 16, 8},
                       {Semantic::texcoord, 2, 8, 8},
                       {Semantic::texcoord, 2, 8, 8},
                       {Semantic::normal, 3, 16, 8}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s[i].semantic, want[i].semantic);
    EXPECT_EQ(s[i].componentsPerVector, want[i].components);
    EXPECT_EQ(s[i].stride, want[i].stride);
    EXPECT_EQ(s[i].vectorCount, want[i].count);
    EXPECT_EQ(s[i].offset, 0);
  }
  // Positions go over byte for byte: the fourth float of each vector is padding.
  EXPECT_EQ(s[0].data.size(), 8u * 16);
  EXPECT_EQ(s[0].read(7), glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(box->geometry->element().primitiveCount, 2);
  auto bare = cube().makeGeometry()->geometry;
  EXPECT_EQ(bare->sources().size(), 3u);  // no second set, no normals
}

TEST(MeshGeometryTest, NormalsPaddedOrDropped) {
  auto four = cube(4).makeGeometry()->geometry;
  const auto* n = four->source(Semantic::normal);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->vectorCount, 8);
  EXPECT_EQ(glm::vec3(n->read(3)), glm::vec3(1, 0, 0));
  for (int i = 4; i < 8; ++i) EXPECT_EQ(glm::vec3(n->read(i)), glm::vec3(0, 1, 0));
  EXPECT_EQ(cube(9).makeGeometry()->geometry->source(Semantic::normal), nullptr);
}

TEST(MeshGeometryTest, SecondUVsPaddedOrCut) {
  auto threeGeometry = cube(0, 3).makeGeometry()->geometry;
  auto three = threeGeometry->source(Semantic::texcoord, 1);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->vectorCount, 8);
  EXPECT_EQ(glm::vec2(three->read(2)), glm::vec2(3, 2));
  for (int i = 3; i < 8; ++i) EXPECT_EQ(glm::vec2(three->read(i)), glm::vec2(0, 0));
  auto tenGeometry = cube(0, 10).makeGeometry()->geometry;
  auto ten = tenGeometry->source(Semantic::texcoord, 1);
  EXPECT_EQ(ten->vectorCount, 8);
  EXPECT_EQ(ten->data.size(), 8u * 8);
  EXPECT_EQ(glm::vec2(ten->read(7)), glm::vec2(8, 2));
}

TEST(MeshGeometryTest, SevenIndicesDrawTwoTriangles) {
  MeshData m = cube();
  m.indices = {0, 1, 2, 1, 3, 2, 5};
  auto g = m.makeGeometry()->geometry;
  EXPECT_EQ(g->element().primitiveCount, 2);
  EXPECT_EQ(g->element().indices.size(), 7u);
}

TEST(MeshGeometryTest, BoxedGeometryIsSharedBetweenNodes) {
  auto box = cube().makeGeometry();
  auto red = std::make_shared<Material>(), blue = std::make_shared<Material>();
  auto a = box->node(red, true);
  auto b = box->node(blue, false);
  EXPECT_TRUE(a->castsShadow());
  EXPECT_FALSE(b->castsShadow());
  EXPECT_EQ(a->geometry(), b->geometry());
  EXPECT_EQ(a->geometry()->materials().front(), blue);  // re-materialled, not copied
  auto n = cube().node(red);
  EXPECT_EQ(n->geometry()->materials().front(), red);
}

// The colour source reaches the shaders as the vertex colour with its alpha,
// and texture-coordinate sets 0 and 1 as the first and second uv.
TEST(MeshGeometryTest, StreamsReachTheShaders) {
  HeadlessRenderer r;
  Scene scene;
  MeshData m;
  m.positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  m.colors.assign(4, {0, 0, 0, 0.4f});
  m.uvs.assign(4, {0.2f, 0});
  m.uvs2.assign(4, {0, 0.6f});
  m.indices = {0, 1, 2, 0, 2, 3};
  Material::Description d;
  d.lighting = Material::Lighting::constant;
  d.blend = Material::Blend::replace;
  d.cull = Material::Cull::none;
  d.hooks.fragment = "_output.color = vec4(_surface.color.a, _surface.uv0.x, _surface.uv1.y, 1.0);";
  scene.root()->addChild(m.node(std::make_shared<Material>(d)));
  auto cam = Node::make();
  cam->setCamera(Camera{});
  cam->setPosition({0, 0, 2});
  scene.root()->addChild(cam);
  Image img = r.render(scene, *cam, {8, 8});
  const auto* p = img.pixel(4, 4);
  // Linear values come out sRGB-encoded: 0.4 → 170, 0.2 → 124, 0.6 → 203.
  EXPECT_EQ(p[0], 170);
  EXPECT_EQ(p[1], 124);
  EXPECT_EQ(p[2], 203);
}

}  // namespace
}  // namespace tavik
