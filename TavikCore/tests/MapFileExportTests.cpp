// Route designs written back as a format 1 map file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Making/MapExport.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

RouteDesign square(std::string id = "sq") {
  RouteDesign d;
  d.id = std::move(id);
  d.name = "Square";
  d.blurb = "Round the block.";
  d.points = {{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}};
  d.legs = {Leg::flat(800, 0), Leg::up(400, 3, "Rise"), Leg::sprint(200, "Line")};
  d.metresPerUnit = 2500;
  d.suits = {CourseType::crit, CourseType::flat};
  d.lockedTo = {Biome::city};
  return d;
}

template <class Run>
void expectExportError(Run&& run, const std::string& message) {
  try {
    run();
    ADD_FAILURE() << "expected: " << message;
  } catch (const MapExportError& e) {
    EXPECT_EQ(e.message(), message);
  }
}

TEST(MapFileExport, RefusesDesignsFormat1CantHold) {
  RouteDesign d = square();
  d.metresPerUnit.reset();
  expectExportError([&] { MapFile::boxOf(d); },
                    "sq: format 1 routes are drawn true to scale, and this design has no metresPerUnit");
  d = square();
  d.dataFile = "town";
  d.dataSize = 1000;
  d.metresPerUnit = 1000.5;
  expectExportError([&] { MapFile::boxOf(d); },
                    "sq: its data box (1000.0 m) and its scale (1000.5 m) differ");
  d.metresPerUnit = 1000;
  d.dataLo = {50, 60};
  EXPECT_EQ(MapFile::boxOf(d), (MapFile::Box{{50, 60}, 1000}));
  d = square();
  d.isLoop = false;
  expectExportError([&] { MapFile::exportMap(d, std::nullopt); },
                    "sq: format 1 routes are loops, and this one isn't");
}

TEST(MapFileExport, RoundTripsADesignThroughItsMapFile) {
  RouteDesign d = square();
  d.index = 3;
  d.startAt = 0.125;
  d.startHeight = 40;
  d.wind = {{0.1, 0.2, 4, 90}};
  d.streets = {{0, "Main Street"}, {0.5, "Back Lane"}};
  d.nodes = {"n1"};
  d.racing = false;
  d.labels = true;
  d.routeTimes = {TimeOfDay::sunrise};
  d.routeWeather = {Weather::clear};
  d.river = {{0, 0.5}, {1, 0.5017}};
  d.riverWidth = 12;
  d.landmarks = {{"mill", {0.5, 0.5}, 90}};
  d.splits = {{0.2, 0.4, {{0.5, 0.1}}, {Leg::flat(300, 1)}, "Short Cut", {"n2"}}};

  const MapExport out = MapFile::exportMap(d, std::nullopt);
  EXPECT_EQ(out.inexact, 0);
  EXPECT_TRUE(out.notes.empty()) << out.notes.front();
  EXPECT_TRUE(out.lumps.empty());
  const MapFile& file = out.file;
  EXPECT_EQ(file.format, 1);
  EXPECT_EQ(file.id, "sq");
  EXPECT_EQ(file.author, MapFile::Author::tavik);
  EXPECT_EQ(file.world.box, (MapFile::Box{{0, 0}, 2500}));
  ASSERT_EQ(file.routes.size(), 1u);
  EXPECT_FALSE(file.routes[0].box);
  EXPECT_EQ(file.routes[0].index, 3);
  EXPECT_EQ(file.routes[0].scenery, (std::vector<std::string>{"city"}));
  EXPECT_EQ(file.routes[0].suits, (std::vector<std::string>{"crit", "flat"}));
  EXPECT_EQ(file.routes[0].points.front(), (Point2{625, 625}));

  // Through the bytes and back to the same design.
  std::vector<MapIssue> warnings;
  const MapFile reread = MapFile::fromData(file.canonicalData(), warnings);
  EXPECT_EQ(reread, file);
  RouteDesign back = RouteDesign::fromMap(reread, reread.routes[0]);
  EXPECT_EQ(back, d);
}

TEST(MapFileExport, WritesExactMetresAndCountsTheRest) {
  RouteDesign d = square();
  d.metresPerUnit = 1000;
  d.points = {{0.25, 0.5017}, {0.5, 0.5}, {1.0 / 3, 0.5}};
  const MapExport out = MapFile::exportMap(d, std::nullopt);
  EXPECT_EQ(out.file.routes[0].points[0], (Point2{250, 501.7}));
  EXPECT_EQ(out.inexact, 0);  // 1/3 of 1000 m has a decimal that reads back exactly
  d.metresPerUnit = 3;
  d.points = {{0.1, 0.7}, {0.2, 0.1}};
  const MapExport odd = MapFile::exportMap(d, std::nullopt);
  for (std::size_t i = 0; i < d.points.size(); ++i) {
    const Point2 unit = odd.file.world.box.unit(odd.file.routes[0].points[i]);
    EXPECT_EQ(unit == d.points[i], odd.inexact == 0);
  }
}

