// The whole make through stand-in providers: the stages' order and progress,
// every refusal, cancels at each point, and the optional stages failing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "MakerFakes.h"
#include "TavikFoundation/Web/HttpClient.h"
#include "Tavik_Zaza/Maker/MakerText.h"
#include "Tavik_Zaza/Maker/MapMaker.h"
#include "Tavik_Zaza/Maker/MapMakerError.h"
#include "Tavik_Zaza/Maker/MapMakerScenery.h"
#include "Tavik_Zaza/Maker/TrackAnalysis.h"
#include "Tavik_Zaza/Maker/WebFetch.h"
#include "TrackFixtures.h"

namespace tavik {
namespace {

using testing::FakeOSM;
using testing::FakeTerrain;

// A 9 km loop with one hill on it.
TrackAnalysis loop(double circumference = 9000, bool heights = true, double spacing = 10) {
  auto points = fixtures::circle(circumference, spacing);
  std::vector<std::optional<double>> ele;
  if (heights)
    for (std::size_t i = 0; i < points.size(); ++i)
      ele.push_back(300 + 60 * std::sin(2 * std::numbers::pi * double(i) * spacing / circumference));
  return TrackAnalysis(fixtures::track(points, ele), fixtures::frame);
}

TrackAnalysis oneWay(double length, double spacing = 10) {
  return TrackAnalysis(fixtures::track(fixtures::line(length, spacing)), fixtures::frame);
}

RoadWay road(std::int64_t id, const std::string& name, const std::vector<Point2>& points) {
  std::vector<std::int64_t> nodes;
  for (std::size_t i = 0; i < points.size(); ++i) nodes.push_back(id * 100000 + std::int64_t(i));
  return RoadWay(id, {{"highway", "residential"}, {"name", name}}, nodes, points);
}

struct Report {
  double fraction;
  std::string text;
};

struct Maker {
  MapMaker::Options options{"Hill Loop"};
  FakeOSM osm;
  FakeTerrain terrain{fixtures::frame.origin};
  HttpCancel cancel;
  std::vector<Report> reports;
  std::function<void(const Report&)> onReport;

  Maker() { options.created = "2026-12-18"; }

