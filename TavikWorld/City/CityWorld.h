#pragma once
// A map's city laid into world space: buildings (with period buildings
// marked from the city kit), river with its distance field, lakes, greens,
// trees, bridges, rails, platforms, stations, walls, islands, parkland,
// streets and landmark footprints, behind grid indexes so that scene
// builders can ask cheaply whether a point is in the river, in a park, on a
// landmark, near a bridge or on house ground. Built once, then only read.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TavikCore/Books/CityKit.h"
#include "TavikCore/Courses/RouteDesign.h"
#include "TavikWorld/City/CityData.h"
#include "TavikWorld/City/CityDetail.h"
#include "TavikWorld/Index/DistanceField.h"
#include "TavikWorld/Index/PolygonIndex.h"
#include "TavikWorld/Index/StreetIndex.h"
#include "TavikWorld/Route/RouteMap.h"

namespace tavik {

struct CityWorld {
  // The period measures of a city kit; none unless every part is there.
  struct PeriodKit {
    std::set<std::int64_t> styles;
    float low = 0;
    float high = 0;
    float depth = 0;
    float length = 0;
    static std::optional<PeriodKit> from(const std::optional<CityKit>& kit);
  };

  struct Building {
    std::vector<GroundPoint> ring;
    float height = 0;
    float minHeight = 0;
    std::int64_t style = 0;
    bool hipped = false;
    std::optional<std::string> name;
    std::int64_t kind = 0;  // 1 marks houses; 3 a shop-parade extension
    bool period = false;

    bool isPeriod(const PeriodKit& kit) const;
  };
  struct Tree {
    GroundPoint at;
    float height = 0;
    float spread = 0;
    std::int64_t kind = 0;
  };
  struct Bridge {
    std::string name;
    std::string kind;
    std::vector<GroundPoint> line;
    bool ridden = false;
  };
  struct Rail {
    std::vector<GroundPoint> line;
    std::vector<float> rise;
    bool bridge = false;
    bool service = false;
  };
  struct Platform {
    std::vector<GroundPoint> ring;
    float rise = 0;
    bool covered = false;
  };
  struct Station {
    std::string kind;
    std::string name;
    GroundPoint at;
    float yaw = 0;
  };

  // Front extensions of terraced shops near the route (ShopParades.h).
  struct ShopParades;

  // Grids of a city past this many cells are not built: the city is absent.
  static constexpr std::int64_t maxCells = 16 << 20;

  std::vector<Building> buildings;
  std::vector<GroundPolygon> river;
  std::vector<GroundPoint> riverCentre;
  std::optional<DistanceField> riverField;
  PolygonIndex lakes;
  PolygonIndex greens;
  std::vector<Tree> trees;
  bool treesSurveyed = false;
  std::vector<Bridge> bridges;
  std::vector<Rail> rails;
  std::vector<Platform> platforms;
  PolygonIndex gardens;
  PolygonIndex paved;
  GroundMask houseGround;
  PolygonIndex footprints;
  std::vector<std::string> footprintKinds;
  PolygonIndex buildingsIndex;
  std::vector<Station> stations;
  std::vector<std::vector<GroundPoint>> walls;
  PolygonIndex islands;
  StreetIndex streets;
  std::vector<StreetIndex::Street> nearStreets;
  std::optional<CityDetail::World> detail;
  PolygonIndex parkland;

  // The city of a map in world space; none (with a "[city] " line) when its
  // grids would pass `maxCells`. Items with points that are not finite in
  // world space are left out.
  static std::optional<CityWorld> build(const CityData& data, const RouteDesign& design, const RouteMap& map);

  float bankDistance(GroundPoint p) const { return riverField ? riverField->sample(p) : 90; }
  bool inRiver(GroundPoint p) const { return riverField && riverField->sample(p) < 0; }
  bool nearBridge(GroundPoint p, float r) const;
  bool inParkland(GroundPoint p) const { return !parkland.polys.empty() && parkland.first(p).has_value(); }
  bool inLandmark(GroundPoint p, float margin) const;
  bool phonesSurveyed() const { return detail.has_value(); }
};

}  // namespace tavik
