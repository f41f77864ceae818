#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "TavikCore/Models/OBJModel.h"

namespace tavik {
namespace {

constexpr const char* triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

OBJModel read(const std::string& text, const OBJLimits& limits = OBJLimits::model) {
  return OBJModel::read(asBytes(text), limits);
}

OBJError failure(const std::string& text, const OBJLimits& limits = OBJLimits::model) {
  try {
    read(text, limits);
  } catch (const OBJError& e) {
    return e;
  }
  ADD_FAILURE() << "read succeeded: " << text;
  return OBJError(-1, "");
}

std::string repeat(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += line;
  return out;
}

TEST(OBJReader, RefusesEachFaultWithItsLineAndMessage) {
  struct Case {
    std::string text;
    std::int64_t line;
    std::string message;
  };
  std::string t = triangle;
  std::vector<Case> cases = {
      {"v 1 2 3 1\n", 1, "v takes x y z, or x y z r g b"},
      {"v 1 2\n", 1, "v takes x y z, or x y z r g b"},
      {"v 0 0 0 1.002 0 0\n", 1, "vertex colours are 0–1 (sRGB), not 1.002"},
      {"v 0 0 0 0 -0.5 2\n", 1, "vertex colours are 0–1 (sRGB), not -0.5"},
      {"vt 1\n", 1, "vt takes u v, or u v w"},
      {"vt 0 0 1.5\n", 1, "a texture coordinate's third number (how much it sways) is 0–1, not 1.5"},
      {"vn 0 1\n", 1, "vn takes x y z"},
      {"v 100001 0 0\n", 1, "100001.0 is further than 100000 m from the origin"},
      {"vt 0 -2e5\n", 1, "-200000.0 is further than 100000 m from the origin"},
      {"v nan 0 0\n", 1, "\"nan\" isn't a number"},
      {"v 1,5 0 0\n", 1, "\"1,5\" isn't a number"},
      {"v 0x10 0 0\n", 1, "\"0x10\" isn't a number"},
      {"v 1e39 0 0\n", 1, "\"1e39\" isn't a number"},
      {"v " + std::string(41, '1') + " 0 0\n", 1, "\"" + std::string(40, '1') + "\" isn't a number"},
      {"v \xff 0 0\n", 1, "\"\uFFFD\" isn't a number"},
      {"f 1 2 3\n", 1, "vertex 1 doesn't exist (there are 0 so far)"},
      {t + "f 0 1 2\n", 4, "vertex 0 doesn't exist (there are 3 so far)"},
      {t + "f 1 2 +5\n", 4, "vertex 5 doesn't exist (there are 3 so far)"},
      {t + "f 1 2 005\n", 4, "vertex 5 doesn't exist (there are 3 so far)"},
      {t + "f 1 2 -4\n", 4, "vertex -4 doesn't exist (there are 3 so far)"},
      {t + "f 1 2 9999999999\n", 4, "vertex 9999999999 doesn't exist (there are 3 so far)"},
      {t + "f 1 2 -999999999\n", 4, "vertex -999999999 doesn't exist (there are 3 so far)"},
      {t + "f 1 2 -9999999999\n", 4, "\"-9999999999\" isn't a vertex number"},
      {t + "f 1 2 12345678901\n", 4, "\"12345678901\" isn't a vertex number"},
      {t + "f 1 2 x\n", 4, "\"x\" isn't a vertex number"},
      {t + "f 1 2 3/1.5\n", 4, "\"1.5\" isn't a texture coordinate number"},
      {t + "f 1/1 2/2 3/3\n", 4, "texture coordinate 1 doesn't exist (there are 0 so far)"},
      {t + "f 1//1 2//1 3//1\n", 4, "normal 1 doesn't exist (there are 0 so far)"},
      {t + "f 1 2\n", 4, "a face has 3 to 8 corners, not 2"},
      {t + "f 1 2 3 1 2 3 1 2 3\n", 4, "a face has 3 to 8 corners, not 9"},
      {t + "f" + repeat(" 1", 70) + "\n", 4, "a face has 3 to 8 corners, not 64"},
      {t + "f 1// 2// 3//\n", 4, "a corner is v, v/vt, v//vn or v/vt/vn"},
      {t + "f 1/1/ 2 3\n", 4, "a corner is v, v/vt, v//vn or v/vt/vn"},
      {t + "f /1 2 3\n", 4, "a corner is v, v/vt, v//vn or v/vt/vn"},
      {t + "f 1/1/1/1 2 3\n", 4, "a corner is v, v/vt, v//vn or v/vt/vn"},
      // Every corner's form is checked before any index is looked up.
      {t + "f 9 2 3//\n", 4, "a corner is v, v/vt, v//vn or v/vt/vn"},
      {"usemtl\n", 1, "usemtl takes one name: 1–64 of A–Z a–z 0–9 _ - ."},
      {"usemtl a b\n", 1, "usemtl takes one name: 1–64 of A–Z a–z 0–9 _ - ."},
      {"usemtl café\n", 1, "usemtl takes one name: 1–64 of A–Z a–z 0–9 _ - ."},
      {"o my:part\n", 1, "o takes one name: 1–64 of A–Z a–z 0–9 _ - ."},
      {"o " + std::string(65, 'a') + "\n", 1, "o takes one name: 1–64 of A–Z a–z 0–9 _ - ."},
      {"o door\n# pivot 0 1 0 # hinge\n", 2, "# pivot takes x y z"},
      {"o door\n# pivot 0 1\n", 2, "# pivot takes x y z"},
      {"o door\n# pivot 0 1 2e5\n", 2, "200000.0 is further than 100000 m from the origin"},
      {"o door\n# opens left 0\n", 2, "a door slides 0–50 m"},
      {"o door\n# opens down 50.5\n", 2, "a door slides 0–50 m"},
      {"o door\n# opens turn 361\n", 2, "a door turns at most 360 degrees"},
      {"o door\n# opens up 2 1\n", 2, "a door opens for riders within 2–200 m"},
      {"o door\n# opens up 2 201\n", 2, "a door opens for riders within 2–200 m"},
      {"o door\n# opens up 2 x\n", 2, "\"x\" isn't a number"},
      {"o door\n# opens sideways 2\n", 2,
       "# opens takes up, down, left, right or turn, how far (metres, or degrees for turn), and optionally "
       "how near a "
       "rider comes (metres)"},
      {"o door\n# opens up\n", 2,
       "# opens takes up, down, left, right or turn, how far (metres, or degrees for turn), and optionally "
       "how near a "
       "rider comes (metres)"},
      {"o door\n# opens Up 2\n", 2,
       "# opens takes up, down, left, right or turn, how far (metres, or degrees for turn), and optionally "
       "how near a "
       "rider comes (metres)"},
      {"", 0, "the model has no faces"},
      {"# just a comment\n\n", 0, "the model has no faces"},
      {t, 0, "the model has no faces"},
      // A byte-order mark joins the first keyword, so that vertex is ignored and faces can't count on it.
      {"\xEF\xBB\xBF" + t + "f 1 2 3\n", 4, "vertex 3 doesn't exist (there are 2 so far)"},
  };
  for (const Case& c : cases) {
    OBJError e = failure(c.text);
    EXPECT_EQ(e.line, c.line) << c.text;
    EXPECT_EQ(e.message, c.message) << c.text;
  }
}

TEST(OBJReader, PrintsFaultsWithTheirLine) {
  EXPECT_EQ(OBJError(7, "a face has 3 to 8 corners, not 2").description(),
            "line 7: a face has 3 to 8 corners, not 2");
  EXPECT_EQ(OBJError(0, "the model has no faces").description(), "the model has no faces");
  EXPECT_STREQ(OBJError(12, "vt takes u v, or u v w").what(), "line 12: vt takes u v, or u v w");
}

TEST(OBJReader, BoundsTheFileAndItsLines) {
  std::string text = std::string(triangle) + "f 1 2 3\n";
  OBJLimits limits = OBJLimits::model;
  limits.bytes = static_cast<std::int64_t>(text.size());
  EXPECT_EQ(read(text, limits).triangles(), 1);
  limits.bytes -= 1;
  OBJError tooBig = failure(text, limits);
  EXPECT_EQ(tooBig, OBJError(0, "the file is 32 bytes; a model may be 31"));
  // The size is tested before any line is read.
  EXPECT_EQ(failure("v 1\n" + text, limits), OBJError(0, "the file is 36 bytes; a model may be 31"));

  // The line limit counts neither the line feed nor a carriage return before it.
  std::string line = "v 0 0 0" + std::string(4096 - 9, ' ') + "#x";
  ASSERT_EQ(line.size(), 4096u);
  EXPECT_EQ(read(line + "\r\n" + line.substr(2) + "  \r\nv 1 0 0\nv 0 1 0\nf 1 2 3").triangles(), 1);
  EXPECT_EQ(failure("v 0 0 0\n" + line + "x\nf 1 1 1\n"), OBJError(2, "the line is longer than 4096 bytes"));
}

TEST(OBJReader, ReadsLineEndingsAlike) {
  OBJModel unix = read("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  for (std::string text :
       {"v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3",
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\r", "  v 0 0 0 # corner\n\tv 1 0 0\nv 0 1 0\nf 1 2 3"}) {
    OBJModel model = read(text);
    ASSERT_EQ(model.parts.size(), 1u);
    EXPECT_EQ(model.parts[0].meshes[0].positions, unix.parts[0].meshes[0].positions);
  }
  // A lone carriage return is an ordinary byte of its word.
  EXPECT_EQ(failure("v 0 0 0\r\r\n").message, "\"0\r\" isn't a number");
}

TEST(OBJReader, BuildsPartsAndMeshesInFirstUseOrder) {
  OBJModel model = read(std::string(triangle) +
                        "f 1 2 3\n"
                        "usemtl a\nf 1 2 3\n"
                        "usemtl b\nf 1 2 3\n"
                        "usemtl a\nf 3 2 1\n"
                        "o lamp#1\n"
                        "f 1 2 3\n"
                        "o empty\n"
                        "o lamp\ng group\ns 1\nmtllib x.mtl\n"
                        "usemtl c\nf 1 2 3 1 2 3 1 2\n");
  ASSERT_EQ(model.parts.size(), 3u);
  EXPECT_FALSE(model.parts[0].name);
  ASSERT_EQ(model.parts[0].meshes.size(), 3u);
  EXPECT_EQ(model.parts[0].meshes[0].material, "");
  EXPECT_EQ(model.parts[0].meshes[1].material, "a");
  EXPECT_EQ(model.parts[0].meshes[1].triangles(), 2);
  EXPECT_EQ(model.parts[0].meshes[2].material, "b");
  // "usemtl a" stays in force in the part "o lamp#1" starts, named by the text before its comment.
  EXPECT_EQ(model.parts[1].name, "lamp");
  EXPECT_EQ(model.parts[1].meshes[0].material, "a");
  EXPECT_EQ(model.parts[2].name, "lamp");
  EXPECT_EQ(model.parts[2].triangles(), 6);
  EXPECT_EQ(model.triangles(), 11);
  EXPECT_EQ(model.materials(), (std::vector<std::string>{"", "a", "b", "c"}));
  EXPECT_TRUE(model.warnings.empty());
}

TEST(OBJReader, SharesVerticesOfIdenticalCorners) {
  OBJModel model = read("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nf 1 2 3 4\nf 1/1 3 4\nf -4 -2 -1\n");
  const OBJModel::Mesh& mesh = model.parts[0].meshes[0];
  EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 4, 2, 3, 0, 2, 3}));
  ASSERT_EQ(mesh.positions.size(), 5u);
  // Corners without a texture coordinate get (0, 0) in a mesh that has some.
  EXPECT_EQ(mesh.uvs.size(), 5u);
  EXPECT_TRUE(mesh.sway.empty());
  EXPECT_TRUE(mesh.colors.empty());
  EXPECT_FALSE(mesh.normalsFromFile);
  for (Vec3f n : mesh.normals) EXPECT_EQ(n, (Vec3f{0, 0, 1}));
}

