#include "TavikCore/Models/ModelCopy.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, Bytes>;
using PlanFiles = std::map<std::string, std::optional<Bytes>>;

Bytes b(std::string_view text) {
  return toBytes(text);
}

const std::string treeOBJ =
    "usemtl bark\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nusemtl leaves # crown\nf 1 2 3\n";

Files source() {
  return {{"models/tree.obj", b(treeOBJ)},
          {"models/tree.far.obj", b("usemtl bark\nf 1 2 3\n")},
          {"materials.json", b(R"({"materials": {"bark": {"texture": "bark.png", "roughness": 0.5},
                                                  "leaves": {"color": "#00ff00"}, "stone": {}}})")},
          {"textures/bark.png", b("BARK")}};
}

// The "materials" object of the book a plan writes.
JSONValue materials(const PlanFiles& files) {
  return *JSONValue::parse(*files.at("materials.json")).asObject()->find("materials");
}

TEST(ModelCopy, PlainNamesAreMainModelFiles) {
  EXPECT_EQ(ModelCopy::plainName("tree.obj"), "tree");
  for (const char* other : {"tree.far.obj", "tree--loop.obj", ".obj", "tree.OBJ", "tree"})
    EXPECT_EQ(ModelCopy::plainName(other), std::nullopt) << other;
}

TEST(ModelCopy, FindsAFreeName) {
  EXPECT_EQ(ModelCopy::unique("tree", {"oak"}), "tree");
  EXPECT_EQ(ModelCopy::unique("tree", {"tree", "tree-2"}), "tree-3");
  std::string longName(70, 'a');
  EXPECT_EQ(ModelCopy::unique(longName, {longName}), std::string(60, 'a') + "-2");
}

TEST(ModelCopy, ReadsTheMaterialsOfUsemtlLines) {
  struct Case {
    const char* text;
    ModelCopy::Names names;
  };
  for (const Case& c : std::vector<Case>{
           {"usemtl  bark # trunk", {"bark"}},
           {"  usemtl\tbark", {"bark"}},
           {"usemtlbark", {}},
           {"# usemtl bark", {}},
           {"usemtl ", {}},
           {"usemtl #bark", {}},
           {"usemtl a\r\nusemtl b\rusemtl c\n\nusemtl a", {"a", "b", "c"}},
           {"usemtl caf\xff", {"caf\xef\xbf\xbd"}},
       })
    EXPECT_EQ(ModelCopy::usemtl(asBytes(c.text)), c.names) << c.text;
}

TEST(ModelCopy, ATakenNameGetsANumberAndTheOldModelStays) {
  Files map = {{"models/tree.obj", b("old")}};
  auto plan =
      ModelCopy::plan("tree", ModelCopy::Folder::files(source()), ModelCopy::Folder::files(map), {}, false);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->name, "tree-2");
  EXPECT_EQ(plan->files.at("models/tree-2.obj"), b(treeOBJ));
  EXPECT_TRUE(plan->files.contains("models/tree-2.far.obj"));
  EXPECT_FALSE(plan->files.contains("models/tree.obj"));
  // Carried materials are new to the map; the picture goes with them.
  EXPECT_EQ(plan->files.at("textures/bark.png"), b("BARK"));
  EXPECT_EQ(materials(plan->files), JSONValue::parse(R"({"bark": {"texture": "bark.png", "roughness": 0.5},
                                                         "leaves": {"color": "#00ff00"}})"));
  EXPECT_EQ(plan->files.at("materials.json")->back(), '\n');
}

TEST(ModelCopy, ReplacingRemovesLevelsAndOwnMaterialsTheNewVersionLacks) {
  Files from = {{"models/tree.obj", b("usemtl bark\n")},
                {"models/tree.mid.obj", b("usemtl bark\n")},
                {"materials.json", b(R"({"materials": {"bark": {"roughness": 1}}})")}};
  Files map = {{"models/tree.obj", b("old")},
               {"models/tree.far.obj", b("old far")},
               {"materials.json", b(R"({"format": 1, "materials": {"bark": {"roughness": 1}, "tree/moss": {},
                                        "treehouse/moss": {}}})")}};
  auto plan =
      ModelCopy::plan("tree", ModelCopy::Folder::files(from), ModelCopy::Folder::files(map), {}, true);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->name, "tree");
  EXPECT_EQ(plan->files, (PlanFiles{{"models/tree.obj", b("usemtl bark\n")},
                                    {"models/tree.mid.obj", b("usemtl bark\n")},
                                    {"models/tree.far.obj", std::nullopt},
                                    {"materials.json", JSONValue::parse(R"({"format": 1, "materials": {
                                         "bark": {"roughness": 1}, "treehouse/moss": {}}})")
                                                           .prettyData()}}));
}

TEST(ModelCopy, CarriesMaterialsWithoutChangingTheTargetsOwn) {
  auto from = ModelCopy::Folder::files(source());
  // Defined the same way: nothing to write but the model.
  Files same = {{"materials.json", b(R"({"materials": {"bark": {"roughness": 0.5, "texture": "bark.png"},
                                                       "leaves": {"color": "#00ff00"}}})")},
                {"textures/bark.png", b("BARK")}};
  auto plan = ModelCopy::plan("tree", from, ModelCopy::Folder::files(same), {}, false);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->files.size(), 2u);
  EXPECT_FALSE(plan->files.contains("materials.json"));

  // Defined differently: the copy gets its own entry, and a clashing picture a new name.
  Files other = {{"materials.json", b(R"({"materials": {"bark": {"texture": "bark.png"}}})")},
                 {"textures/bark.png", b("OTHER")},
                 {"textures/bark-2.png", b("OTHER TOO")}};
  plan = ModelCopy::plan("tree", from, ModelCopy::Folder::files(other), std::string("oak"), false);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->name, "oak");
  EXPECT_EQ(plan->files.at("textures/bark-3.png"), b("BARK"));
  EXPECT_EQ(materials(plan->files), JSONValue::parse(R"({"bark": {"texture": "bark.png"},
      "oak/bark": {"texture": "bark-3.png", "roughness": 0.5}, "leaves": {"color": "#00ff00"}})"));

  // A material of this model only wins over the shared one.
  Files own = source();
  own["materials.json"] =
      b(R"({"materials": {"bark": {"roughness": 0.1}, "tree/bark": {"roughness": 0.9}}})");
  plan = ModelCopy::plan("tree", ModelCopy::Folder::files(own), ModelCopy::Folder::files({}), {}, false);
  EXPECT_EQ(materials(plan->files), JSONValue::parse(R"({"tree/bark": {"roughness": 0.9}})"));
}