  MapMaker::Result make(const TrackAnalysis& analysis, MapMakerOSM* source, const TerrainSource* heights) {
    return MapMaker::make(
        analysis, options, source, heights,
        [this](double f, const std::string& text) {
          reports.push_back({f, text});
          if (onReport) onReport(reports.back());
        },
        &cancel);
  }
  std::string failure(const TrackAnalysis& analysis, MapMakerOSM* source, const TerrainSource* heights) {
    try {
      make(analysis, source, heights);
    } catch (const MapMakerError& e) {
      return e.description();
    }
    return "made";
  }
  static JSONValue mapOf(const MapMaker::Result& r) { return JSONValue::parse(r.files.at("map.json")); }
  static const JSONObject& routeOf(const JSONValue& map) {
    return *map.asObject()->find("routes")->asArray()->at(0).asObject();
  }
};

class Make : public ::testing::Test, public Maker {};

TEST_F(Make, TerrainMakeRunsEveryStageInOrder) {
  options.layers = {"water"};
  const auto analysis = loop();
  osm.ways = {road(1, "Via Roma", fixtures::circle(9000, 20))};
  osm.result.credit = "Map data \u00A9 OpenStreetMap contributors (ODbL).";
  osm.result.notes = {"2 lakes"};
  osm.result.lakes = {
      JSONValue::parse(R"({"points": [[50, 2000], [250, 2000], [250, 2200]], "level": 300})")};
  auto result = make(analysis, &osm, &terrain);

  const std::vector<Report> want = {{0.02, "Reading the track\u2026"},
                                    {0.1, "Downloading the terrain's heights\u2026"},
                                    {0.1, "Downloading the terrain's heights\u2026"},
                                    {0.25, "Downloading the terrain's heights\u2026"},
                                    {0.4, "Downloading the terrain's heights\u2026"},
                                    {0.4, "Laying out the ground\u2026"},
                                    {0.45, "Fitting the lap's profile\u2026"},
                                    {0.5, "Reading the roads' names\u2026"},
                                    {0.55, "Bringing in OpenStreetMap\u2026"},
                                    {0.725, "Planting the trees\u2026"},
                                    {0.92, "Writing the map\u2026"},
                                    {0.95, "Drawing the card\u2026"},
                                    {0.97, "Checking the map\u2026"},
                                    {1, "Done"}};
  ASSERT_EQ(reports.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(reports[i].fraction, want[i].fraction, 1e-12) << i;
    EXPECT_EQ(reports[i].text, want[i].text) << i;
  }

  EXPECT_TRUE(result.report.ok());
  for (const char* file : {"map.json", "theme.json", "heights.png", "preview.png"})
    EXPECT_TRUE(result.files.contains(file)) << file;
  EXPECT_EQ(result.id, "hill-loop");
  EXPECT_EQ(result.brought, std::vector<std::string>{"2 lakes"});
  EXPECT_EQ(result.summary.rfind("9.0 km lap, ", 0), 0u) << result.summary;

  // One download at 10 m a pixel over the box widened by two cells.
  EXPECT_EQ(terrain.calls, 1);
  EXPECT_DOUBLE_EQ(terrain.box[4], 10);
  const auto map = mapOf(result);
  const auto& world = *map.asObject()->find("world")->asObject();
  const double S = *world.find("box")->asObject()->find("size")->asNumber();
  EXPECT_GE(S, 5000);
  EXPECT_NEAR((terrain.box[2] - terrain.box[0]) * GeoFrame::metresPerDegreeLat, S + 40, 1);
  EXPECT_EQ(*map.asObject()->find("license")->asString(), "ODbL-1.0");
  EXPECT_TRUE(world.find("terrain")->asObject()->contains("lakes"));
  EXPECT_EQ(*routeOf(map).find("streets")->asArray()->at(0).asObject()->find("name")->asString(), "Via Roma");

  // The scenery was asked over the map's box along the drawn curve, on the grid's ground.
  ASSERT_TRUE(osm.asked);
  EXPECT_EQ(osm.asked->name, "Hill Loop");
  EXPECT_EQ(osm.asked->routeNames, std::vector<std::string>{"Hill Loop"});
  EXPECT_EQ(osm.asked->routes.at(0).size(), 1601u);  // the closed curve's 1600 samples
  EXPECT_EQ(osm.asked->box.size, S);
  EXPECT_EQ(osm.asked->layers, options.layers);
  EXPECT_NEAR(osm.asked->worldOrigin.y, 9000 / (2 * std::numbers::pi), 30);
  const double ground = osm.asked->ground({0, 0});
  EXPECT_GT(ground, 500);
  EXPECT_LT(ground, 900);
}

TEST_F(Make, TrackHeightsWithoutProvidersNeedNothingFromOutside) {
  options.heights = MapMaker::HeightSource::gpx;
  options.layers = {"water"};
  auto result = make(loop(), nullptr, nullptr);
  std::vector<std::string> texts;
  for (const auto& r : reports) texts.push_back(r.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Reading the track\u2026", "Fitting the lap's profile\u2026",
                                             "Writing the map\u2026", "Drawing the card\u2026",
                                             "Checking the map\u2026", "Done"}));
  EXPECT_TRUE(result.report.ok());
  EXPECT_FALSE(result.files.contains("heights.png"));
  EXPECT_TRUE(result.files.contains("preview.png"));
  EXPECT_TRUE(result.notes.empty());
  const auto map = mapOf(result);
  EXPECT_EQ(*map.asObject()->find("license")->asString(), "CC-BY-4.0");
  EXPECT_FALSE(routeOf(map).contains("streets"));
  // The lowest point of a lap whose track dips below 1 m is lifted to 1 m.
  EXPECT_GT(*routeOf(map).find("startHeight")->asNumber(), 1);
}