TEST(MapFileExport, GivesRoutesTheirOwnBoxOnlyWhenTheWorldsDiffers) {
  MapFile::World world;
  world.box = {{0, 0}, 2500};
  MapExport out = MapFile::exportMap("m", "M", "", {square()}, world, {});
  EXPECT_FALSE(out.file.routes[0].box);
  world.box = {{0, 0}, 3000};
  out = MapFile::exportMap("m", "M", "", {square()}, world, {});
  EXPECT_EQ(out.file.routes[0].box, (MapFile::Box{{0, 0}, 2500}));
}

TEST(MapFileExport, CarriesCityDataAsOneLump) {
  RouteDesign a = square("a");
  RouteDesign b = square("b");
  for (RouteDesign* d : {&a, &b}) {
    d->dataFile = "town";
    d->dataSize = 2500;
  }
  MapFile::World world;
  world.box = {{0, 0}, 2500};
  const Bytes data = {'{', '}'};
  const MapExport out = MapFile::exportMap("m", "M", "", {a, b}, world, {{"town", data}});
  EXPECT_EQ(out.lumps, (std::map<std::string, Bytes>{{"town.json", data}}));
  ASSERT_EQ(out.file.world.lumps.size(), 1u);
  EXPECT_EQ(out.file.world.lumps[0], (MapFile::Lump{"town.json", "city", "", 0}));
  // The only city lump is read without being named.
  EXPECT_FALSE(out.file.routes[0].city);
  EXPECT_FALSE(out.file.routes[1].city);
  EXPECT_TRUE(out.notes.empty());
  EXPECT_NO_THROW(out.package());

  // A second city lump leaves each route naming its own.
  world.lumps = {{"other.json", "city", "", 0}};
  const MapExport two = MapFile::exportMap("m", "M", "", {a}, world, {{"town", data}});
  EXPECT_EQ(two.file.routes[0].city, "town.json");
}

TEST(MapFileExport, DataFileOfTheMapsOwnNetwork) {
  RouteDesign d = square();
  d.dataFile = "m";
  d.dataSize = 2500;
  MapFile::World world;
  world.box = {{0, 0}, 2500};
  expectExportError([&] { MapFile::exportMap("m", "M", "", {d}, world, {}); },
                    "sq reads Resources/m.json: pass it as city data");
  world.network = MapFile::Network{};
  const MapExport out = MapFile::exportMap("m", "M", "", {d}, world, {});
  EXPECT_TRUE(out.lumps.empty());
  EXPECT_TRUE(out.notes.empty());
  d.dataFile = "elsewhere";
  expectExportError([&] { MapFile::exportMap("m", "M", "", {d}, world, {}); },
                    "sq reads Resources/elsewhere.json: pass it as city data");
}

TEST(MapFileExport, NotesWhatTheWrittenFileDoesntGiveBack) {
  RouteDesign d = square();
  d.landmarks = {{"far", {1.2, 0.5}, 0}};
  MapExport out = MapFile::exportMap(d, std::nullopt);
  EXPECT_EQ(out.notes, (std::vector<std::string>{"sq: the world's landmarks don't give back the design's"}));

  // A world other than the design's own gives another river and data file.
  d = square();
  d.river = {{0, 0}, {1, 1}};
  MapFile::World world;
  world.box = {{0, 0}, 2500};
  world.network = MapFile::Network{};
  d.dataFile = "m";
  d.dataSize = 2500;
  out = MapFile::exportMap("m", "M", "", {d}, world, {});
  d.dataFile.reset();
  out = MapFile::exportMap("m", "M", "", {d}, world, {});
  EXPECT_EQ(out.notes, (std::vector<std::string>{"sq: the world's river doesn't give back the design's",
                                                 "sq: reads m instead of nothing"}));
}

// A split between two stretch starts of the design's lap, so the lap keeps it.
SplitDesign splitOnStretches(const RouteDesign& design) {
  const auto plain = MapLap::of(design);
  std::vector<double> starts;
  double at = 0;
  for (const Segment& s : plain->course().segments) {
    starts.push_back(at);
    at += s.length;
  }
  EXPECT_GE(starts.size(), 3u);
  return {starts[1] / plain->length(), starts[2] / plain->length(), {{0.5, 0.1}}, {}, std::nullopt, {}};
}

