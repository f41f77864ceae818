#pragma once
// The world of one ridden course: the route laid into world space, the plan
// of biomes, time and weather, the atmosphere, the map's terrain and city,
// the road index and field grid, lakes with their levels, the design's hills
// and coasts, the theme's tints and zones and a block world's settings.
// Built once on a background task, then read from any number of threads
// without locks; the queries answer defaults for a map without terrain.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TavikCore/Courses/Course.h"
#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Courses/SceneryChoice.h"
#include "TavikCore/Courses/WorldPlan.h"
#include "TavikCore/Theme/Atmosphere.h"
#include "TavikCore/Theme/ThemeZones.h"
#include "TavikWorld/City/CityWorld.h"
#include "TavikWorld/Index/PolygonIndex.h"
#include "TavikWorld/Index/RoadIndex.h"
#include "TavikWorld/Model/FieldGrid.h"
#include "TavikWorld/Route/RouteMap.h"
#include "TavikWorld/Terrain/RoadSurfaces.h"
#include "TavikWorld/Terrain/TerrainWorld.h"

namespace tavik {

class WorldModel final {
 public:
  struct SpanFrame {
    GroundPoint dir;
    float toEnd = 0;
  };
  struct BridgeFrame {
    GroundPoint dir;
    float toEnd = 0;
    std::string name;
  };
  struct Hill {
    GroundPoint centre;
    std::array<float, 2> k{};     // Gaussian coefficients along the hill's two axes
    std::array<float, 2> turn{};  // cosine and sine of its rotation
    float height = 0;
  };
  // The settings of a world of block columns.
  struct Blocks {
    float size = 4;
    float step = 4;
    GroundPoint origin;
    std::optional<Vec3f> own;
    Vec3f kindColour;
    std::optional<float> stoneSteep;
    std::optional<float> stoneDeep;
    std::optional<float> sandAbove;
    bool snow = false;
  };

  // The ground at a point as the scene shows it.
  struct Ground {
    float h = 0;
    std::array<float, 16> weights{};
    float roadDist = 0;
    float sea = 0;
    std::int64_t nearLine = -2;  // -2: no road within 300 m
  };
  enum class BlockKind { turf, stone, sand, snow };
  struct BlockGround {
    Ground ground;
    float smooth = 0;
  };

  // Farmland: every point belongs to a plot worked out from the point alone.
  enum class Crop : std::uint8_t {
    pasture,
    hay,
    wheat,
    barley,
    ploughed,
    greenCrop,
    rapeseed,
    vineyard,
    olives,
    sunflowers,
    lavender,
    wood
  };
  struct FieldPlot {
    Crop crop = Crop::pasture;
    std::uint32_t id = 0;
    float edge = 0;  // metres to the nearest boundary of the plot
    bool hedge = false;
    bool track = false;
    GroundPoint rows;
  };
  // The ground look's surface pair: dry 0 grass to 0.5 soil; cover 1 wood,
  // -0.5 road shoulder, 0 bare.
  struct Surface {
    float dry = 0;
    float cover = 0;
  };

  // Looks the course's design up in the map library (the automatic one when
  // it names none) and builds its world.
  WorldModel(const Course& course, const SceneryChoice& choice, double relief);
  // The same on a given design.
  WorldModel(const Course& course, const SceneryChoice& choice, double relief, const RouteDesign& design);
  // The same with the design's terrain source given rather than looked for.
  WorldModel(const Course& course, const SceneryChoice& choice, double relief, const RouteDesign& design,
             const std::optional<TerrainWorld::Source>& source);
  // A world of pieces already built: the route as given, the surfaces of the
  // terrain, the seed of the course; everything else empty.
  WorldModel(const Course& course, RouteMap route, std::optional<TerrainWorld> land);

  // The design a course rides: the map library's design of its map id, or
  // the automatic one for its type and seed.
  static RouteDesign designOf(const Course& course);
  // The key one course, scenery choice and relief build one world under.
  static std::string cacheKey(const Course& course, const SceneryChoice& choice, double relief);

