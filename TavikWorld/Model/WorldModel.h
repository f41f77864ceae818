#pragma once
// The world of one ridden course: the route laid into world space, the map's
// terrain and its road surfaces, built once on a background task and then
// only read, from any number of threads without locks. The queries below
// answer the same defaults for a map without terrain.
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Courses/Course.h"
#include "TavikCore/Courses/RouteDesign.h"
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

  // Lays the route out and, when the map has a terrain source, its terrain,
  // the network roads the route does not ride and the road surfaces.
  WorldModel(const Course& course, const RouteDesign& design, double relief);
  // A world of pieces already built: the route as given, the surfaces of the terrain.
  WorldModel(RouteMap route, std::optional<TerrainWorld> land);

  const RouteMap& route() const { return route_; }
  const std::optional<TerrainWorld>& land() const { return land_; }
  const std::optional<RoadSurfaces>& surfaces() const { return surfaces_; }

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

 private:
  RouteMap route_;
  std::optional<TerrainWorld> land_;
  std::optional<RoadSurfaces> surfaces_;
};

}  // namespace tavik