TEST(MapFileExport, TakesUndesignedForksFromTheLap) {
  // An id of its own: laps are cached by design id across the whole test binary.
  RouteDesign d = square("export-forked");
  d.splits = {splitOnStretches(square("export-forked-plain"))};
  const auto lap = MapLap::of(d);
  ASSERT_EQ(lap->forks().size(), 1u);
  const MapExport out = MapFile::exportMap(d, std::nullopt);
  const auto& legs = out.file.routes[0].forks.at(0).legs;
  const auto& alt = lap->forks()[0].altSegments;
  ASSERT_EQ(legs.size(), alt.size());
  for (std::size_t i = 0; i < legs.size(); ++i)
    EXPECT_EQ(legs[i], (MapFile::Leg{alt[i].length, alt[i].grade, alt[i].label, "road"}));
  EXPECT_EQ(
      out.notes,
      (std::vector<std::string>{"export-forked: fork 0's other road was generated in code; written out as " +
                                std::to_string(legs.size()) +
                                " designed legs (its sign will say the road's name, not HILLS/FLATS)"}));

  RouteDesign lost = square("lost");
  lost.splits = {d.splits[0], {0.6, 0.6, {}, {}, std::nullopt, {}}};
  expectExportError([&] { MapFile::exportMap(lost, std::nullopt); },
                    "lost: fork 1 has no designed legs and its lap leaves it out");
}

TEST(MapFileExport, WritesTheIndexOnlyWhenItIsOneOrMore) {
  RouteDesign d = square();
  d.index = 0;
  EXPECT_FALSE(MapFile::exportMap(d, std::nullopt).file.routes[0].json().asObject()->find("index"));
  d.index = 3;
  EXPECT_TRUE(MapFile::exportMap(d, std::nullopt).file.routes[0].json().asObject()->find("index"));
}

TEST(MapFileExport, BoxHoldingSeveralBoxes) {
  using Box = MapFile::Box;
  EXPECT_EQ(MapFile::boxHolding({}), (Box{{0, 0}, 0}));
  EXPECT_EQ(MapFile::boxHolding({{{0, 0}, 100}, {{150, 20}, 100}}), (Box{{0, 0}, 250}));
  EXPECT_EQ(MapFile::boxHolding({{{10, 10}, 5}, {{0, 0}, 100}}), (Box{{0, 0}, 100}));
  EXPECT_EQ(MapFile::boxHolding({{{0, -50}, 10}, {{-5, 0}, 10}}), (Box{{-5, -50}, 60}));
}

TEST(MapFileExport, FindsTheResourcesFolder) {
  const fs::path root = fs::temp_directory_path() / ("tavik-res-" + std::to_string(::getpid()));
  fs::create_directories(root / "Content" / "Zaza");
  fs::create_directories(root / "a" / "b" / "c");
  std::ofstream(root / "Content" / "Zaza" / "zaza.json") << "{}";
  EXPECT_EQ(MapFile::findResources(root / "a" / "b" / "c" / "file.txt"), root / "Content");
  EXPECT_EQ(MapFile::findResources(root / "a" / "b" / ".." / "b" / "c"), root / "Content");
  EXPECT_FALSE(MapFile::findResources("/"));
  fs::remove_all(root);
}

TEST(MapFileExport, ExportsTheBuiltInPacks) {
  const auto& packs = BuiltInPacks::packs();
  const fs::path resources = fs::temp_directory_path() / ("tavik-cities-" + std::to_string(::getpid()));
  fs::create_directories(resources / "Cities" / "Meadow");
  std::ofstream(resources / "Cities" / "Meadow" / "meadow.json") << "{\"city\":1}";
  const auto exports = MapExport::builtIns(resources, packs);
  fs::remove_all(resources);
  ASSERT_EQ(exports.size(), packs.size());
  const MapExport& out = exports.at(0);
  EXPECT_EQ(out.file.id, packs[0].file.id);
  EXPECT_EQ(out.file.license, packs[0].file.license);
  EXPECT_EQ(out.lumps.at("meadow.json"), (Bytes{'{', '"', 'c', 'i', 't', 'y', '"', ':', '1', '}'}));
  EXPECT_EQ(out.inexact, 0);
  // Every built-in design is registered for riding with others.
  EXPECT_TRUE(out.file.routes[0].multiplayer);
  expectExportError([&] { MapExport::builtIns("/nonexistent", packs); },
                    "meadow-loop reads Resources/meadow.json: pass it as city data");
}

TEST(MapLapLikeness, ComparesHowLapsRide) {
  RouteDesign a = square("like-a");
  RouteDesign b = square("like-b");
  b.blurb = "Another blurb.";
  EXPECT_TRUE(MapLap::of(a)->ridesLike(*MapLap::of(b)));

  RouteDesign renamed = square("like-renamed");
  renamed.legs.back().name = "Finish";
  ASSERT_FALSE(MapLap::of(a)->segments().empty());
  EXPECT_FALSE(MapLap::of(a)->ridesLike(*MapLap::of(renamed)));

  RouteDesign windy = square("like-windy");
  windy.wind = {{0, 0.5, 3, 180}};
  EXPECT_FALSE(MapLap::of(a)->ridesLike(*MapLap::of(windy)));
  RouteDesign steeper = square("like-steeper");
  steeper.legs[1].grade = 4;
  EXPECT_FALSE(MapLap::of(a)->ridesLike(*MapLap::of(steeper)));
}

}  // namespace
}  // namespace tavik