TEST_F(Make, EachRefusalWithItsText) {
  auto refused = [&](const std::string& text) {
    EXPECT_EQ(text.find("made"), std::string::npos);
    return text;
  };
  options.id = "X";
  EXPECT_EQ(failure(loop(), &osm, &terrain),
            "\u201CX\u201D can't be a map's id: 2\u201340 of a\u2013z, 0\u20139 and hyphens.");
  options.id.reset();

  options.wayBack = WayBack::byRoads;
  reports.clear();
  EXPECT_EQ(failure(oneWay(5000), nullptr, &terrain),
            "Finding the way back by the roads needs OpenStreetMap, which isn't available here. Choose "
            "\u201CA straight line back\u201D or \u201CBack the same way\u201D.");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].fraction, 0.02);

  const auto far = oneWay(60500, 50);
  const double d = std::hypot(far.path.back().x - far.path.front().x, far.path.back().y - far.path.front().y);
  ASSERT_GE(d, 60000);
  EXPECT_EQ(failure(far, &osm, &terrain), "The track ends " + makertext::fixed(d / 1000, 1) +
                                              " km from its start: too far to find a way back by the roads. "
                                              "Choose \u201CBack the same way\u201D or "
                                              "\u201CA straight line back\u201D.");
  EXPECT_EQ(osm.roadCalls, 0);
  EXPECT_EQ(
      failure(oneWay(5000), &osm, &terrain),
      "No roads were found joining the track's end back to its start (5.0 km apart). Choose \u201CBack the "
      "same way\u201D or \u201CA straight line back\u201D.");
  EXPECT_EQ(osm.roadCalls, 1);

  options.wayBack = WayBack::straight;
  EXPECT_EQ(failure(oneWay(160000, 100), &osm, &terrain),
            "The track spans 160.0 km: a map is at most 200 km across.");

  options.wayBack = WayBack::asRecorded;
  std::string tooShort = refused(failure(loop(1500), &osm, &terrain));
  EXPECT_EQ(tooShort.rfind("The lap would be only 1.", 0), 0u) << tooShort;
  EXPECT_NE(tooShort.find(
                " km round: a lap is 2 to 300 km. Choose a longer track, or \u201CBack the same way\u201D to "
                "double it."),
            std::string::npos);
  std::string tooLong = refused(failure(loop(320000, true, 100), &osm, &terrain));
  EXPECT_EQ(tooLong.rfind("The lap would be 3", 0), 0u) << tooLong;
  EXPECT_NE(tooLong.find(" km round: a lap is at most 300 km."), std::string::npos);

  options.heights = MapMaker::HeightSource::gpx;
  EXPECT_EQ(failure(loop(9000, false), &osm, &terrain),
            "This GPX file has no heights in it. Choose \u201CFrom the terrain\u201D for the heights.");
  EXPECT_EQ(terrain.calls, 0);
}

TEST_F(Make, TheWayBackByTheRoads) {
  options.wayBack = WayBack::byRoads;
  options.nameRoads = false;
  options.heights = MapMaker::HeightSource::gpx;
  const auto analysis =
      TrackAnalysis(fixtures::track(fixtures::line(5000, 10), std::vector<std::optional<double>>(501, 200.0)),
                    fixtures::frame);
  // Round by a road 300 m to the south: a loop.
  osm.ways = {road(1, "Strada", {{5000, 0}, {5000, 300}, {2500, 300}, {0, 300}, {0, 0}})};
  auto result = make(analysis, &osm, nullptr);
  EXPECT_TRUE(result.brought.empty());
  EXPECT_EQ(reports[1].text, "Finding the way back by the roads\u2026");
  EXPECT_EQ(*mapOf(result).asObject()->find("license")->asString(), "ODbL-1.0");
  EXPECT_FALSE(mapOf(result).asObject()->find("world")->asObject()->contains("oneRoadBothWays"));

  // Back along the road it came by: ridden back the same way.
  osm.ways = {road(2, "Strada", fixtures::line(5000, 250))};
  result = make(analysis, &osm, nullptr);
  EXPECT_EQ(result.brought,
            std::vector<std::string>{
                "The shortest way back is the road you came by, so it's ridden back the same way"});
  EXPECT_EQ(*mapOf(result).asObject()->find("license")->asString(), "ODbL-1.0");
  EXPECT_NE(mapOf(result).asObject()->find("blurb")->asString()->find("out-and-back"), std::string::npos);
}

