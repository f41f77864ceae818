// A GPX fixture made into a map folder through the maker's stages in the
// order a make runs them, then written and checked from disk.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/Container/MapLimits.h"
#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Container/MapWadLimits.h"
#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Model/MapFile.h"
#include "Tavik_Zaza/Maker/GPXTrack.h"
#include "Tavik_Zaza/Maker/LoopPath.h"
#include "Tavik_Zaza/Maker/MapMakerError.h"
#include "Tavik_Zaza/Maker/MapMakerFiles.h"
#include "Tavik_Zaza/Maker/MapMakerProfile.h"
#include "Tavik_Zaza/Maker/TerrainTiles.h"
#include "Tavik_Zaza/Maker/TrackAnalysis.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

Bytes fixture(const std::string& name) {
  std::ifstream in(std::string(TAVIK_TEST_DATA) + "/gpx/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return toBytes(s.str());
}

// A smooth synthetic ground over a few kilometres round the track.
TerrainDEM hills(GeoFrame::LatLon origin) {
  TerrainDEM dem;
  dem.zoom = 13;
  auto [gx, gy] = TerrainTiles::pixel(origin.lat + 0.1, origin.lon - 0.15, dem.zoom);
  dem.px0 = std::int64_t(gx);
  dem.py0 = std::int64_t(gy);
  dem.width = dem.height = 1024;
  for (std::int64_t y = 0; y < dem.height; ++y)
    for (std::int64_t x = 0; x < dem.width; ++x)
      dem.samples.push_back(float(700 + 120 * std::sin(double(x) / 90) * std::cos(double(y) / 120)));
  return dem;
}

MapMakerFiles::Made make(const GPXTrack& track, MapMaker::Options options) {
  MapMakerFiles::Made made;
  made.options = options;
  made.identity = MapMakerFiles::identity(options);
  TrackAnalysis analysis(track);
  LoopPath path(analysis, options.wayBack);
  const std::size_t start = path.startIndex(), m = path.path.size();
  std::vector<Point2> ring(m);
  std::vector<std::optional<double>> ringHeights(m);
  for (std::size_t k = 0; k < m; ++k)
    ring[k] = path.path[(k + start) % m], ringHeights[k] = path.ele[(k + start) % m];
  made.controlPoints = path.controlPoints(start, 2.0, 15000);

  Point2 lo = ring[0], hi = ring[0];
  for (Point2 p : ring)
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  const double G = std::max(hi.x - lo.x, hi.y - lo.y);
  const double S = 10 * std::ceil((G + 2 * std::max(0.3 * G, 2500.0)) / 10);
  const Point2 c = (lo + hi) * 0.5;
  made.box = {{10 * std::floor((c.x - S / 2) / 10), 10 * std::floor((c.y - S / 2) / 10)}, S};
  made.geo = analysis.frame.origin;
  made.tightestBend = path.tightestBend();
  made.oneRoadBothWays = path.retraced;
  made.wayBackInForce = options.wayBack;

  // The lap is measured on the curve the route design draws through the control points.
  made.legs = {{1000, 0, {}, false}};
  JSONValue provisional =
      MapMakerFiles::mapJSON(made.identity, options, MapMakerFiles::worldJSON(made),
                             MapMakerFiles::routeJSON(made.identity, made.controlPoints,
                                                      {MapMakerFiles::legJSON(made.legs[0])}, 0, {}),
                             "", "CC-BY-4.0", std::nullopt);
  std::vector<MapIssue> warnings;
  MapFile file = MapFile::fromJSON(provisional, warnings);
  Polyline line = RouteDesign::fromMap(file, file.routes.at(0)).polyline(1600);
  const double raw = line.cum.back() * S;
  MapMakerProfile::Lap lap;
  lap.length = 10 * std::round(raw / 10);
  const std::size_t N = std::max<std::size_t>(16, std::size_t(lap.length / 10));
  for (std::size_t i = 0; i < N; ++i)
    lap.drawn.push_back(RouteDesign::point(line, double(i) / double(N)) * S + made.box.origin);
  lap.step = raw / double(N);
  made.lapLength = lap.length;
  made.drawn = lap.drawn;

  std::vector<double> profile(N);
  if (options.heights == MapMaker::HeightSource::gpx) {
    auto filled = MapMaker::fillHeights(ringHeights, ring);
    auto places = ProfileFitter::follow(lap.drawn, ring);
    for (std::size_t i = 0; i < N; ++i) {
      double w = std::floor(places[i]);
      std::size_t j = std::size_t(w) % m;
      profile[i] = filled[j] + (filled[(j + 1) % m] - filled[j]) * (places[i] - w);
    }
    double lowest = *std::min_element(profile.begin(), profile.end());
    if (lowest < 1)
      for (double& h : profile) h += 1 - lowest;
  } else {
    auto ground = MapMakerProfile::layGround(hills(made.geo), made.geo, made.box, lap.drawn, profile);
    made.grid = MapMaker::quantise(ground.samples, ground.n, ground.n, made.box.origin, ground.cell,
                                   ground.lift, 0.3);
  }
  auto fitted = MapMakerProfile::fit(profile, lap, options.heights, MapMakerProfile::axesOf(path, lap.drawn));
  MapMakerProfile::Names names({}, lap.length);
  made.legs = MapMakerProfile::addSprints(fitted.legs, lap, names);
  made.climbs = MapMakerProfile::nameClimbs(made.legs, lap, track.waypoints, made.geo, names).size();
  made.startHeight = fitted.startHeight;
  made.regions =
      MapMaker::altitudeRegions(lap.drawn, fitted.profile, lap.step, lap.length, made.geo.lat,
                                std::fabs(made.geo.lat) < 44.5 ? "mediterranean" : "temperate", made.box);
  return made;
}

class MakerEndToEnd : public ::testing::Test {
 protected:
  fs::path root = fs::temp_directory_path() / ("tavik-maker-e2e-" + std::to_string(::getpid()));
  void SetUp() override { fs::remove_all(root); }
  void TearDown() override { fs::remove_all(root); }

  MapMaker::Result writtenAndChecked(const MapMakerFiles::Made& made) {
    MapMaker::Result result = MapMakerFiles::finish(made);
    MapMaker::write(result.files, root / result.id);
    MapWad wad = MapWad::read(root / result.id, MapWadLimits::standard);
    MapReport report = MapValidation::check(wad, MapLimits::standard, MapWadLimits::standard, {});
    for (const auto& issue : report.errors()) ADD_FAILURE() << issue.description();
    EXPECT_TRUE(report.ok());
    return result;
  }
};

TEST_F(MakerEndToEnd, TrackHeightsMakeAMapThatPassesTheCheck) {
  MapMaker::Options options("  Lac   et Col ");
  options.heights = MapMaker::HeightSource::gpx;
  options.created = "2026-06-14";
  auto made = make(GPXTrack::parse(fixture("loop.gpx")), options);
  auto result = writtenAndChecked(made);
  EXPECT_EQ(result.id, "lac-et-col");
  EXPECT_FALSE(result.files.contains("heights.png"));
  EXPECT_TRUE(result.files.contains("theme.json"));
  auto map = JSONValue::parse(result.files.at("map.json"));
  const auto& o = *map.asObject();
  EXPECT_EQ(*o.find("license")->asString(), "CC-BY-4.0");
  EXPECT_FALSE(o.contains("credits"));
  EXPECT_FALSE(o.find("world")->asObject()->contains("terrain"));
  EXPECT_EQ(*o.find("created")->asString(), "2026-06-14");
  EXPECT_EQ(result.files.at("map.json"), map.prettyData());
  EXPECT_EQ(result.summary.rfind("9.", 0), 0u) << result.summary;
  EXPECT_NE(o.find("blurb"), nullptr);
  EXPECT_EQ(made.climbs, 1u);
  bool namedAfterWaypoint = false;
  for (const auto& leg : made.legs) namedAfterWaypoint |= leg.name == "Climb to Col des Saisies";
  EXPECT_TRUE(namedAfterWaypoint);
}

TEST_F(MakerEndToEnd, TerrainHeightsBringAGridAndTheirCredit) {
  MapMaker::Options options("Evening loop");
  auto result = writtenAndChecked(make(GPXTrack::parse(fixture("gaps.gpx")), options));
  EXPECT_TRUE(result.files.contains("heights.png"));
  auto map = JSONValue::parse(result.files.at("map.json"));
  const auto& o = *map.asObject();
  EXPECT_EQ(*o.find("credits")->asString(),
            "Heights: Terrain Tiles (Mapzen, AWS Open Data; SRTM, GMTED2010, ETOPO1).");
  EXPECT_TRUE(o.find("world")->asObject()->find("terrain")->asObject()->contains("base"));
}

TEST_F(MakerEndToEnd, AnOutAndBackIsMirroredAndTheGapsAreFilled) {
  MapMaker::Options options("Lakeside");
  options.heights = MapMaker::HeightSource::gpx;
  options.wayBack = WayBack::sameWay;
  auto made = make(GPXTrack::parse(fixture("out-and-back.gpx")), options);
  EXPECT_TRUE(made.oneRoadBothWays);
  auto result = writtenAndChecked(made);
  EXPECT_NE(JSONValue::parse(result.files.at("map.json"))
                .asObject()
                ->find("blurb")
                ->asString()
                ->find("out-and-back"),
            std::string::npos);

  MapMaker::Options climb("Climb to the Pass");
  climb.heights = MapMaker::HeightSource::gpx;
  climb.wayBack = WayBack::sameWay;
  writtenAndChecked(make(GPXTrack::parse(fixture("climb.gpx")), climb));
}

TEST_F(MakerEndToEnd, AFailedCheckNamesItsFirstErrors) {
  MapMaker::Options options("Lac et Col");
  options.heights = MapMaker::HeightSource::gpx;
  auto made = make(GPXTrack::parse(fixture("loop.gpx")), options);
  made.controlPoints.resize(1);
  try {
    MapMakerFiles::finish(made);
    FAIL() << "the check passed";
  } catch (const MapMakerError& e) {
    std::string message = e.description();
    EXPECT_EQ(message.rfind("The map didn't pass Tavik's check:\nerror", 0), 0u) << message;
    EXPECT_NE(message.back(), '\n');
  }
}

}  // namespace
}  // namespace tavik