  const Course& course() const { return course_; }
  const WorldPlan& plan() const { return plan_; }
  const RouteMap& route() const { return route_; }
  const Atmosphere& atmosphere() const { return atmosphere_; }
  std::optional<float> waterLevel() const { return waterLevel_; }
  float snowline() const { return snowline_; }
  std::uint32_t seed() const { return seed_; }
  const RoadIndex& index() const { return index_; }
  const FieldGrid& fields() const { return fields_; }
  const std::string& key() const { return key_; }
  const std::optional<CityWorld>& city() const { return city_; }
  const std::optional<TerrainWorld>& land() const { return land_; }
  const std::optional<RoadSurfaces>& surfaces() const { return surfaces_; }
  const PolygonIndex& lakes() const { return lakes_; }
  const std::vector<float>& lakeLevels() const { return lakeLevels_; }
  const std::set<std::int64_t>& deepLakes() const { return deepLakes_; }
  std::optional<Vec3f> groundTint() const { return groundTint_; }
  bool groundTextured() const { return groundTextured_; }
  std::optional<Vec3f> roadTint() const { return roadTint_; }
  const std::vector<Hill>& hills() const { return hills_; }
  const PolygonIndex& coasts() const { return coasts_; }
  const std::optional<ThemeZones>& zones() const { return zones_; }
  const std::vector<std::optional<Vec3f>>& zoneRoadTints() const { return zoneRoadTints_; }
  const std::optional<Blocks>& blocks() const { return blocks_; }
  const std::vector<TerrainWorld::Lake>& lakeBanks() const { return lakeBanks_; }

  // Tunnels and bridges; a tube frame needs the point alongside the tunnel.
  std::optional<SpanFrame> tunnelFrame(GroundPoint p) const;
  std::optional<SpanFrame> tubeFrame(GroundPoint p) const;
  std::optional<BridgeFrame> bridgeFrame(GroundPoint p) const;
  bool inTunnel(GroundPoint p, float within) const { return land_ && land_->inTunnel(p, within); }
  bool onBridge(GroundPoint p, float within) const { return land_ && land_->onBridge(p, within); }
  bool inSpan(GroundPoint p, float within) const { return land_ && land_->inSpan(p, within); }

  float shoreDistance(GroundPoint p, float limit) const {
    return land_ ? land_->shoreDistance(p, limit) : limit;
  }
  std::vector<GroundPolygon> coastlines() const {
    return land_ ? land_->coasts : std::vector<GroundPolygon>{};
  }
  bool hasNetwork() const { return land_ && !land_->roads.empty(); }
  std::optional<TerrainWorld::Bounds> terrainBounds() const;
  std::vector<TerrainWorld::Village> villages() const;
  std::optional<TerrainWorld::VillageHit> village(GroundPoint p) const;
  bool inVillage(GroundPoint p) const { return village(p).has_value(); }
  bool nearVillage(GroundPoint p, float margin) const { return land_ && land_->nearVillage(p, margin); }
  std::vector<TerrainWorld::Region> regions() const;
  std::optional<TerrainWorld::Flavour> flavour(GroundPoint p) const;
  std::vector<TerrainWorld::Road> networkRoads() const;
  bool hasSeaFloor() const { return land_ && land_->grid && !land_->coasts.empty(); }
  std::vector<TerrainWorld::Islet> islets() const;
  std::optional<TerrainWorld::Islet> islet(GroundPoint p) const;

  float reef(GroundPoint p, float offshore) const { return land_ ? land_->reef(p, offshore) : 0; }
  static Vec3f seaColor(float depth, float reef) { return seaColour(depth, reef); }

  // The road surface at a point: tarmac in tunnels, concrete on a bridge
  // deck above the road beneath, else the surfaces' own answer.
  RoadSurface roadSurface(GroundPoint p, std::optional<float> height = std::nullopt) const;
  static Vec3f roadColor(RoadSurface surface, Biome biome);

  // The road's look along the lap: base colours (a theme's road tint wins,
  // a zone slot's own tint wins over that), verges, zone slots and their
  // edges, line paint, and lap distances of branch positions.
  static Vec3f asphalt(Biome biome);
  static Vec3f vergeColor(Biome biome, bool aboveSnowline);
  Vec3f roadColour(RoadSurface surface, Biome biome) const;
  Vec3f roadColour(RoadSurface surface, Biome biome, std::int64_t slot) const;
  double lapS(std::int64_t line, double s) const;
  std::int64_t roadSlot(std::int64_t line, double s) const;
  std::optional<double> roadEdge(std::int64_t line, double after) const;
  std::optional<Vec3f> roadLines(std::int64_t line, double s) const;

