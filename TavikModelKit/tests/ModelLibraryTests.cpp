#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "TavikModelKit/Library/ModelLibrary.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;
using Level = ModelLibrary::Level;

const char* const cubeOBJ = "usemtl wood\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\nf 1 3 4\n";

struct TempLibrary {
  fs::path root;
  TempLibrary() {
    root = fs::temp_directory_path() / ("tavik-models-" + std::to_string(std::random_device{}()));
    fs::create_directories(root / "models");
  }
  ~TempLibrary() { fs::remove_all(root); }
  void write(const std::string& name, const std::string& text) const { std::ofstream(root / name) << text; }
};

class ModelLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ModelLibrary::useResources(TAVIK_CONTENT);
    ModelLibrary::setPrefersHi(false);
    ModelLibrary::release();
  }
  void TearDown() override {
    ModelLibrary::setPrefersHi(false);
    ModelLibrary::release();
  }
};

TEST_F(ModelLibraryTest, BaseNamesAndTheirCacheEntries) {
  auto plain = ModelLibrary::model("crate", Level::near);
  auto prefixed = ModelLibrary::model("base:crate", Level::near);
  ASSERT_TRUE(plain);
  ASSERT_TRUE(prefixed);
  EXPECT_NE(plain, prefixed);  // two keys, one file
  EXPECT_EQ(ModelLibrary::model("crate", Level::near), plain);
  EXPECT_EQ(plain->name, "crate");
  EXPECT_EQ(plain->triangles(), 12);
  EXPECT_EQ(plain->parts[0].pieces[0].colour,
            ModelLibrary::materials("base").material("wood")->color.has_value()
                ? glm::vec3(ModelLibrary::materials("base").material("wood")->color->x,
                            ModelLibrary::materials("base").material("wood")->color->y,
                            ModelLibrary::materials("base").material("wood")->color->z)
                : glm::vec3(1));
}

TEST_F(ModelLibraryTest, NamesThatAreNotLookedUp) {
  EXPECT_FALSE(ModelLibrary::model("a:b:c", Level::near));
  EXPECT_FALSE(ModelLibrary::url(std::string(65, 'a'), Level::near));
  EXPECT_FALSE(ModelLibrary::model(std::string(64, 'a'), Level::near));  // looked up, not there
  // "." and ".." would lead out of the models folder.
  for (const char* name : {".", "..", "..:crate", ".:crate", "base:..", "Zaza:.."}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ModelLibrary::url(name, Level::near));
  }
}

TEST_F(ModelLibraryTest, LevelsDoNotFallBack) {
  EXPECT_FALSE(ModelLibrary::model("crate", Level::far));
  auto far = ModelLibrary::model("tree", Level::far);
  auto near = ModelLibrary::model("tree", Level::near);
  ASSERT_TRUE(far && near);
  EXPECT_LT(far->triangles(), near->triangles());
  ModelLibrary::setPrefersHi(true);
  EXPECT_EQ(ModelLibrary::model("tree", Level::near), near);  // no tree.hi: the miss is cached, near given
}

TEST_F(ModelLibraryTest, RegisteredFoldersAndMisses) {
  TempLibrary lib;
  lib.write("materials.json", R"({"materials": {"wood": {"color": "#ff0000"}}})");
  lib.write("models/oak.objz", cubeOBJ);
  lib.write("models/hi.hi.obj", cubeOBJ);
  ModelLibrary::registerFolder("town", lib.root);
  EXPECT_EQ(ModelLibrary::folder("town"), lib.root);
  EXPECT_FALSE(ModelLibrary::model("town:oak", Level::near));  // compressed only: not found
  lib.write("models/oak.obj", cubeOBJ);
  EXPECT_FALSE(ModelLibrary::model("town:oak", Level::near));  // the miss is remembered
  ModelLibrary::release();
  auto oak = ModelLibrary::model("town:oak", Level::near);
  ASSERT_TRUE(oak);
  EXPECT_EQ(oak->parts[0].pieces[0].colour, glm::vec3(1, 0, 0));
  ModelLibrary::setPrefersHi(true);
  EXPECT_EQ(ModelLibrary::model("town:hi", Level::near)->triangles(), 2);

  // A broken materials table: the empty table, models still load.
  TempLibrary broken;
  broken.write("materials.json", "{not json");
  broken.write("models/oak.obj", cubeOBJ);
  ModelLibrary::registerFolder("broken", broken.root);
  EXPECT_TRUE(ModelLibrary::materials("broken").materials.empty());
  auto plain = ModelLibrary::model("broken:oak", Level::near);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->parts[0].pieces[0].colour, glm::vec3(1));
}

TEST_F(ModelLibraryTest, ReleaseHooksKeepTheFirstOfAKey) {
  // Hooks stay registered for the process, so they own what they touch.
  auto ran = std::make_shared<std::vector<int>>();
  ModelLibrary::onRelease("test-hook", [ran] { ran->push_back(1); });
  ModelLibrary::onRelease("test-hook", [ran] { ran->push_back(2); });
  ModelLibrary::release();
  EXPECT_EQ(*ran, std::vector<int>{1});
  ModelLibrary::onRelease("test-hook-2", nullptr);
}

