#pragma once
// The terrain layer of one ridden map in world space: its road network,
// coasts with their index, villages, tunnels and bridges, lakes, scenery
// regions, islets, sea rocks and the height grid with the numbers that take a
// world point into it. Built once per world and then only read, from any
// thread; every query is pure.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Model/Biome.h"
#include "TavikCore/Model/HeightGrid.h"
#include "TavikCore/Model/MapFile.h"
#include "TavikCore/Models/Vec3f.h"
#include "TavikWorld/Index/CoastIndex.h"
#include "TavikWorld/Index/GroundPolygon.h"
#include "TavikWorld/Route/RouteMap.h"
#include "TavikWorld/Route/RoutePolyline.h"

namespace tavik {

// What a road is paved with; anything a map names otherwise is tarmac.
enum class RoadSurface { tarmac, gravel, cobbles, boardwalk, concrete };

// A village kind as the map file names it; any text is a kind.
struct PlaceKind {
  std::string rawValue;
  friend auto operator<=>(const PlaceKind&, const PlaceKind&) = default;
};

struct TerrainWorld {
  // What a map offers to build its terrain from.
  struct Source {
    MapFile::World world;
    std::optional<HeightGrid> grid;
  };

  struct Road {
    std::string name;
    std::string kind;
    std::string a;  // end node names
    std::string b;
    std::vector<Float3> pts;  // (x, height, z)
    RoadSurface surface = RoadSurface::tarmac;
  };

  enum class Flavour { mediterranean, alpine, temperate, other };
  // The four words exactly; anything else is no flavour.
  static std::optional<Flavour> flavourNamed(std::string_view text);

  struct Region {
    std::string name;
    Biome biome = Biome::village;
    GroundPoint centre;
    float radius = 0;
    std::optional<Flavour> flavour;
  };

  struct Village {
    std::string name;
    PlaceKind place;
    GroundPoint centre;
    float radius = 0;
    std::optional<float> square;  // radius of the square around the centre
  };

  struct Islet {
    GroundPoint centre;
    float radius = 0;
    float height = 0;
    bool wooded = false;
  };

  struct Rock {
    GroundPoint centre;
    float radius = 0;
    float height = 0;
    std::uint64_t seed = 0;
  };

  struct Lake {
    float level = 0;
    float bank = 8;
    float depth = 1.2f;
    std::optional<Vec3f> shore;  // linear light
  };

  struct Roughness {
    std::uint32_t seed = 0;
    GroundPoint origin;  // map units
    float scale = 1;
  };

  struct Bounds {
    GroundPoint lo;
    GroundPoint hi;
  };

  struct VillageHit {
    Village village;
    float t = 0;  // distance from the centre over the radius, below 1
  };

  struct LineFrame {
    std::size_t index = 0;
    GroundPoint dir;
    float toEnd = 0;
  };

  // The blend of biomes at a point, indexed by the biome order; sums to 1.
  using BiomeWeights = std::array<float, 16>;

  std::vector<Road> roads;
  std::vector<GroundPolygon> coasts;
  CoastIndex coastIndex;
  std::vector<Village> villages;
  std::vector<std::vector<GroundPoint>> tunnels;
  std::vector<Bounds> tunnelBounds;
  std::vector<std::vector<GroundPoint>> bridges;
  std::vector<std::string> bridgeNames;
  std::vector<Bounds> bridgeBounds;
  std::vector<GroundPolygon> lakes;
  std::vector<Lake> lakeInfo;
  std::vector<Region> regions;
  bool followGround = false;
  std::vector<Islet> islets;
  std::vector<Rock> rocks;
  std::optional<float> snowline;
  std::optional<Roughness> roughness;
  std::optional<HeightGrid> grid;
  float relief = 1;
  float gScale = 1;
  GroundPoint gOffset;
  GroundPoint lo;
  GroundPoint hi;
  float k = 1;
  GroundPoint origin;

  // The terrain source of a design, read once per built-in data file or
  // downloaded map folder and kept for the process; none when the map has
  // nothing to build terrain from.
  static std::optional<Source> source(const RouteDesign& design);
  // A built-in map's source from its parsed world and its folder, without
  // the cache; `label` names the map in the "[terrain] " line.
  static std::optional<Source> builtInSource(const MapFile::World& world, const std::filesystem::path& folder,
                                             const std::string& label);
  // A downloaded map's source from its folder and the design's terrain base.
  static std::optional<Source> downloadedSource(const RouteDesign& design,
                                                const std::filesystem::path& folder);

  TerrainWorld() = default;
  TerrainWorld(const Source& source, const RouteDesign& design, const RouteMap& map);

  // The network roads the route does not ride, resampled every 5 m and, when
  // `meeting` is given, eased in height onto it at both ends.
  std::vector<RoutePolyline> extras(const RouteDesign& design, const RoutePolyline* meeting) const;

  // 0 on the coastline, rising to 1 out at sea and falling to -1 inland.
  float coastFactor(GroundPoint p) const;
  // Positive on land, negative at sea, within [-limit, limit].
  float shoreDistance(GroundPoint p, float limit) const;
  std::optional<VillageHit> village(GroundPoint p) const;
  Flavour flavour(GroundPoint p) const;
  std::optional<Islet> islet(GroundPoint p) const;
  bool inTunnel(GroundPoint p, float within) const { return near(p, tunnels, tunnelBounds, within); }
  bool onBridge(GroundPoint p, float within) const { return near(p, bridges, bridgeBounds, within); }
  bool inSpan(GroundPoint p, float within) const { return inTunnel(p, within) || onBridge(p, within); }
  std::optional<LineFrame> tunnelFrame(GroundPoint p, bool strict) const {
    return frame(p, tunnels, tunnelBounds, strict);
  }
  std::optional<LineFrame> bridgeFrame(GroundPoint p) const { return frame(p, bridges, bridgeBounds, false); }
  bool nearVillage(GroundPoint p, float margin) const;

  // Biome weights, reef strength and the grid's height at a point.
  BiomeWeights biome(GroundPoint p) const;
  float reef(GroundPoint p, float offshore) const;
  // Grid height (relief not applied); none without a grid.
  std::optional<float> gridHeight(GroundPoint p) const;

  // The road keys a design rides: the two node names in text order, joined by "|".
  static std::set<std::string> used(const RouteDesign& design);
  static std::string roadKey(const std::string& a, const std::string& b);

 private:
  struct GroundSample {
    float h = 0;
    float slope = 0;
    float shore = 0;
  };
  std::optional<GroundSample> groundAt(GroundPoint p) const;
  static float suits(Biome biome, const GroundSample& sample);
  static bool near(GroundPoint p, const std::vector<std::vector<GroundPoint>>& lines,
                   const std::vector<Bounds>& boxes, float r);
  static std::optional<LineFrame> frame(GroundPoint p, const std::vector<std::vector<GroundPoint>>& lines,
                                        const std::vector<Bounds>& boxes, bool strict);
};

// The colour of sea water at a depth (metres) over a reef of the given
// strength, in linear light.
Vec3f seaColour(float depth, float reef);

}  // namespace tavik