TEST(ModelCopy, SharesPicturesAndNeverCopiesBaseOrOutsidePictures) {
  Files from = {{"models/tree.obj", b("usemtl a\nusemtl b\nusemtl c\nusemtl d\nusemtl e\n")},
                {"materials.json", b(R"({"materials": {"a": {"texture": "bark.png", "normal": "bark-n.png"},
                    "b": {"texture": "bark.png"}, "c": {"texture": "base:grass.png"},
                    "d": {"texture": "../secret.png", "normal": "/etc/passwd"}, "e": "plain"}})")},
                {"textures/bark.png", b("BARK")},
                {"textures/bark-n.png", b("NORMAL")},
                {"textures/base:grass.png", b("GRASS")},
                {"textures/../secret.png", b("SECRET")},
                {"textures//etc/passwd", b("ROOT")}};
  Files map = {{"textures/bark-n.png", b("NORMAL")}};
  auto plan =
      ModelCopy::plan("tree", ModelCopy::Folder::files(from), ModelCopy::Folder::files(map), {}, false);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->files.at("textures/bark.png"), b("BARK"));
  for (const auto& [path, bytes] : plan->files)
    EXPECT_TRUE(path.starts_with("models/") || path == "materials.json" || path == "textures/bark.png")
        << path;
  EXPECT_EQ(materials(plan->files), JSONValue::parse(R"({"a": {"texture": "bark.png", "normal": "bark-n.png"},
      "b": {"texture": "bark.png"}, "c": {"texture": "base:grass.png"},
      "d": {"texture": "../secret.png", "normal": "/etc/passwd"}, "e": "plain"})"));
}

TEST(ModelCopy, AnUnreadableTargetBookIsReplacedByTheCarriedMaterials) {
  Files map = {{"materials.json", b("{not json")}};
  auto plan =
      ModelCopy::plan("tree", ModelCopy::Folder::files(source()), ModelCopy::Folder::files(map), {}, false);
  ASSERT_TRUE(plan);
  auto written = JSONValue::parse(*plan->files.at("materials.json"));
  EXPECT_EQ(written.asObject()->size(), 1u);
  EXPECT_EQ(ModelCopy::materialsObject(b("[1]")), JSONObject());
  EXPECT_EQ(ModelCopy::materialsObject(b(R"({"materials": []})")), JSONObject());
  EXPECT_EQ(ModelCopy::materialsObject(std::nullopt), JSONObject());
}

TEST(ModelCopy, GivesNoPlanForAMissingModelOrAnUnusableName) {
  auto from = ModelCopy::Folder::files(source());
  auto into = ModelCopy::Folder::files({});
  EXPECT_EQ(ModelCopy::plan("oak", from, into, {}, false), std::nullopt);
  for (const char* name : {"../../escape", "Tree", "a/b", "", "tree.far"})
    EXPECT_EQ(ModelCopy::plan("tree", from, into, std::string(name), false), std::nullopt) << name;
}

TEST(ModelCopy, AFolderOfFilesHoldsItsPlainModels) {
  auto folder = ModelCopy::Folder::files({{"models/tree.obj", {}},
                                          {"models/tree.far.obj", {}},
                                          {"models/tree--loop.obj", {}},
                                          {"models/oak.obj", {}},
                                          {"textures/pine.obj", {}}});
  EXPECT_EQ(folder.models, (ModelCopy::Names{"oak", "tree"}));
  EXPECT_EQ(folder.file("models/oak.obj"), Bytes{});
  EXPECT_EQ(folder.file("models/pine.obj"), std::nullopt);
}

TEST(ModelCopy, AFolderOnDiskFindsModelsAnywhereAndStaysInside) {
  TempFolder t;
  t.put("shelf/models/trees/tree.obj", treeOBJ);
  t.put("shelf/models/tree.far.obj", "far");
  t.put("shelf/models/.tmp.obj", "hidden");
  t.put("shelf/materials.json", "{}");
  t.put("secret.png", "SECRET");
  fs::create_directories(t.root() / "shelf/textures");
  fs::create_symlink(t.root() / "secret.png", t.root() / "shelf/textures/link.png");
  auto folder = ModelCopy::Folder::disk(t.root() / "shelf");
  EXPECT_EQ(folder.models, (ModelCopy::Names{"tree"}));
  EXPECT_EQ(folder.file("models/tree.obj"), b(treeOBJ));
  EXPECT_EQ(folder.file("models/tree.far.obj"), b("far"));
  EXPECT_EQ(folder.file("materials.json"), b("{}"));
  EXPECT_EQ(folder.file("models/trees/tree.obj"), std::nullopt);
  EXPECT_EQ(folder.file("textures/../../secret.png"), std::nullopt);
  EXPECT_EQ(folder.file("textures/link.png"), std::nullopt);
  EXPECT_EQ(folder.file("nothing.json"), std::nullopt);
}

}  // namespace
}  // namespace tavik