TEST(OBJReader, ReadsColoursSwayAndNormals) {
  OBJModel model = read(
      "v 0 0 0 1.0005 0 0\nv 1 0 0\nv 0 1 0 0.5 -0.0005 1\n"
      "vt 0 0\nvt 1 0 1\nvt 0 1 0.25\n"
      "vn 0 0 0\nvn 0 2 0\nvn 3 0 4\n"
      "f 1/1/1 2/2/2 3/3/3\n"
      "usemtl bare\nf 1//3 2//3 3//3\n");
  const OBJModel::Mesh& mesh = model.parts[0].meshes[0];
  // Colours are clamped within their tolerance and stored in linear light; a "v" without one is white.
  ASSERT_EQ(mesh.colors.size(), 3u);
  EXPECT_EQ(mesh.colors[0], (Vec3f{1, 0, 0}));
  EXPECT_EQ(mesh.colors[1], (Vec3f{1, 1, 1}));
  EXPECT_NEAR(mesh.colors[2].x, 0.21404f, 1e-5);
  EXPECT_EQ(mesh.colors[2].y, 0);
  EXPECT_EQ(mesh.sway, (std::vector<float>{0, 1, 0.25f}));
  EXPECT_EQ(mesh.uvs[1], (Vec2f{1, 0}));
  EXPECT_EQ(mesh.normals[0], (Vec3f{0, 1, 0}));
  EXPECT_EQ(mesh.normals[1], (Vec3f{0, 1, 0}));
  EXPECT_NEAR(mesh.normals[2].x, 0.6f, 1e-6);
  EXPECT_NEAR(mesh.normals[2].z, 0.8f, 1e-6);
  EXPECT_TRUE(mesh.normalsFromFile);
  // Without texture coordinates a mesh has no sway, even when the file has some.
  const OBJModel::Mesh& bare = model.parts[0].meshes[1];
  EXPECT_TRUE(bare.uvs.empty());
  EXPECT_TRUE(bare.sway.empty());
  EXPECT_EQ(bare.colors.size(), 3u);
  EXPECT_TRUE(model.hasVertexColours());
}

