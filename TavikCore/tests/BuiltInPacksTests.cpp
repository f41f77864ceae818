// The built-in packs: their index, their folder, the shipped pack and the
// fatal stop on a broken one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "MapTestSupport.h"
#include "TavikCore/Books/ChartBook.h"
#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Making/MapExport.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

const fs::path checkoutZaza =
    fs::path(TAVIK_TEST_DATA).parent_path().parent_path().parent_path() / "Content" / "Zaza";

void write(const fs::path& file, std::string_view text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string text(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

class TempFolder {
 public:
  explicit TempFolder(const std::string& tag)
      : path_(fs::temp_directory_path() / ("tavik-" + tag + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

BuiltInPacks::Index readIndex(std::string_view json) {
  return BuiltInPacks::readIndex(asBytes(json));
}

TEST(BuiltInPacksIndex, ReadsEveryField) {
  const auto index =
      readIndex(R"({"format":1,"packs":["alps","city_2"],"calendar":{"home":["a"],"tour":["b","c"],
    "extra":1},"worlds":[{"id":"w","name":"Alps","blurb":"High roads.","symbol":"mountain.2","packs":["alps"],
    "auto":true,"thumbnail":"all"},{"id":"x","name":"X","blurb":"","symbol":"leaf"}]})");
  EXPECT_EQ(index.packs, (std::vector<std::string>{"alps", "city_2"}));
  EXPECT_EQ(index.calendarHome, (std::vector<std::string>{"a"}));
  EXPECT_EQ(index.calendarTour, (std::vector<std::string>{"b", "c"}));
  ASSERT_EQ(index.worlds.size(), 2u);
  EXPECT_EQ(index.worlds[0],
            (BuiltInPacks::World{"w", "Alps", "High roads.", "mountain.2", {"alps"}, true, "all"}));
  EXPECT_EQ(index.worlds[1], (BuiltInPacks::World{"x", "X", "", "leaf", {}, false, "first"}));

  const auto bare = readIndex(R"({"format":1,"calendar":null})");
  EXPECT_EQ(bare, BuiltInPacks::Index{});
}

TEST(BuiltInPacksIndex, RefusesWithExactPathsAndMessages) {
  struct Case {
    const char* json;
    const char* path;
    const char* message;
  };
  const std::string world = R"("id":"w","name":"W","blurb":"B","symbol":"leaf")";
  const std::vector<Case> cases = {
      {R"({"format":2})", "format", "zaza.json is format 1; this one says 2"},
      {R"({"packs":["-x"],"format":1})", "packs", "expected the packs' folder names (a–z, 0–9, - and _)"},
      {R"({"packs":["X"],"format":1})", "packs", "expected the packs' folder names (a–z, 0–9, - and _)"},
      {R"({"format":1,"version":3})", "version",
       "isn't a field of zaza.json (format, packs, calendar, worlds)"},
      {R"({"format":1,"worlds":[{"id":"w","name":"W","blurb":"B","symbol":"leaf"},
          {"id":"w","name":"V","blurb":"B","symbol":"leaf"}]})",
       "worlds", "each world's id once"},
      {R"({"format":1,"worlds":[{"id":"_w","name":"W","blurb":"B","symbol":"leaf"}]})", "worlds[0].id",
       "a–z, 0–9, - and _"},
      {R"({"format":1,"worlds":[{"id":"w","name":"W","blurb":"B","symbol":".leaf"}]})", "worlds[0].symbol",
       "an SF Symbol's name"},
      {R"({"format":1,"packs":["a"],"worlds":[{"id":"w","name":"W","blurb":"B","symbol":"leaf","packs":["a","b"]}]})",
       "worlds[0].packs", "one or more of the packs this index lists"},
      {R"({"format":1,"worlds":[{"id":"v","name":"W","blurb":"B","symbol":"leaf"},
          {"id":"w","name":"W","blurb":"B","symbol":"leaf","thumbnail":"middle"}]})",
       "worlds[1].thumbnail", "first or all"},
      {R"({"format":1,"worlds":[{"id":"w","name":"W","blurb":"B","symbol":"leaf","colour":"red"}]})",
       "worlds[0].colour", "isn't a field of a world (id, name, blurb, symbol, packs, auto, thumbnail)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    expectDecodeError([&] { readIndex(c.json); }, c.path, c.message);
  }
  try {
    readIndex(
        R"({"format":1,"worlds":[{"id":"v","name":"W","blurb":"B","symbol":"leaf","thumbnail":"x"}, {}]})");
  } catch (const MapDecodeError& e) {
    EXPECT_EQ(e.description(), "worlds[0].thumbnail: first or all");
  }
  EXPECT_THROW(readIndex("{\"format\":1,"), JSONParseError);
}

