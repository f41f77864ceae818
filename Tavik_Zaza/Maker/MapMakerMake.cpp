// The driver of a make: the stages in their order, the limits that refuse a
// map, the progress the author sees, and the cancel points.
#include <algorithm>
#include <cmath>
#include <memory>

#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Model/MapFile.h"
#include "TavikNet/Bytes/UUID.h"
#include "Tavik_Zaza/Maker/LoopPath.h"
#include "Tavik_Zaza/Maker/MakerText.h"
#include "Tavik_Zaza/Maker/MapCard.h"
#include "Tavik_Zaza/Maker/MapMaker.h"
#include "Tavik_Zaza/Maker/MapMakerError.h"
#include "Tavik_Zaza/Maker/MapMakerFiles.h"
#include "Tavik_Zaza/Maker/MapMakerProfile.h"
#include "Tavik_Zaza/Maker/MapMakerScenery.h"
#include "Tavik_Zaza/Maker/PlaneMath.h"
#include "Tavik_Zaza/Maker/RoadRouter.h"
#include "Tavik_Zaza/Maker/TerrainSource.h"
#include "Tavik_Zaza/Maker/TrackAnalysis.h"
#include "Tavik_Zaza/Maker/WebFetch.h"

namespace tavik {

namespace {

constexpr double farthestWayBack = 60000;
constexpr double roadReach = 400;
constexpr double widestMap = 200000;
constexpr double shortestLap = 2000;
constexpr double longestLap = 300000;
constexpr std::size_t curveSamples = 1600;
constexpr int ownTerrainTiles = 144;

std::string km(double metres) {
  return makertext::fixed(metres / 1000, 1) + " km";
}

class Make {
 public:
  Make(const TrackAnalysis& analysis, const MapMaker::Options& options, MapMakerOSM* osm,
       const TerrainSource* terrain, const MapMaker::Progress& progress, const HttpCancel* cancel)
      : analysis_(analysis), osm_(osm), terrain_(terrain), progress_(progress), cancel_(cancel) {
    made_.options = options;
  }

  MapMaker::Result run() {
    names();
    const LoopPath path = lapPath();
    box(path);
    lapLength();
    drawnPoints();
    heights();
    profile(path);
    roadNamesSprintsAndClimbs();
    regions();
    scenery();
    ease();
    return finish();
  }

 private:
  const TrackAnalysis& analysis_;
  MapMakerOSM* osm_;
  const TerrainSource* terrain_;
  const MapMaker::Progress& progress_;
  const HttpCancel* cancel_;

  MapMakerFiles::Made made_;
  std::vector<Point2> ring_;
  std::vector<std::optional<double>> ringHeights_;
  Polyline curve_;
  double rawLength_ = 0;
  MapMakerProfile::Lap lap_;
  std::vector<double> profile_;  // raw, then the fitted lap's final heights
  std::optional<MapMakerProfile::Ground> ground_;
  MapMakerProfile::Fitted fitted_;
  std::vector<std::optional<std::string>> roadNames_;
  std::vector<MapMaker::Region> altitude_;

  void report(double fraction, const std::string& text) const {
    if (progress_) progress_(fraction, text);
  }
  void checkCancelled() const { checkCancel(cancel_); }

  // Stage 1: the title, identifier and author.
  void names() {
    report(0.02, "Reading the track\u2026");
    made_.identity = MapMakerFiles::identity(made_.options);
  }

  // Stage 2: the way back and the lap path.
  LoopPath lapPath() {
    made_.wayBackInForce = made_.options.wayBack;
    if (made_.options.wayBack != WayBack::byRoads) {
      checkCancelled();
      return LoopPath(analysis_, made_.options.wayBack);
    }
    if (!osm_)
      throw MapMakerError(
          "Finding the way back by the roads needs OpenStreetMap, which isn't available here. Choose "
          "\u201CA straight line back\u201D or \u201CBack the same way\u201D.");
    report(0.05, "Finding the way back by the roads\u2026");
    const Point2 end = analysis_.path.empty() ? Point2{} : analysis_.path.back();
    const Point2 start = analysis_.path.empty() ? Point2{} : analysis_.path.front();
    const double d = plane::distance(end, start);
    if (!(d < farthestWayBack))
      throw MapMakerError("The track ends " + km(d) +
                          " from its start: too far to find a way back by the roads. Choose \u201CBack the "
                          "same way\u201D or \u201CA straight line back\u201D.");
    const double margin = std::max(0.4 * d, 1500.0);
    const Point2 lo{std::min(end.x, start.x) - margin, std::min(end.y, start.y) - margin};
    const Point2 hi{std::max(end.x, start.x) + margin, std::max(end.y, start.y) + margin};
    const auto nw = analysis_.frame.latLon(lo), se = analysis_.frame.latLon(hi);
    auto ways = osm_->roads(se.lat, nw.lon, nw.lat, se.lon, analysis_.frame, cancel_);
    auto route = RoadRouter::route(end, start, ways, roadReach);
    if (!route || route->size() < 2)
      throw MapMakerError(
          "No roads were found joining the track's end back to its start (" + km(d) +
          " apart). Choose \u201CBack the same way\u201D or \u201CA straight line back\u201D.");
    checkCancelled();
    if (LoopPath::retraces(*route, analysis_.path)) {
      made_.brought.push_back(
          "The shortest way back is the road you came by, so it's ridden back the same way");
      made_.wayBackInForce = WayBack::sameWay;
      return LoopPath(analysis_, WayBack::sameWay, route);
    }
    return LoopPath(analysis_, WayBack::byRoads, route);
  }