TEST(OBJReader, ComputesOnlyTheNormalsTheFileLacks) {
  OBJModel model = read("v 0 0 0\nv 2 0 0\nv 0 2 0\nv 0 0 0\nvn 1 0 0\nf 1//1 2 3\nf 4 4 4\n");
  const OBJModel::Mesh& mesh = model.parts[0].meshes[0];
  EXPECT_FALSE(mesh.normalsFromFile);
  EXPECT_EQ(mesh.normals[0], (Vec3f{1, 0, 0}));
  EXPECT_EQ(mesh.normals[1], (Vec3f{0, 0, 1}));
  EXPECT_EQ(mesh.normals[2], (Vec3f{0, 0, 1}));
  // A degenerate triangle gives its vertex the up direction.
  EXPECT_EQ(mesh.normals[3], (Vec3f{0, 1, 0}));
}

TEST(OBJReader, GivesPartsPivotsAndOpenings) {
  OBJModel model = read(
      "# pivot 5 5 5\n"
      "o door\n\n# the hinge\n# pivot 1 0 2\n#opens turn 90\n" +
      std::string(triangle) +
      "# pivot 9 9 9\nf 1 2 3\n"
      "o gate\n# opens left 50\n# opens turn -360 200\n# pivot 0 2 0\nf 1 2 3\n"
      "o hatch\n# opens up 0.5 2\nf 1 2 3\n");
  ASSERT_EQ(model.parts.size(), 3u);
  EXPECT_EQ(model.parts[0].pivot, (Vec3f{1, 0, 2}));
  EXPECT_EQ(model.parts[0].opens, (OBJModel::Opening{OBJModel::Opening::Way::turn, 90, 30}));
  EXPECT_EQ(model.parts[1].opens, (OBJModel::Opening{OBJModel::Opening::Way::turn, -360, 200}));
  EXPECT_EQ(model.parts[2].opens, (OBJModel::Opening{OBJModel::Opening::Way::up, 0.5f, 2}));
  EXPECT_EQ(model.bounds(), (OBJModel::Bounds{{0, 0, 0}, {2, 3, 2}}));
  EXPECT_EQ(OBJModel::Opening::parseWay("left"), OBJModel::Opening::Way::left);
  EXPECT_EQ(OBJModel::Opening::parseWay("sideways"), std::nullopt);
  std::unordered_set<OBJModel::Opening> openings = {*model.parts[0].opens, *model.parts[1].opens,
                                                    *model.parts[0].opens};
  EXPECT_EQ(openings.size(), 2u);
  EXPECT_TRUE(OBJModel::movingParts().contains("wheel-front"));
  EXPECT_EQ(OBJModel::movingParts().size(), 14u);
}