TEST(BuiltInPacksIndex, SymbolNames) {
  for (std::string_view ok : {"leaf", "mountain.2", "a", "figure.outdoor.cycle"})
    EXPECT_TRUE(ChartBook::isSymbol(ok)) << ok;
  for (std::string_view bad : {"", ".leaf", "Leaf", "leaf-1", "leaf fill", "l\xc3\xa9"})
    EXPECT_FALSE(ChartBook::isSymbol(bad)) << bad;
  EXPECT_TRUE(ChartBook::isSymbol(std::string(64, 'a')));
  EXPECT_FALSE(ChartBook::isSymbol(std::string(65, 'a')));
}

std::string packMap(const std::string& routes,
                    const std::string& world = R"({"box":{"origin":[0,0],"size":1000}})") {
  return R"({"format":1,"id":"m","name":"M","version":1,"author":{"name":"Tavik"},"world":)" + world +
         R"(,"routes":)" + routes + "}";
}

std::string route(const std::string& id, int index) {
  std::string r =
      R"({"id":")" + id +
      R"(","name":"R","points":[[100,100],[900,100],[500,900]],"legs":[{"length":1000,"grade":0}])";
  if (index >= 0) r += ",\"index\":" + std::to_string(index);
  return r + "}";
}

TEST(BuiltInPacksRead, MakesEachPacksDesigns) {
  TempFolder folder("packs");
  write(folder.path() / "zaza.json", R"({"format":1,"packs":["hills","vale"]})");
  write(
      folder.path() / "hills" / "map.json",
      packMap(
          "[" + route("h1", 1) + "," + route("h2", 2) + "]",
          R"({"box":{"origin":[0,0],"size":1000},"regions":[{"name":"Peaks","biome":"alpine","centre":[500,500],"radius":800}]})"));
  write(folder.path() / "vale" / "map.json", packMap("[" + route("v1", 7) + "]"));
  const auto [index, packs] = BuiltInPacks::read(folder.path());
  EXPECT_EQ(index.packs, (std::vector<std::string>{"hills", "vale"}));
  ASSERT_EQ(packs.size(), 2u);
  EXPECT_EQ(packs[0].name, "hills");
  EXPECT_EQ(packs[0].folder, folder.path() / "hills" / "");
  ASSERT_EQ(packs[0].designs.size(), 2u);
  const RouteDesign& d = packs[0].designs[0];
  EXPECT_EQ(d.id, "h1");
  EXPECT_EQ(d.index, 1);
  EXPECT_EQ(d.dataFile, "hills");
  EXPECT_EQ(d.dataSize, 1000);
  // Scenery from the regions for the design; the pack's file keeps none.
  EXPECT_EQ(d.lockedTo, (std::vector<Biome>{Biome::alpine}));
  EXPECT_TRUE(packs[0].file.routes[0].scenery.empty());
  EXPECT_EQ(packs[1].designs[0].dataFile, "vale");

  write(folder.path() / "zaza.json", R"({"format":1,"packs":[]})");
  EXPECT_TRUE(BuiltInPacks::read(folder.path()).second.empty());
}

TEST(BuiltInPacksRead, RefusesBrokenPacks) {
  struct Case {
    std::string hills;
    std::string vale;
    std::string path;
    std::string message;
  };
  const std::vector<Case> cases = {
      {packMap("[" + route("a", 1) + "]"), packMap("[" + route("a", 2) + "]"), "zaza.json",
       "the route a is in two packs"},
      {packMap("[" + route("a", 1) + "]"), packMap("[" + route("b", 1) + "]"), "zaza.json",
       "the route b has no network number of its own (index 1)"},
      {packMap("[" + route("a", 0) + "]"), packMap("[]"), "zaza.json",
       "the route a has no network number of its own (index 0)"},
      {packMap("[" + route("a", -1) + "]"), packMap("[]"), "zaza.json",
       "the route a has no network number of its own (index 0)"},
      {packMap("[]"), "{\"format\":", "map.json",
       "isn't valid JSON (line 1, column 11: expected a value, found the end of the text)"},
  };
  TempFolder folder("broken");
  write(folder.path() / "zaza.json", R"({"format":1,"packs":["hills","vale"]})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    write(folder.path() / "hills" / "map.json", c.hills);
    write(folder.path() / "vale" / "map.json", c.vale);
    try {
      BuiltInPacks::read(folder.path());
      ADD_FAILURE() << "expected a failure";
    } catch (const MapDecodeError& e) {
      EXPECT_EQ(e.path, c.path);
      if (c.path == "map.json") {
        EXPECT_EQ(e.message.rfind("isn't valid JSON (line 1, column ", 0), 0u) << e.message;
      } else {
        EXPECT_EQ(e.message, c.message);
      }
    }
  }
  fs::remove(folder.path() / "vale" / "map.json");
  EXPECT_THROW(BuiltInPacks::read(folder.path()), std::system_error);
}

