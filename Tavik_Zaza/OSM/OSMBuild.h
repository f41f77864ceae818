#pragma once
// One scenery build from fetch to files: the near and cover data round the
// routes, the world read from them, then water, land, places, buildings and
// side roads, trees, props and materials, and the chart, in that order, with
// progress as a fraction and an English text.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "TavikCore/Models/ModelMaterials.h"
#include "TavikFoundation/Web/HttpClient.h"
#include "Tavik_Zaza/Maker/OverpassClient.h"
#include "Tavik_Zaza/Maker/SegmentIndex.h"
#include "Tavik_Zaza/Maker/SpatialIndex.h"
#include "Tavik_Zaza/OSM/JSONLike.h"
#include "Tavik_Zaza/OSM/OSMBuildings.h"
#include "Tavik_Zaza/OSM/OSMRoads.h"
#include "Tavik_Zaza/OSM/OSMScenery.h"
#include "Tavik_Zaza/OSM/OSMWorld.h"

namespace tavik {

// The land use under a point, from the areas that hold it.
struct AreaIndex {
  static constexpr double cell = 250;
  std::vector<OSMWorld::Area> areas;
  std::unordered_map<SpatialIndex::Key, std::vector<std::int32_t>, SpatialIndex::KeyHash> grid;

  explicit AreaIndex(std::vector<OSMWorld::Area> areas);
  std::optional<OSMWorld::AreaKind> kind(Point2 at) const;
};

// The last fraction reported, so a retry message shows where the build stands.
struct OSMProgress {
  std::mutex lock;
  double fraction = 0;
};

struct OSMBuild {
  using Points = std::vector<Point2>;
  using Progress = std::function<void(double, const std::string&)>;

  struct Clearing {
    Point2 centre;
    double radius = 0;
  };

  static constexpr std::int64_t byteBudget = 73'400'319;
  static constexpr std::int64_t modelTriangles = 48'000;
  static constexpr std::int64_t farTriangles = 4'800;
  static constexpr double square = 350;

  OSMScenery::Request request;
  Progress progress;
  const HttpCancel* cancel = nullptr;
  // Settings of the Overpass client the build makes; tests point the endpoints at loopback.
  std::function<void(OverpassClient&)> configureClient;

  // Throws what the fetch throws, or TaskCancelled.
  OSMScenery::Result run() const;
  OSMScenery::Result build(const OSMWorld& world) const;

  static std::vector<Clearing> clearings(const std::vector<OSMBuildings::Shape>& shapes,
                                         const SegmentIndex& route, std::size_t limit);
  static ModelMaterials materials();
  static std::string gridName(const std::string& prefix, std::int64_t i, std::int64_t j);

  // What the buildings-and-roads step hands back.
  struct Assembled {
    std::vector<std::string> notes;  // the buildings notes, for the front of the list
    std::optional<std::string> roadsNote;
    std::vector<OSMRoads::Ribbon> ribbons;
    std::vector<OSMBuildings::Shape> placed;
  };
  struct Context {
    const OSMWorld& world;
    const SegmentIndex& route;
    const std::vector<Points>& routes;
    OSMBuildings::Feel feel;
    const AreaIndex& areas;
    const std::vector<MapFile::Region>& regions;
    Point2 origin;
  };
  Assembled assemble(const Context& context, std::map<std::string, Bytes>& files,
                     std::vector<JSONLike>& placements) const;

 private:
  void check() const;
};

}  // namespace tavik