TEST_F(Make, CancelAtEachPoint) {
  struct Case {
    const char* where;
    std::function<void(Maker&)> arrange;
    const char* lastText;
    bool oneWay = false;
  };
  auto cancelAt = [](const char* text) {
    return [text](Maker& t) {
      t.onReport = [&t, text](const Report& r) {
        if (r.text == text) t.cancel.cancel();
      };
    };
  };
  const std::vector<Case> cases = {
      {"before the lap path", cancelAt("Reading the track\u2026"), "Reading the track\u2026"},
      {"after the road route",
       [](Maker& t) {
         t.options.wayBack = WayBack::byRoads;
         t.osm.ways = {road(1, "Strada", {{5000, 0}, {5000, 300}, {0, 300}, {0, 0}})};
         t.osm.onRoads = [&t] { t.cancel.cancel(); };
       },
       "Finding the way back by the roads\u2026", true},
      {"while the terrain downloads",
       [](Maker& t) {
         t.terrain.during = [&t] {
           t.cancel.cancel();
           throw TaskCancelled();
         };
       },
       "Downloading the terrain's heights\u2026"},
      {"while the ground is laid out", cancelAt("Laying out the ground\u2026"),
       "Laying out the ground\u2026"},
      {"while the names are read",
       [](Maker& t) {
         t.osm.onRoads = [&t] {
           t.cancel.cancel();
           throw std::runtime_error("the connection was closed");
         };
       },
       "Reading the roads' names\u2026"},
      {"before the scenery",
       [](Maker& t) {
         t.options.layers = {"water"};
         t.osm.onRoads = [&t] { t.cancel.cancel(); };
       },
       "Reading the roads' names\u2026"},
      {"in the scenery's place", [](Maker& t) { t.osm.onRoads = [&t] { t.cancel.cancel(); }; },
       "Reading the roads' names\u2026"},
      {"while the scenery is built",
       [](Maker& t) {
         t.options.layers = {"water"};
         t.osm.onScenery = [&t] {
           t.cancel.cancel();
           throw std::runtime_error("the connection was closed");
         };
       },
       "Planting the trees\u2026"},
      {"after the scenery",
       [](Maker& t) {
         t.options.layers = {"water"};
         t.osm.onScenery = [&t] { t.cancel.cancel(); };
       },
       "Planting the trees\u2026"},
  };
  const auto analysis = loop();
  const auto line = oneWay(5000);
  for (const auto& c : cases) {
    Maker t;
    c.arrange(t);
    const int scenery = t.osm.sceneryCalls;
    EXPECT_THROW(t.make(c.oneWay ? line : analysis, &t.osm, &t.terrain), TaskCancelled) << c.where;
    ASSERT_FALSE(t.reports.empty()) << c.where;
    EXPECT_EQ(t.reports.back().text, c.lastText) << c.where;
    if (std::string(c.where) == "before the scenery" || std::string(c.where) == "in the scenery's place")
      EXPECT_EQ(t.osm.sceneryCalls, scenery) << c.where;
  }
}

TEST_F(Make, ACancelWhileALargeGroundIsLaidOutEndsBeforeTheRest) {
  // A loop 14 km across: a box of 23 km and a grid of 2291 × 2291 samples.
  onReport = [&](const Report& r) {
    if (r.text == "Laying out the ground\u2026") cancel.cancel();
  };
  EXPECT_THROW(make(loop(45000, true, 20), nullptr, &terrain), TaskCancelled);
  EXPECT_EQ(reports.back().text, "Laying out the ground\u2026");
}

