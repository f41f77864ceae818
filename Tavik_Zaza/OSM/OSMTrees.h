#pragma once
// The trees of a map: mapped single trees and rows, and trees spread over
// woods, scrub, heath, parks and orchards, as single trees or scatters,
// nearest the route first and within budgets of placements and of trees.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "Tavik_Zaza/Maker/OSMRandom.h"
#include "Tavik_Zaza/Maker/SegmentIndex.h"
#include "Tavik_Zaza/OSM/JSONLike.h"
#include "Tavik_Zaza/OSM/OSMBuildings.h"
#include "Tavik_Zaza/OSM/OSMWorld.h"
#include "Tavik_Zaza/OSM/RingIndex.h"

namespace tavik {

struct OSMTrees {
  struct Tree {
    std::string model;
    Point2 p;
    double yaw = 0;
    double scale = 1;
  };
  struct Scatter {
    std::string model;
    Point2 centre;
    double radius = 0;
    std::int64_t count = 0;
    std::int64_t seed = 0;
    double lowest = 1;
    double highest = 1;
  };
  struct Item {
    std::variant<Tree, Scatter> value;
    std::int64_t copies() const;
    JSONLike json() const;
  };
  struct Blockers {
    const SegmentIndex& lines;
    const RingIndex& outlines;
  };
  struct Corridor {
    Point2 lo;
    Point2 hi;
  };

  static constexpr std::uint64_t seed = 7001;

  static std::string species(const OSMTags& tags, OSMBuildings::Feel feel, double latitude, OSMRandom& rng);
  static std::vector<Item> items(const OSMWorld& world, const SegmentIndex& route, Corridor corridor,
                                 const Blockers& blockers, double reach, OSMBuildings::Feel feel,
                                 double latitude, std::int64_t maxCopies, std::int64_t maxPlacements);
};

}  // namespace tavik
