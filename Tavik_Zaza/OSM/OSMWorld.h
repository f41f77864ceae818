#pragma once
// What OpenStreetMap holds round a route, in the map's metre plane, sorted
// into the lists the scenery builders read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikFoundation/Geometry/Point.h"
#include "Tavik_Zaza/Maker/OSMData.h"
#include "Tavik_Zaza/Maker/OSMGeo.h"

namespace tavik {

struct OSMWorld {
  using Points = std::vector<Point2>;

  enum class AreaKind {
    wood,
    scrub,
    heath,
    park,
    grass,
    meadow,
    farmland,
    orchard,
    vineyard,
    allotments,
    cemetery,
    residential,
    commercial,
    industrial,
    water,
    wetland,
    beach,
    rock,
    glacier,
  };
  static const std::vector<AreaKind>& allAreaKinds();
  static std::string_view rawValue(AreaKind kind);
  static std::optional<AreaKind> areaKindNamed(std::string_view raw);

  struct Building {
    std::int64_t id = 0;
    Points ring;  // open, anticlockwise on the map
    OSMTags tags;
  };
  struct Line {
    std::int64_t id = 0;
    std::string kind;
    Points pts;
    OSMTags tags;
  };
  struct Area {
    std::int64_t id = 0;
    AreaKind kind = AreaKind::wood;
    std::vector<Points> outers;
    std::vector<Points> holes;
    OSMTags tags;
    Point2 lo;  // bounds of the outer rings
    Point2 hi;
    double area = 0;  // outers less holes, in square metres

    Area() = default;
    Area(std::int64_t id, AreaKind kind, std::vector<Points> outers, std::vector<Points> holes, OSMTags tags);
    bool contains(Point2 p) const;
  };
  struct Tree {
    Point2 at;
    OSMTags tags;
  };
  struct Place {
    std::string name;
    std::string kind;
    Point2 at;
    std::optional<std::int64_t> population;
  };

  std::vector<Building> buildings;
  std::vector<Line> highways;
  std::vector<Line> mainRoads;
  std::vector<Line> railways;
  std::vector<Line> waterways;
  std::vector<Area> areas;
  std::vector<Points> coastline;
  std::vector<Tree> trees;
  std::vector<Line> treeRows;
  std::vector<Place> places;

  static std::optional<AreaKind> areaKind(const OSMTags& tags);
  // Sorts the near and cover sets into a world; never fails, dropping what fits
  // no rule and any element with a point off the globe (latitude past ±90°,
  // longitude past ±180°).
  static OSMWorld make(const OSMData& near, const OSMData& cover, const OSMGeo& geo);

  struct CoastChain {
    std::int64_t first = 0;
    std::int64_t last = 0;
    Points pts;
  };
  // Chains joined end to end through their shared end nodes.
  static std::vector<Points> joinCoast(const std::vector<CoastChain>& chains);
};

}  // namespace tavik