TEST(OBJReader, WarnsOncePerIgnoredKeyword) {
  std::string text = std::string(triangle) + "f 1 2 3\nV 1 2 3\nV 4 5 6\ncurv 1 2\n";
  for (int i = 0; i < 20; ++i) text += "k" + std::to_string(i) + " x\n";
  text += "averyveryverylongkeyword 1\n";
  OBJModel model = read(text);
  ASSERT_EQ(model.warnings.size(), 16u);
  EXPECT_EQ(model.warnings[0], "\"V\" lines were ignored");
  EXPECT_EQ(model.warnings[1], "\"curv\" lines were ignored");
  EXPECT_EQ(model.warnings[15], "\"k13\" lines were ignored");
}

TEST(OBJReader, CutsIgnoredKeywordsToSixteenBytes) {
  OBJModel model =
      read(std::string(triangle) + "f 1 2 3\naveryveryverylongkeyword 1\naveryveryverylongword\n");
  EXPECT_EQ(model.warnings, (std::vector<std::string>{"\"averyveryverylon\" lines were ignored"}));
  // A byte-order mark stays part of the first keyword; a cut through a character shows U+FFFD.
  model = read("\xEF\xBB\xBFv 9 9 9\n" + std::string(triangle) + "f 1 2 3\nabcdefghijklmno\xC3\xA9 1\n");
  EXPECT_EQ(model.warnings, (std::vector<std::string>{"\"\uFEFFv\" lines were ignored",
                                                      "\"abcdefghijklmno\uFFFD\" lines were ignored"}));
}

