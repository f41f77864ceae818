#include "TavikCore/Models/OBJWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tavik {
namespace {

using Precision = OBJWriter::Precision;

OBJModel::Mesh quad(std::string material = "") {
  OBJModel::Mesh mesh;
  mesh.material = std::move(material);
  mesh.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  mesh.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  return mesh;
}

OBJModel oneMesh(OBJModel::Mesh mesh) {
  OBJModel model;
  model.parts.push_back({std::nullopt, {}, {std::move(mesh)}, std::nullopt});
  return model;
}

TEST(OBJWriter, WritesAnUnnamedPartAsPlainVerticesAndFaces) {
  EXPECT_EQ(OBJWriter::write(oneMesh(quad()), {"made by hand", "two\nlines"}, Precision::exact()),
            "# made by hand\n# two lines\n"
            "v 0 0 0\nv 1.0 0 0\nv 1.0 1.0 0\nv 0 1.0 0\n"
            "f 1 2 3\nf 1 3 4\n");
  OBJModel::Mesh mesh = quad("brick");
  mesh.normalsFromFile = true;
  mesh.uvs = {{0, 0}, {0.123456f, 0}, {1, 1}, {0, 1}};
  mesh.sway = {0, 0.5f, 1, 0};
  EXPECT_EQ(OBJWriter::write(oneMesh(mesh), {}, Precision::decimals(2)),
            "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
            "vt 0 0 0\nvt 0.12346 0 0.5\nvt 1 1 1\nvt 0 1 0\n"
            "vn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\n"
            "usemtl brick\n"
            "f 1/1/1 2/2/2 3/3/3\nf 1/1/1 3/3/3 4/4/4\n");
}

TEST(OBJWriter, WritesNamedPartsWithTheirPivots) {
  OBJModel model;
  model.parts.push_back({"lamp", {}, {quad()}, std::nullopt});
  model.parts.push_back({"door", {0, 1.5f, 0}, {quad()}, OBJModel::Opening{}});
  model.parts[0].meshes[0].positions[1] = {1.23456f, -0.0004f, 2};
  std::string decimals = OBJWriter::write(model, {}, Precision::decimals(3));
  EXPECT_EQ(decimals.substr(0, 24), "o lamp\nv 0 0 0\nv 1.235 0");
  EXPECT_NE(decimals.find("o door\n# pivot 0 1.5 0\nv 0 0 0\n"), std::string::npos);
  EXPECT_EQ(decimals.find("opens"), std::string::npos);
  // The second mesh counts its vertices on from the first.
  EXPECT_NE(decimals.find("f 5 6 7\nf 5 7 8\n"), std::string::npos);
  std::string exact = OBJWriter::write(model, {}, Precision::exact());
  EXPECT_NE(exact.find("v 1.23456 -0.0004 2.0\n"), std::string::npos);
}

TEST(OBJWriter, CountsTextureAndNormalNumbersOnlyOverWrittenLists) {
  OBJModel::Mesh first = quad("a");
  OBJModel::Mesh second = quad("b");
  second.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  second.normalsFromFile = true;
  first.colors = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.5f, 0.5f, 0.5f}};
  OBJModel model;
  model.parts.push_back({std::nullopt, {}, {first, second}, std::nullopt});
  std::string text = OBJWriter::write(model, {}, Precision::decimals(4));
  EXPECT_NE(text.find("v 1 0 0 0 1 0\n"), std::string::npos);
  EXPECT_NE(text.find("v 1 1 0 0 0 1\n"), std::string::npos);
  EXPECT_NE(text.find("v 0 1 0 0.7354 0.7354 0.7354\n"), std::string::npos);
  // The mesh without colours gets white after every vertex.
  EXPECT_NE(text.find("usemtl a\nf 1 2 3\nf 1 3 4\nv 0 0 0 1 1 1\n"), std::string::npos);
  EXPECT_NE(text.find("usemtl b\nf 5/1/1 6/2/2 7/3/3\n"), std::string::npos);
}

