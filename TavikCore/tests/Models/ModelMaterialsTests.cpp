#include "TavikCore/Models/ModelMaterials.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

using Material = ModelMaterials::Material;
using Projection = ModelMaterials::Projection;
using Look = ModelMaterials::Look;

ModelMaterials read(const std::string& text) {
  return ModelMaterials::read(asBytes(text));
}

// A book with one material "m" whose object is `fields`.
std::string one(const std::string& fields) {
  return R"({"materials": {"m": {)" + fields + "}}}";
}

MapDecodeError failure(const std::string& text) {
  try {
    read(text);
  } catch (const MapDecodeError& e) {
    return e;
  }
  ADD_FAILURE() << "read succeeded: " << text;
  return MapDecodeError("", "");
}

TEST(ModelMaterials, RefusesTheBookAtItsFirstFault) {
  struct Case {
    std::string text;
    std::string path;
    std::string message;
  };
  const std::string box = R"("texture": "t.png", "project": "box", )";
  const std::string world = R"("texture": "t.png", "project": "world", )";
  std::vector<Case> cases = {
      {"{}", "materials", "is missing (it's required)"},
      {R"({"materials": null})", "materials", "is missing (it's required)"},
      {R"({"materials": []})", "materials", "expected an object { … } of materials by name"},
      {R"({"materials": {}, "version": 2})", "version", "isn't a field of materials.json"},
      {"[]", "", "expected an object { … }, found a list [ … ]"},
      {R"({"materials": {"tree/bark/old": {}}})", "materials.tree/bark/old",
       "a material's name is 1–64 of A–Z a–z 0–9 _ - . (or model/material)"},
      {R"({"materials": {"/bark": {}}})", "materials./bark",
       "a material's name is 1–64 of A–Z a–z 0–9 _ - . (or model/material)"},
      {R"({"materials": {"tree/": {}}})", "materials.tree/",
       "a material's name is 1–64 of A–Z a–z 0–9 _ - . (or model/material)"},
      {R"({"materials": {")" + std::string(65, 'a') + R"(": {}}})", "materials." + std::string(65, 'a'),
       "a material's name is 1–64 of A–Z a–z 0–9 _ - . (or model/material)"},
      {R"({"materials": {"m": 3}})", "materials.m", "expected an object { … }, found a number"},
      {one(R"("color": "#abcde")"), "materials.m.color", "a colour is \"#rrggbb\""},
      {one(R"("color": "abcdef1")"), "materials.m.color", "a colour is \"#rrggbb\""},
      {one(R"("color": "#+bcdef")"), "materials.m.color", "a colour is \"#rrggbb\""},
      {one(R"("color": 5)"), "materials.m.color", "expected a string, found a number"},
      {one(R"("texture": "bark.PNG")"), "materials.m.texture",
       "a texture is a file in textures/ (name.png) or one of Tavik's (base:name.png)"},
      {one(R"("texture": ".bark.png")"), "materials.m.texture",
       "a texture is a file in textures/ (name.png) or one of Tavik's (base:name.png)"},
      {one(R"("texture": "zaza/bark.png")"), "materials.m.texture",
       "a texture is a file in textures/ (name.png) or one of Tavik's (base:name.png)"},
      {one(R"("texture": ")" + std::string(65, 'b') + R"(.png")"), "materials.m.texture",
       "a texture is a file in textures/ (name.png) or one of Tavik's (base:name.png)"},
      {one(R"("roughness": 1.01)"), "materials.m.roughness", "roughness is 0–1"},
      {one(R"("glow": 4.01)"), "materials.m.glow", "glow is 0–4"},
      {one(R"("glow": -0.001)"), "materials.m.glow", "glow is 0–4"},
      {one(R"("doubleSided": 1)"), "materials.m.doubleSided", "expected true or false, found a number"},
      {one(R"("build": {"roof": "slate"})"), "materials.m.build.wall", "is missing (it's required)"},
      {one(R"("build": {"wall": "brick"})"), "materials.m.build.roof", "is missing (it's required)"},
      {one(R"("build": {"wall": "brick", "roof": "thatch"})"), "materials.m.build.wall",
       "wall and roof are each one of brick, flint, ashlar, rubble, render, limewash, weatherboard, logs, "
       "battens, "
       "adobe, pantile, slate, shingle, stone-slab, plain-tile, screed"},
      {one(R"("build": {"wall": "brick", "roof": "slate", "seed": 1.5})"), "materials.m.build.seed",
       "seed is 0–1"},
      {one(R"("build": {"wall": "brick", "roof": "slate", "age": 1})"), "materials.m.build.age",
       "isn't a field of build (wall, roof, seed)"},
      {one(R"("build": "brick")"), "materials.m.build", "expected an object { … }, found a string"},
      {one(R"("project": "box")"), "materials.m.project", "a projected material needs a texture to lay on"},
      {one(R"("texture": "t.png", "project": "box", "build": {"wall": "brick", "roof": "slate"})"),
       "materials.m.project",
       "a material is built of a building material (build) or takes a projected texture, not both"},
      {one(R"("texture": "t.png", "project": "sphere")"), "materials.m.project",
       "project is \"box\" (laid in the model's metres, each face the side of a box it faces most) or "
       "\"world\" (in "
       "the world's metres as it's drawn)"},
      {one(world + R"("rotate": 10)"), "materials.m.rotate",
       "rotate goes with \"project\": \"box\" (a world projection lays the picture's height up each face)"},
      {one(world + R"("grain": "x")"), "materials.m.grain",
       "grain goes with \"project\": \"box\" (a world projection lays the picture's height up each face)"},
      {one(R"("tile": 2)"), "materials.m.tile",
       "goes with \"project\": \"box\" (a texture laid on by projection)"},
      {one(R"("bump": 2)"), "materials.m.bump",
       "goes with \"project\": \"box\" (a texture laid on by projection)"},
      {one(box + R"("tile": [2])"), "materials.m.tile",
       "tile is metres a copy covers: a number, or [across, along]"},
      {one(box + R"("tile": "2")"), "materials.m.tile",
       "tile is metres a copy covers: a number, or [across, along]"},
      {one(box + R"("tile": [2, "x"])"), "materials.m.tile", "expected a number, found a string"},
      {one(box + R"("tile": 0.04)"), "materials.m.tile", "tile is 0.05–100.0 m a copy"},
      {one(box + R"("tile": [1, 1e300])"), "materials.m.tile", "tile is 0.05–100.0 m a copy"},
      {one(box + R"("grain": "w")"), "materials.m.grain",
       "grain is \"x\", \"y\" or \"z\": the model's axis the picture's height runs along"},
      {one(box + R"("rotate": 360.5)"), "materials.m.rotate", "rotate is degrees, −360 to 360"},
      {one(box + R"("contrast": 3.1)"), "materials.m.contrast", "contrast is 0–3"},
      {one(box + R"("bump": 2)"), "materials.m.bump", "bump goes with a normal map (normal)"},
      {one(box + R"("normal": "n.png", "bump": 3.5)"), "materials.m.bump", "bump is 0–3"},
      {one(box + R"("normal": "n.PNG")"), "materials.m.normal",
       "a normal map is a file in textures/ (name.png) or one of Tavik's (base:name.png)"},
      {one(box + R"("own": true, "color": "#ffffff")"), "materials.m.own",
       "own takes the picture's own colours: leave out color"},
      {one(R"("shine": 1, "colour": 2)"), "materials.m.colour", "isn't a field of a material"},
      {R"({"materials": )", "", "line 1, column 15: the JSON ends too soon"},
  };
  for (const Case& c : cases) {
    MapDecodeError e = failure(c.text);
    EXPECT_EQ(e.path, c.path) << c.text;
    EXPECT_EQ(e.message, c.message) << c.text;
  }
  EXPECT_EQ(failure("{}").description(), "materials: is missing (it's required)");
}

TEST(ModelMaterials, BoundsTheBookBeforeParsing) {
  std::string big = "{\"materials\": {}}" + std::string(16'777'216 - 17, ' ');
  EXPECT_TRUE(read(big).materials.empty());
  EXPECT_EQ(failure(big + " ").message, "materials.json is 16777217 bytes; it may be 16777216");
  std::string many = "{\"materials\": {";
  for (int i = 0; i <= 4096; ++i) many += (i ? "," : "") + ("\"m" + std::to_string(i) + "\": {}");
  EXPECT_EQ(failure(many + "}}").message, "4097 materials; a folder may have 4096");
}

TEST(ModelMaterials, ReadsMaterialsWithTheirDefaults) {
  ModelMaterials book = read(R"({"materials": {
    "tree/bark": {"texture": "bark.png", "color": "#ABCDEF", "roughness": 0, "glow": 4, "doubleSided": true},
    "wall": {"build": {"wall": "flint", "roof": "plain-tile", "seed": 0.25}},
    "floor": {"texture": "base:grass.png", "project": "box", "tile": [2, 100], "grain": "z", "rotate": -360,
              "normal": "n.png", "bump": 0, "contrast": null},
    "road": {"texture": "t.png", "project": "world", "rotate": null, "tile": 0.05, "own": true, "bump": null},
    "plain": {"tile": null}
  }})");
  ASSERT_EQ(book.materials.size(), 5u);
  const Material& bark = book.materials.at("tree/bark");
  EXPECT_EQ(bark.hex, "#abcdef");
  EXPECT_EQ(bark.color, ModelMaterials::colour("#abcdef"));
  EXPECT_EQ(bark.roughness, 0.0f);
  EXPECT_EQ(bark.glow, 4);
  EXPECT_TRUE(bark.doubleSided);
  EXPECT_EQ(book.materials.at("wall").build, (ModelMaterials::Build{"flint", "plain-tile", 0.25f}));
  const Projection& floor = *book.materials.at("floor").project;
  EXPECT_EQ(floor.tile, (Vec2f{2, 100}));
  EXPECT_EQ(floor.grain, Projection::Axis::z);
  EXPECT_EQ(floor.rotate, -360);
  EXPECT_EQ(floor.bump, 0);
  EXPECT_EQ(floor.contrast, 1);
  const Projection& road = *book.materials.at("road").project;
  EXPECT_EQ(road.space, Projection::Space::world);
  EXPECT_EQ(road.tile, (Vec2f{0.05f, 0.05f}));
  EXPECT_EQ(road.grain, Projection::Axis::y);
  EXPECT_TRUE(road.own);
  EXPECT_EQ(book.materials.at("plain"), Material());
}

TEST(ModelMaterials, WritesItsFixedLayoutAndReadsItBack) {
  EXPECT_EQ(asText(ModelMaterials().encoded()), "{\n  \"materials\": {\n\n  }\n}\n");
  ModelMaterials book = read(R"({"materials": {
    "oak": {"texture": "bark.png", "color": "#6B4F2A", "glow": 0.5, "roughness": 0},
    "a": {}, "dull": {"glow": 0},
    "wall": {"build": {"wall": "flint", "roof": "slate", "seed": 0.123456}, "doubleSided": true},
    "floor": {"texture": "f.png", "project": "box", "tile": [0.05, 2.5], "grain": "x", "rotate": 12.3456,
              "contrast": 2, "normal": "n.png", "bump": 0.5},
    "road": {"texture": "r.png", "project": "world", "tile": 0.1, "own": true}
  }})");
  std::string text(asText(book.encoded()));
  EXPECT_EQ(
      text,
      "{\n  \"materials\": {\n"
      "    \"a\": { },\n"
      "    \"dull\": { },\n"
      "    \"floor\": { \"texture\": \"f.png\", \"project\": \"box\", \"normal\": \"n.png\", \"tile\": "
      "[0.05, "
      "2.5], \"grain\": \"x\", \"rotate\": 12.346, \"contrast\": 2, \"bump\": 0.5 },\n"
      "    \"oak\": { \"texture\": \"bark.png\", \"color\": \"#6b4f2a\", \"roughness\": 0, \"glow\": 0.5 },\n"
      "    \"road\": { \"texture\": \"r.png\", \"project\": \"world\", \"tile\": 0.1, \"own\": true },\n"
      "    \"wall\": { \"doubleSided\": true, \"build\": { \"wall\": \"flint\", \"roof\": \"slate\", "
      "\"seed\": "
      "0.1235 } }\n"
      "  }\n}\n");
  ModelMaterials again = read(text);
  EXPECT_EQ(again.materials.at("road"), book.materials.at("road"));
  EXPECT_EQ(again.materials.at("oak"), book.materials.at("oak"));
  EXPECT_EQ(again.materials.at("floor").project->tile, (Vec2f{0.05f, 2.5f}));
  EXPECT_EQ(asText(again.encoded()), text);
}

TEST(ModelMaterials, EscapesNamesOfABookMadeInMemory) {
  ModelMaterials book({{"a\"b", Material(std::string("x\".png"), std::nullopt, NAN, 0, false, {}, {})}});
  EXPECT_EQ(
      asText(book.encoded()),
      "{\n  \"materials\": {\n    \"a\\\"b\": { \"texture\": \"x\\\".png\", \"roughness\": 0 }\n  }\n}\n");
}

TEST(ModelMaterials, NamesChooseLooksAndTints) {
  struct Case {
    const char* name;
    Look look;
    bool tint;
  };
  for (Case c : {Case{"water", Look::water, false},
                 {"water-pond", Look::water, false},
                 {"water-", Look::plain, false},
                 {"waterfall", Look::plain, false},
                 {"sway-birch", Look::sway, false},
                 {"plain-x", Look::plain, false},
                 {"Water", Look::plain, false},
                 {"lamplight", Look::lamplight, false},
                 {"socks", Look::plain, true},
                 {"paint-red", Look::plain, true},
                 {"paint-", Look::plain, false},
                 {"painted", Look::plain, false},
                 {"kit-trim", Look::plain, true},
                 {"", Look::plain, false}}) {
    EXPECT_EQ(ModelMaterials::look(c.name), c.look) << c.name;
    EXPECT_EQ(ModelMaterials::isTint(c.name), c.tint) << c.name;
  }
}

TEST(ModelMaterials, ReadsColoursIntoLinearLight) {
  EXPECT_EQ(ModelMaterials::colour("#ff0000"), (Vec3f{1, 0, 0}));
  auto grey = ModelMaterials::colour("#BCBCBC");
  ASSERT_TRUE(grey);
  EXPECT_NEAR(grey->x, 0.5029f, 1e-4);
  for (const char* bad : {"#abcde", "abcdef1", "#+bcdef", "#abcdeg", "", "#abcdef "})
    EXPECT_FALSE(ModelMaterials::colour(bad)) << bad;
  EXPECT_TRUE(ModelMaterials::validTexture("base:grass.png"));
  EXPECT_TRUE(ModelMaterials::validTexture(std::string(64, 'a') + ".png"));
  for (const std::string& bad :
       std::vector<std::string>{"bark.PNG", ".bark.png", "zaza/bark.png", std::string(65, 'a') + ".png",
                                ".png", "base:", "base:base:a.png"})
    EXPECT_FALSE(ModelMaterials::validTexture(bad)) << bad;
}

TEST(ModelMaterials, LooksUpAModelsOwnMaterialFirst) {
  ModelMaterials book = read(R"({"materials": {"bark": {"glow": 1}, "oak/bark": {"glow": 2}}})");
  EXPECT_EQ(book.material("bark", "oak")->glow, 2);
  EXPECT_EQ(book.material("bark", "elm")->glow, 1);
  EXPECT_EQ(book.material("bark")->glow, 1);
  EXPECT_FALSE(book.material("leaf", "oak"));
}

TEST(ModelMaterials, GivesWorldLooksTheirSlots) {
  std::map<std::string, Material> materials;
  auto world = [](std::string texture, float bump) {
    Projection p;
    p.space = Projection::Space::world;
    p.bump = bump;
    return Material(std::move(texture), std::nullopt, std::nullopt, 0, false, std::nullopt, p);
  };
  for (int i = 0; i < 17; ++i)
    materials.emplace("m" + std::string(i < 10 ? "0" : "") + std::to_string(i),
                      world("t" + std::to_string(i) + ".png", 1));
  // Without a normal map the bump is no part of the look, so these two share one.
  materials.emplace("m00b", world("t0.png", 2));
  materials.emplace("box",
                    Material("t99.png", std::nullopt, std::nullopt, 0, false, std::nullopt, Projection{}));
  ModelMaterials book(materials);
  auto looks = book.worldLooks();
  ASSERT_EQ(looks.size(), 17u);
  EXPECT_EQ(looks[0].bump, 0);
  EXPECT_EQ(book.worldLook(materials.at("m00b")), 0u);
  EXPECT_EQ(book.worldLook(materials.at("m15")), 15u);
  EXPECT_EQ(book.worldLook(materials.at("m16")), std::nullopt);
  EXPECT_EQ(book.worldLook(materials.at("box")), std::nullopt);
}

}  // namespace
}  // namespace tavik