TEST(OBJReader, EnforcesCountLimitsBeforeAdding) {
  std::string faces = std::string(triangle) + repeat("f 1 2 3\n", 5000);
  EXPECT_EQ(read(faces, OBJLimits::far).triangles(), 5000);
  EXPECT_EQ(failure(faces + "f 1 2 3\n", OBJLimits::far), OBJError(5004, "more than 5000 triangles"));
  EXPECT_EQ(failure(std::string(triangle) + repeat("f 1 2 3 1 2 3 1 2\n", 8334)),
            OBJError(8337, "more than 50000 triangles"));

  std::string parts = repeat("o p\n", 1023);
  EXPECT_EQ(failure(parts + "o p\n"), OBJError(1024, "more than 1024 parts"));
  EXPECT_EQ(read(std::string(triangle) + "f 1 2 3\n" + parts + "f 1 2 3\n").parts.size(), 2u);

  std::string materials = std::string(triangle);
  for (int i = 0; i < 256; ++i) materials += "usemtl m" + std::to_string(i) + "\nf 1 2 3\n";
  EXPECT_EQ(read(materials + "usemtl m0\nf 1 2 3\n").materials().size(), 256u);
  EXPECT_EQ(failure(materials + "usemtl m256\n").message, "more than 256 materials");

  OBJLimits small = OBJLimits::model;
  small.vertices = 3;
  std::string full =
      std::string(triangle) + "vt 0 0\nvt 0 0\nvt 0 0\nvn 0 1 0\nvn 0 1 0\nvn 0 1 0\nf 1 2 3\n";
  EXPECT_EQ(read(full, small).triangles(), 1);
  EXPECT_EQ(failure(full + "v 0 0 0\n", small).message, "more than 3 vertices");
  EXPECT_EQ(failure(full + "vt 0 0\n", small).message, "more than 3 texture coordinates");
  EXPECT_EQ(failure(full + "vn 0 0 1\n", small).message, "more than 3 normals");
  small.coordinate = 2.5f;
  EXPECT_EQ(failure("v 3 0 0\n", small).message, "3.0 is further than 2 m from the origin");
}

TEST(OBJReader, KeepsPivotLinesToTheCommentsRightAfterAnObject) {
  OBJModel model = read("o a\nv 0 0 0\n# pivot 1 1 1\n# opens nowhere\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  EXPECT_EQ(model.parts[0].pivot, (Vec3f{}));
  EXPECT_FALSE(model.parts[0].opens);
  // Other comments right after "o" are ordinary.
  EXPECT_EQ(read("o a\n#\n# hello world\n#pivotal 1\n" + std::string(triangle) + "f 1 2 3\n").parts[0].pivot,
            (Vec3f{}));
}

}  // namespace
}  // namespace tavik