ModelLibrary::Piece piece(std::string material, ModelMaterials::Look look, int triangles = 1) {
  ModelLibrary::Piece p;
  p.material = std::move(material);
  p.look = look;
  for (int t = 0; t < triangles; ++t) {
    auto a = p.mesh.vertex({float(t), 0, 0}, {1, 1, 1}, {0.5f, 0.5f}, 1);
    auto b = p.mesh.vertex({float(t) + 1, 0, 0}, {1, 1, 1}, {0.5f, 0.5f}, 1);
    auto c = p.mesh.vertex({float(t), 3, 0}, {1, 1, 1}, {0.5f, 0.5f}, 1);
    p.mesh.tri(a, b, c);
  }
  return p;
}

TEST_F(ModelLibraryTest, PouringIntoBuckets) {
  using Look = ModelMaterials::Look;
  ModelLibrary::Model m;
  m.name = "yard";
  auto tinted = piece("paint", Look::plain);
  tinted.tint = "paint";
  tinted.colour = {0.2f, 0.3f, 0.4f};
  auto lamp = piece("lamplight", Look::lamplight, 2);
  lamp.mesh.indices.push_back(0);  // 7 indices: two whole triangles
  auto glowing = piece("sign", Look::plain);
  glowing.glow = 2;
  glowing.colour = {0.5f, 0.5f, 0.5f};
  auto picture = piece("poster", Look::plain);
  picture.texture = "poster.png";
  auto wall = piece("walls", Look::plain);
  m.parts.push_back(
      {std::nullopt, {0, 0, 0}, {tinted, lamp, glowing, picture, wall, piece("leaves", Look::leaves)}, {}});
  m.parts.push_back({"door", {1, 0, 0}, {piece("wood", Look::plain)}, {}});

  ModelLibrary::Sink sink;
  glm::mat4 at(1);
  at[3] = {10, 0, 0, 1};
  m.add(sink, at, {}, 0.25f, nullptr, {{"walls", {3.25f, -27.5f}}}, true);
  EXPECT_EQ(sink.lamps.size(), 2u);
  EXPECT_EQ(sink.lamps[0], glm::vec3(10 + 1.0f / 3, 1, 0));
  ASSERT_EQ(sink.doors.size(), 1u);
  EXPECT_EQ(sink.doors[0].part, 1);
  EXPECT_EQ(sink.doors[0].transform[3], glm::vec4(11, 0, 0, 1));
  EXPECT_EQ(sink.props.colors[0], glm::vec4(0.2f, 0.3f, 0.4f, 1));  // no tint given: its own colour
  EXPECT_EQ(sink.glow.colors[0], glm::vec4(2, 2, 2, 1));
  ASSERT_EQ(sink.textured.count("lit:poster.png"), 1u);
  EXPECT_EQ(sink.props.uvs[0], glm::vec2(0.25f, 0.5f));    // props take the phase too
  EXPECT_EQ(sink.props.uvs[3], glm::vec2(3.25f, -27.5f));  // the placement's building code
  EXPECT_FLOAT_EQ(sink.animated.uvs[0].x, 0.25f);          // the pour's phase
  EXPECT_EQ(sink.triangles(), 5);

  ModelLibrary::Sink withTint;
  m.add(withTint, glm::mat4(1), {{"paint", {1, 0, 0}}});
  EXPECT_EQ(withTint.props.colors[0], glm::vec4(1, 0, 0, 1));
  EXPECT_TRUE(withTint.doors.empty());  // doors off: poured like any part
  EXPECT_EQ(withTint.triangles(), 6);

  EXPECT_EQ(ModelLibrary::Sink::key("bark.png", true), "glow:bark.png");
  EXPECT_TRUE(ModelLibrary::Sink::glows("glow:x"));
  EXPECT_EQ(ModelLibrary::Sink::texture("proj:stone.png|n|1|0"), "stone.png");
  EXPECT_EQ(ModelLibrary::Sink::texture("lit:bark.png"), "bark.png");
}

TEST_F(ModelLibraryTest, GroundFittingAndDraping) {
  using Look = ModelMaterials::Look;
  ModelLibrary::Model m;
  m.name = "bench";
  auto drape = piece("cloth", Look::drape);
  m.parts.push_back({"footing", {0, 0, 0}, {}, {}});
  m.parts.push_back({"Stand", {0, 0, 0}, {piece("a", Look::plain)}, {}});
  m.parts.push_back({"stand-left", {2, 0, 0}, {piece("b", Look::plain)}, {}});
  m.parts.push_back({std::nullopt, {0, 0, 0}, {drape}, {}});
  auto ground = [](float x, float z) { return x * 0.5f; };
  ModelLibrary::Sink sink;
  m.add(sink, glm::mat4(1), {}, std::nullopt, ground);
  // "Stand" is not fitted; "stand-left" at x = 2 rises by the ground there.
  EXPECT_EQ(sink.props.positions[0].y, 0);
  EXPECT_EQ(sink.props.positions[3].y, 1);
  // The drape follows the ground: ground at each vertex plus its own height.
  EXPECT_EQ(sink.props.positions[7].y, 0.5f);
  EXPECT_EQ(sink.props.positions[8].y, 3);

  ModelLibrary::Sink flat;
  m.add(flat, glm::mat4(1));
  EXPECT_EQ(flat.props.positions[7].y, 0);  // no ground: poured undraped
}

}  // namespace
}  // namespace tavik