TEST(BuiltInPacksLocate, LooksAtTheChosenFolderTheEnvironmentThenContent) {
  BuiltInPacks::packs();  // loaded before the search moves, so the loaded packs stay the shipped ones
  TempFolder chosen("chosen");
  TempFolder env("env");
  write(env.path() / "zaza.json", "{}");
  ASSERT_EQ(::setenv(BuiltInPacks::environmentKey, env.path().c_str(), 1), 0);
  EXPECT_EQ(BuiltInPacks::locate(), env.path());
  // A chosen folder without an index is passed over.
  BuiltInPacks::use(chosen.path());
  EXPECT_EQ(BuiltInPacks::locate(), env.path());
  write(chosen.path() / "zaza.json", "{}");
  EXPECT_EQ(BuiltInPacks::locate(), chosen.path());
  fs::remove(chosen.path() / "zaza.json");
  fs::remove(env.path() / "zaza.json");
  const auto found = BuiltInPacks::locate();
  ::unsetenv(BuiltInPacks::environmentKey);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->filename(), "Zaza");
  EXPECT_TRUE(fs::exists(*found / "zaza.json"));
}

TEST(BuiltInPacksLocate, WalksUpTwelveFoldersFromTheCurrentOne) {
  TempFolder root("walk");
  write(root.path() / "Content" / "Zaza" / "zaza.json", "{}");
  fs::path deep = root.path();
  for (int i = 0; i < 12; ++i) deep /= "d";
  fs::create_directories(deep);
  // From 11 folders down the root is the twelfth tried; from 12 down it's out of reach.
  EXPECT_EQ(MapFile::findResources(deep.parent_path()), root.path() / "Content");
  EXPECT_FALSE(MapFile::findResources(deep));
  const fs::path before = fs::current_path();
  BuiltInPacks::packs();
  fs::current_path(deep.parent_path());
  const auto found = BuiltInPacks::locate();
  fs::current_path(before);
  EXPECT_EQ(found, root.path() / "Content" / "Zaza");
}

TEST(BuiltInPacksDeathTest, ABrokenIndexEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempFolder folder("fatal");
  write(folder.path() / "zaza.json", R"({"format":2})");
  const fs::path path = folder.path();
  EXPECT_DEATH(
      {
        BuiltInPacks::use(path);
        BuiltInPacks::packs();
      },
      "TavikCore/BuiltInPacks: Fatal error: Tavik's own maps in .*fatal.* don't read: format: zaza.json is "
      "format 1; this one says 2");
  write(folder.path() / "zaza.json", R"({"format":1,"packs":["gone"]})");
  EXPECT_DEATH(
      {
        BuiltInPacks::use(path);
        BuiltInPacks::designs();
      },
      "Fatal error: Tavik's own maps in .* don't read: .*gone/map.json");
}

TEST(BuiltInPacksShipped, TheShippedPackIsTheExportOfTheCompiledInDesign) {
  const auto [index, packs] = BuiltInPacks::read(checkoutZaza);
  ASSERT_EQ(packs.size(), 1u);
  EXPECT_EQ(packs[0].name, "meadow");
  std::ifstream in(checkoutZaza / "meadow" / "map.json", std::ios::binary);
  const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const MapExport made = MapFile::exportMap(MapLibrary::fallback(), std::nullopt);
  EXPECT_EQ(made.inexact, 0);
  EXPECT_TRUE(made.notes.empty());
  EXPECT_EQ(shipped, text(made.file.json().prettyData()))
      << "rewrite it with --gtest_also_run_disabled_tests --gtest_filter=*WriteTheShippedPack";

  // Its design rides as the compiled-in one, read from its pack folder.
  RouteDesign design = packs[0].designs.at(0);
  EXPECT_EQ(design.dataFile, "meadow");
  design.dataFile.reset();
  design.dataSize = 1;
  EXPECT_EQ(design, MapLibrary::fallback());
}

// Writes the shipped pack's map.json from the compiled-in design.
TEST(BuiltInPacksShipped, DISABLED_WriteTheShippedPack) {
  const MapExport made = MapFile::exportMap(MapLibrary::fallback(), std::nullopt);
  write(checkoutZaza / "meadow" / "map.json", text(made.file.json().prettyData()));
}

TEST(BuiltInPacksShipped, AnswersForTheLoadedPacks) {
  ASSERT_FALSE(BuiltInPacks::packs().empty());
  EXPECT_EQ(BuiltInPacks::index().packs, (std::vector<std::string>{"meadow"}));
  const std::vector<RouteDesign> designs = BuiltInPacks::designs();
  ASSERT_EQ(designs.size(), 1u);
  EXPECT_EQ(BuiltInPacks::pack(designs[0])->name, "meadow");
  EXPECT_EQ(BuiltInPacks::world(designs[0])->id, "countryside");
  RouteDesign other = designs[0];
  other.dataFile = "nowhere";
  EXPECT_FALSE(BuiltInPacks::pack(other));
  EXPECT_FALSE(BuiltInPacks::world(other));
  other.dataFile.reset();
  EXPECT_FALSE(BuiltInPacks::pack(other));
  EXPECT_FALSE(BuiltInPacks::world(other));
  EXPECT_FALSE(BuiltInPacks::pack("nowhere"));
}

}  // namespace
}  // namespace tavik