  // Ground sampling: roads lie on the ground, water lies in a bed below its
  // level and relief rises only away from roads.
  Ground ground(float x, float z) const;
  Ground smoothGround(float x, float z) const;
  BlockGround block(GroundPoint at, float cell) const;
  BlockKind blockKind(GroundPoint at, float top, float slope, float cell) const;
  // Distance from the river by which its bed is cut, held clear of roads.
  float riverDist(GroundPoint p) const;
  // Relief laid on a height-grid terrain, in its roughness frame.
  float roughness(const FieldGrid::Value& v, float near, std::uint32_t seed, GroundPoint frame) const;

  FieldPlot fieldPlot(float x, float z) const;
  FieldPlot fieldPlot(GroundPoint p, GroundPoint w) const;
  // The colour of farmland at a point, box-filtered over one picture
  // element's footprint; `surface` receives the look's surface pair.
  Vec3f fieldColor(float x, float z, float n, float footprint, Surface& surface) const;

  // The ground look: colour and surface pair of a point of ground, layered
  // from biome colours, city ground or lake shores, sea and beaches, river
  // banks, the map's ground tint, verges and the road.
  struct Look {
    Vec3f colour;
    Surface surface;
  };
  Look groundLook(const Ground& g, float x, float z, float slope, float footprint) const;
  Vec3f groundColor(const Ground& g, float x, float z, float slope, float footprint) const {
    return groundLook(g, x, z, slope, footprint).colour;
  }
  std::array<float, 16> biomeWeights(std::int64_t line, double s) const;
  static Biome dominant(const std::array<float, 16>& weights);
  // Six rock band colours picked by a value's whole part.
  static const std::array<Vec3f, 6>& strata();

  // Lakes a bridge of the route crosses (and the lakes touching them) are
  // lowered to 5 m under the bridge's lowest road point and marked deep.
  static std::pair<std::vector<float>, std::set<std::int64_t>> bridgedLakes(const RouteMap& route,
                                                                            const RouteDesign& design,
                                                                            const PolygonIndex& lakes,
                                                                            std::vector<float> levels);

 private:
  // Timing of the ground queries and a probe across the road, printed under "-tavik-perf".
  void printDiagnostics() const;
  void buildLakes(const RouteDesign& design);
  void buildLakeLevels(const RouteDesign& design);
  float probeHeight(const GroundPolygon& outline) const;
  float riverDist(GroundPoint p, const std::optional<RoadIndex::Hit>& roadHit, const CityWorld& city) const;
  float relief(Biome biome, float x, float z, float near, float far, std::optional<std::uint32_t> seed) const;
  // Lowers the target and raises the terrain weight inside lake beds.
  void lakeBeds(GroundPoint p, float roadDist, float& T, float& tw) const;
  // The point in the field pattern and the plot and colour seeds.
  Vec3f biomeColor(Biome b, const Ground& g, float x, float z, float slope, float footprint,
                   Surface& s) const;
  void cityGround(const Ground& g, GroundPoint p, Vec3f& c, Surface& s) const;
  void seaAndBeach(const Ground& g, GroundPoint p, float slope, Vec3f& c, Surface& s) const;
  struct FieldFrame {
    GroundPoint w;
    std::uint32_t S = 0;
    std::uint32_t C = 0;
  };
  FieldFrame fieldFrame(GroundPoint p) const;
  void buildTheme(const std::optional<MapTheme>& theme, const RouteDesign& design);

  Course course_;
  WorldPlan plan_;
  RouteMap route_;
  Atmosphere atmosphere_;
  std::optional<float> waterLevel_;
  float snowline_ = 0;
  std::uint32_t seed_ = 0;
  RoadIndex index_;
  FieldGrid fields_;
  std::string key_;
  std::optional<CityWorld> city_;
  std::optional<TerrainWorld> land_;
  std::optional<RoadSurfaces> surfaces_;
  PolygonIndex lakes_;
  std::vector<float> lakeLevels_;
  std::set<std::int64_t> deepLakes_;
  std::optional<Vec3f> groundTint_;
  bool groundTextured_ = false;
  std::optional<Vec3f> roadTint_;
  std::vector<Hill> hills_;
  PolygonIndex coasts_;
  std::optional<ThemeZones> zones_;
  std::vector<std::optional<Vec3f>> zoneRoadTints_;
  std::optional<Blocks> blocks_;
  std::vector<TerrainWorld::Lake> lakeBanks_;
};

}  // namespace tavik