  // Stage 3: the ring from the start, the control points and the map's square box.
  void box(const LoopPath& path) {
    const std::size_t start = path.startIndex(), m = path.path.size();
    ring_.resize(m);
    ringHeights_.resize(m);
    for (std::size_t k = 0; k < m; ++k) {
      ring_[k] = path.path[(k + start) % m];
      if (path.ele.size() == m) ringHeights_[k] = path.ele[(k + start) % m];
    }
    made_.controlPoints = path.controlPoints(start, 2.0, 15000);

    Point2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (Point2 p : ring_) {
      if (std::isnan(p.x) || std::isnan(p.y)) continue;
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    if (!(hi.x >= lo.x)) lo = hi = {0, 0};
    const double G = std::max(hi.x - lo.x, hi.y - lo.y);
    const double total = G + 2 * std::max(0.3 * G, 2500.0);
    if (total > widestMap)
      throw MapMakerError("The track spans " + km(G) + ": a map is at most 200 km across.");
    const double S = std::min(10 * std::ceil(total / 10), widestMap);
    const Point2 c = (lo + hi) * 0.5;
    made_.box = {{10 * std::floor((c.x - S / 2) / 10), 10 * std::floor((c.y - S / 2) / 10)}, S};
    made_.geo = analysis_.frame.origin;
    made_.tightestBend = path.tightestBend();
    made_.oneRoadBothWays = path.retraced;
  }

  JSONValue provisional(std::vector<JSONValue> legs, double startHeight) const {
    return MapMakerFiles::mapJSON(
        made_.identity, made_.options, MapMakerFiles::worldJSON(made_),
        MapMakerFiles::routeJSON(made_.identity, made_.controlPoints, std::move(legs), startHeight, {}), "",
        "CC-BY-4.0", std::nullopt);
  }

  // Stage 4: the lap measured on the curve the route design draws.
  void lapLength() {
    std::vector<MapIssue> warnings;
    MapFile file =
        MapFile::fromJSON(provisional({MapMakerFiles::legJSON({1000, 0, {}, false})}, 0), warnings);
    curve_ = RouteDesign::fromMap(file, file.routes.at(0)).polyline(curveSamples);
    rawLength_ = curve_.cum.empty() ? 0 : curve_.cum.back() * made_.box.size;
    const double L = 10 * std::round(rawLength_ / 10);
    if (L < shortestLap)
      throw MapMakerError("The lap would be only " + km(rawLength_) +
                          " round: a lap is 2 to 300 km. Choose a longer track, or \u201CBack the same "
                          "way\u201D to double it.");
    if (L > longestLap)
      throw MapMakerError("The lap would be " + km(rawLength_) + " round: a lap is at most 300 km.");
    lap_.length = made_.lapLength = L;
  }

  // Stage 5: points about 10 m apart round the lap, the first at its start.
  void drawnPoints() {
    const std::size_t N = std::max<std::size_t>(16, static_cast<std::size_t>(lap_.length / 10));
    lap_.drawn.resize(N);
    for (std::size_t i = 0; i < N; ++i)
      lap_.drawn[i] = RouteDesign::point(curve_, double(i) / double(N)) * made_.box.size + made_.box.origin;
    lap_.step = rawLength_ / double(N);
    made_.drawn = lap_.drawn;
    checkCancelled();
  }

  // Stage 6: a height for every drawn point, from the track or the ground.
  void heights() {
    if (made_.options.heights == MapMaker::HeightSource::gpx)
      trackHeights();
    else
      terrainHeights();
  }

  void trackHeights() {
    if (std::none_of(ringHeights_.begin(), ringHeights_.end(), [](const auto& h) { return h.has_value(); }))
      throw MapMakerError(
          "This GPX file has no heights in it. Choose \u201CFrom the terrain\u201D for the heights.");
    const auto filled = MapMaker::fillHeights(ringHeights_, ring_);
    const auto places = ProfileFitter::follow(lap_.drawn, ring_);
    const std::size_t m = ring_.size();
    profile_.resize(lap_.drawn.size());
    for (std::size_t i = 0; i < profile_.size(); ++i) {
      const double w = std::floor(places[i]);
      const std::size_t j = static_cast<std::size_t>(w) % m;
      profile_[i] = filled[j] + (filled[(j + 1) % m] - filled[j]) * (places[i] - w);
    }
    const double lowest = *std::min_element(profile_.begin(), profile_.end());
    if (lowest < 1)
      for (double& h : profile_) h += 1 - lowest;
    checkCancelled();
  }

  void terrainHeights() {
    const char* downloading = "Downloading the terrain's heights\u2026";
    report(0.1, downloading);
    const double cell = MapMakerProfile::cellFor(made_.box.size);
    std::unique_ptr<TerrainSource> own;
    const TerrainSource* source = terrain_;
    if (!source) {
      TerrainTiles tiles;
      if (made_.options.cache) tiles.cache = *made_.options.cache / "terrain";
      tiles.maxTiles = ownTerrainTiles;
      own = std::make_unique<TerrainTilesSource>(std::move(tiles));
      source = own.get();
    }
    const Point2 margin{2 * cell, 2 * cell};
    const auto nw = analysis_.frame.latLon(made_.box.origin - margin);
    const auto se =
        analysis_.frame.latLon(made_.box.origin + Point2{made_.box.size, made_.box.size} + margin);
    ground_.reset();
    {
      const TerrainDEM dem = source->dem(
          se.lat, nw.lon, nw.lat, se.lon, cell, [&](double p) { report(0.1 + 0.3 * p, downloading); },
          cancel_);
      report(0.4, "Laying out the ground\u2026");
      ground_ = MapMakerProfile::layGround(dem, made_.geo, made_.box, lap_.drawn, profile_, cancel_);
    }  // the elevation grid goes before anything else is made
  }

  // Stage 7: the profile smoothed and fitted into legs.
  void profile(const LoopPath& path) {
    report(0.45, "Fitting the lap's profile\u2026");
    fitted_ = MapMakerProfile::fit(profile_, lap_, made_.options.heights,
                                   MapMakerProfile::axesOf(path, lap_.drawn));
    profile_ = fitted_.profile;
    made_.startHeight = fitted_.startHeight;
  }

  // Stage 8: the roads' names, then the sprints and climbs named by them.
  void roadNamesSprintsAndClimbs() {
    if (made_.options.nameRoads && osm_) {
      report(0.5, "Reading the roads' names\u2026");
      auto read =
          MapMakerScenery::readNames(lap_.drawn, lap_.length, analysis_.frame, *osm_, made_.notes, cancel_);
      roadNames_ = std::move(read.along);
      made_.streets = std::move(read.streets);
      made_.namesRead = read.read;
    }
    MapMakerProfile::Names names(roadNames_, lap_.length);
    made_.legs = MapMakerProfile::addSprints(fitted_.legs, lap_, names);
    made_.climbs =
        MapMakerProfile::nameClimbs(made_.legs, lap_, analysis_.track.waypoints, made_.geo, names).size();
  }

  // Stage 9: regions by the heights along the lap.
  void regions() {
    const double lat = made_.geo.lat;
    altitude_ = MapMaker::altitudeRegions(lap_.drawn, profile_, lap_.step, lap_.length, lat,
                                          std::fabs(lat) < 44.5 ? "mediterranean" : "temperate", made_.box);
  }

  // Stage 10: OpenStreetMap's scenery, when asked for and available.
  void scenery() {
    checkCancelled();
    std::optional<SceneryResult> brought;
    if (!made_.options.layers.empty() && osm_) {
      report(0.55, "Bringing in OpenStreetMap\u2026");
      brought = MapMakerScenery::bring(request(), *osm_, progress_, made_.notes, cancel_);
      checkCancelled();
    }
    auto merged = MapMakerScenery::merge(altitude_, brought ? &*brought : nullptr);
    made_.regions = std::move(merged.regions);
    made_.followRegions = merged.followRegions;
    made_.rivers = std::move(merged.rivers);
    if (brought) {
      made_.brought.insert(made_.brought.end(), brought->notes.begin(), brought->notes.end());
      made_.scenery = std::move(brought);
    }
  }

  // The scenery's ground is the grid's, handed over for the call: the final
  // grid is quantised afresh from the samples once the scenery is in.
  SceneryRequest request() {
    SceneryRequest r;
    r.name = made_.identity.title;
    r.routeNames = {made_.identity.title};
    r.geo = analysis_.frame;
    r.box = made_.box;
    std::vector<Point2> route;
    route.reserve(curve_.pts.size());
    Point2 sum{0, 0};
    for (Point2 p : curve_.pts) {
      route.push_back(p * made_.box.size + made_.box.origin);
      sum = sum + route.back();
    }
    r.worldOrigin = route.empty() ? Point2{0, 0} : sum * (1.0 / double(route.size()));
    r.routes = {std::move(route)};
    r.layers = made_.options.layers;
    if (ground_) {
      auto grid = std::make_shared<const HeightGrid>(std::move(ground_->grid));
      r.ground = [grid](Point2 p) { return grid->heightAtMetres(p); };
    } else {
      r.ground = MapMakerProfile::groundFunction(std::nullopt, lap_.drawn, profile_);
    }
    r.cache = made_.options.cache;
    return r;
  }

  // The road's heights as the game will ride them, from the finished legs.
  std::vector<double> roadHeights() const {
    std::vector<JSONValue> legs;
    for (const auto& leg : made_.legs) legs.push_back(MapMakerFiles::legJSON(leg));
    try {
      std::vector<MapIssue> warnings;
      MapFile file = MapFile::fromJSON(provisional(std::move(legs), made_.startHeight), warnings);
      if (file.routes.empty()) return profile_;
      const std::string id = "maker-" + UUID::random().uuidString().substr(0, 12);
      const auto lap = MapLap::uncached(RouteDesign::fromMap(file, file.routes.front(), id));
      const Course& course = lap->course();
      const double e0 = course.elevation(0);
      const std::size_t N = lap_.drawn.size();
      std::vector<double> out(N);
      for (std::size_t i = 0; i < N; ++i)
        out[i] = course.elevation(double(i) / double(N) * course.totalLength) + made_.startHeight - e0;
      return out;
    } catch (const std::exception&) {
      return profile_;  // the fitted profile stands in
    }
  }

  // Stage 11: the ground eased onto the finished road and quantised for good.
  void ease() {
    if (!ground_) return;
    auto road = roadHeights();
    for (double& h : road) h -= ground_->lift;
    MapMaker::easeOntoRoad(ground_->samples, ground_->n, ground_->n, made_.box.origin, ground_->cell,
                           lap_.drawn, road, 10, 40);
    const bool coasts = made_.scenery && !made_.scenery->coasts.empty();
    ground_->grid = {};  // the provisional grid goes before the final one is made
    made_.grid = MapMaker::quantise(ground_->samples, ground_->n, ground_->n, made_.box.origin, ground_->cell,
                                    ground_->lift, coasts ? std::nullopt : std::optional<double>(0.3));
    ground_.reset();
  }

  // Stage 12: the files, the card and the check.
  MapMaker::Result finish() {
    report(0.92, "Writing the map\u2026");
    made_.card = [this](const MapMakerFiles::Made& made) {
      report(0.95, "Drawing the card\u2026");
      MapCard::Input card;
      card.name = made.identity.title;
      card.road = made.drawn;
      card.legs = made.legs;
      card.grid = made.grid ? &*made.grid : nullptr;
      for (const auto& r : made.regions) card.regions.push_back({r.centre, r.radius, r.biome});
      if (made.scenery) card.lakes = MapCard::lakeOutlines(made.scenery->lakes);
      card.startHeight = made.startHeight;
      auto png = MapCard::png(card, MapCard::side);
      report(0.97, "Checking the map\u2026");
      return png;
    };
    MapMaker::Result result = MapMakerFiles::finish(made_);
    report(1, "Done");
    return result;
  }
};

}  // namespace

MapMaker::Result MapMaker::make(const TrackAnalysis& analysis, const Options& options, MapMakerOSM* osm,
                                const TerrainSource* terrain, const Progress& progress,
                                const HttpCancel* cancel) {
  return Make(analysis, options, osm, terrain, progress, cancel).run();
}

}  // namespace tavik