TEST_F(Make, OptionalStagesFailWithTheirNotes) {
  const auto analysis = loop();
  osm.onRoads = [] { throw std::runtime_error("it took too long"); };
  auto result = make(analysis, &osm, &terrain);
  ASSERT_FALSE(result.notes.empty());
  EXPECT_EQ(result.notes[0],
            "The roads' names couldn't be read from OpenStreetMap (it took too long); the climbs have names "
            "of their "
            "own.");
  auto map = mapOf(result);
  EXPECT_FALSE(routeOf(map).contains("streets"));
  EXPECT_EQ(*map.asObject()->find("license")->asString(), "CC-BY-4.0");

  // Both fail: two notes, names first; the map is still made without scenery.
  options.layers = {"water", "trees"};
  osm.onScenery = [] { throw std::runtime_error("no answer"); };
  result = make(analysis, &osm, &terrain);
  ASSERT_GE(result.notes.size(), 2u);
  EXPECT_EQ(result.notes[1],
            "OpenStreetMap's scenery couldn't be brought in (no answer). The map has its route, heights and "
            "country; add "
            "scenery later in Plan or Look.");
  EXPECT_EQ(*mapOf(result).asObject()->find("license")->asString(), "CC-BY-4.0");
  EXPECT_TRUE(result.report.ok());

  // The scenery fails but the names were read: still OpenStreetMap's licence.
  osm.onRoads = nullptr;
  osm.ways = {road(1, "Via Roma", fixtures::circle(9000, 20))};
  result = make(analysis, &osm, &terrain);
  EXPECT_EQ(result.notes.at(0).rfind("OpenStreetMap's scenery couldn't", 0), 0u);
  EXPECT_EQ(*mapOf(result).asObject()->find("license")->asString(), "ODbL-1.0");

  // Names asked for with no OpenStreetMap at all: no note, no streets.
  result = make(analysis, nullptr, &terrain);
  EXPECT_TRUE(std::none_of(result.notes.begin(), result.notes.end(),
                           [](const std::string& n) { return n.rfind("The roads'", 0) == 0; }));
  EXPECT_FALSE(routeOf(mapOf(result)).contains("streets"));
}

TEST_F(Make, ProviderErrorsEndTheMakeUnchanged) {
  terrain.during = [] { throw TerrainError("The terrain's heights couldn't be downloaded."); };
  EXPECT_THROW(make(loop(), &osm, &terrain), TerrainError);
  options.wayBack = WayBack::byRoads;
  osm.onRoads = [] { throw std::runtime_error("offline"); };
  EXPECT_THROW(make(oneWay(5000), &osm, &terrain), std::runtime_error);
}

TEST(MapMakerScenery, MergesRegionsRiversAndTheFlag) {
  using Region = MapMaker::Region;
  const Region temperate{"Countryside", "village", {0, 0}, 900, std::string("temperate")};
  const Region snow{"Snowfields", "snow", {5, 5}, 900, std::string("alpine")};
  const Region langhe{"Langhe", "hills", {1, 2}, 300, std::nullopt};
  SceneryResult scenery;
  scenery.regions = {langhe};
  scenery.rivers = {JSONValue::string("first"), JSONValue::string("second"), JSONValue::string("third")};

  auto merged = MapMakerScenery::merge({temperate, snow}, &scenery);
  EXPECT_EQ(merged.regions, (std::vector<Region>{snow, langhe}));
  EXPECT_TRUE(merged.followRegions);  // two biomes by altitude
  EXPECT_EQ(merged.rivers, std::vector<JSONValue>{JSONValue::string("first")});

  merged = MapMakerScenery::merge({temperate}, &scenery);
  EXPECT_EQ(merged.regions, std::vector<Region>{langhe});
  EXPECT_FALSE(merged.followRegions);
  scenery.followRegions = true;
  EXPECT_TRUE(MapMakerScenery::merge({temperate}, &scenery).followRegions);

  // No scenery regions: the altitude regions stay and the scenery's flag is ignored.
  scenery.regions.clear();
  merged = MapMakerScenery::merge({temperate}, &scenery);
  EXPECT_EQ(merged.regions, std::vector<Region>{temperate});
  EXPECT_FALSE(merged.followRegions);
  merged = MapMakerScenery::merge({temperate, snow}, nullptr);
  EXPECT_EQ(merged.regions, (std::vector<Region>{temperate, snow}));
  EXPECT_TRUE(merged.followRegions);
  EXPECT_TRUE(merged.rivers.empty());
}

}  // namespace
}  // namespace tavik