TEST(OBJWriter, FormsFixedNumbersAndColours) {
  struct Case {
    float value;
    int decimals;
    const char* text;
  };
  for (Case c : {Case{1.5f, 4, "1.5"},
                 {2, 4, "2"},
                 {0.001f, 5, "0.001"},
                 {-0.25f, 5, "-0.25"},
                 {0.00004f, 4, "0"},
                 {2.5f, 0, "3"},
                 {100000, 13, "0"},
                 {-0.0f, 2, "0"}})
    EXPECT_EQ(OBJWriter::fixed(c.value, c.decimals), c.text);
  EXPECT_EQ(OBJWriter::hex({1, 0, 0}), "#ff0000");
  EXPECT_EQ(OBJWriter::hex({0.5f, 0.5f, 0.5f}), "#bcbcbc");
  EXPECT_EQ(OBJWriter::hex({2, -1, NAN}), "#ff0000");
  Vec3f c = OBJWriter::srgb({0.001f, 0, 1});
  EXPECT_FLOAT_EQ(c.x, 0.01292f);
  EXPECT_EQ(c.y, 0);
  EXPECT_FLOAT_EQ(c.z, 1);
}

void expectSameModel(const OBJModel& a, const OBJModel& b, float tolerance) {
  ASSERT_EQ(a.parts.size(), b.parts.size());
  EXPECT_EQ(a.materials(), b.materials());
  EXPECT_EQ(a.triangles(), b.triangles());
  for (std::size_t p = 0; p < a.parts.size(); ++p) {
    EXPECT_EQ(a.parts[p].name, b.parts[p].name);
    EXPECT_EQ(a.parts[p].pivot, b.parts[p].pivot);
    ASSERT_EQ(a.parts[p].meshes.size(), b.parts[p].meshes.size());
    for (std::size_t m = 0; m < a.parts[p].meshes.size(); ++m) {
      const OBJModel::Mesh& x = a.parts[p].meshes[m];
      const OBJModel::Mesh& y = b.parts[p].meshes[m];
      EXPECT_EQ(x.positions, y.positions);
      EXPECT_EQ(x.uvs, y.uvs);
      EXPECT_EQ(x.sway, y.sway);
      EXPECT_EQ(x.indices, y.indices);
      EXPECT_EQ(x.normalsFromFile, y.normalsFromFile);
      ASSERT_EQ(x.colors.size(), y.colors.size());
      for (std::size_t i = 0; i < x.colors.size(); ++i)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(x.colors[i][k], y.colors[i][k], tolerance);
      ASSERT_EQ(x.normals.size(), y.normals.size());
      for (std::size_t i = 0; i < x.normals.size(); ++i)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(x.normals[i][k], y.normals[i][k], 1e-4);
    }
  }
}

TEST(OBJWriter, WritesTextTheReaderReadsBackToTheSameModel) {
  const std::string source =
      "v 0 0 0\nv 1e-05 0.1 -3.75\nv 99999.5 1 0.333333\nv 0.5 0.5 0.5 0.2 0.4 0.6\n"
      "vt 0 0 0.5\nvt 0.125 1\nvt 7.5 -2\n"
      "vn 0 0 1\nvn 1 1 1\nvn 0.3 0.4 0.5\n"
      "f 1 2 3\nf 1/1 2/2 4/3\n"
      "o door\n# pivot 0.1 -2 3e-3\n# opens turn 90\n"
      "usemtl glass\nf 1//1 2//2 3//3\nf 4//1 3//2 2//3\n"
      "usemtl paint-door\nf 1/1/1 3/2/2 4/3/3 2/1/1\n"
      "o wheel-front\nusemtl glass\nf -1 -2 -3\n";
  OBJModel model = OBJModel::read(asBytes(source), OBJLimits::model);
  std::string exact = OBJWriter::write(model, {"round trip"}, Precision::exact());
  OBJModel again = OBJModel::read(asBytes(exact), OBJLimits::model);
  expectSameModel(model, again, 2e-4f);
  EXPECT_FALSE(again.parts[1].opens);
  // Writing what was read back gives the same text.
  EXPECT_EQ(OBJWriter::write(again, {"round trip"}, Precision::exact()), exact);

  OBJModel rounded =
      OBJModel::read(asBytes(OBJWriter::write(model, {}, Precision::decimals(6))), OBJLimits::model);
  EXPECT_EQ(rounded.triangles(), model.triangles());
  EXPECT_NEAR(rounded.parts[0].meshes[0].positions[2].z, 0.333333f, 1e-6);
}

}  // namespace
}  // namespace tavik
