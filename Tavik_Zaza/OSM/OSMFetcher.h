#pragma once
// What to ask the Overpass API for round a route: the exact query texts, sent
// one after another, and their replies merged into a near and a cover set.
#include <functional>
#include <string>
#include <vector>

#include "TavikFoundation/Geometry/Point.h"
#include "Tavik_Zaza/Maker/OSMData.h"
#include "Tavik_Zaza/Maker/OSMGeo.h"
#include "Tavik_Zaza/Maker/OverpassClient.h"
#include "Tavik_Zaza/OSM/OSMWorld.h"

namespace tavik {

struct OSMFetcher {
  using Routes = std::vector<std::vector<Point2>>;
  using Progress = std::function<void(double)>;

  struct Box {
    Point2 lo;  // west and north corner
    Point2 hi;  // east and south corner
  };
  struct Degrees {
    double south = 0, west = 0, north = 0, east = 0;
  };

  static constexpr double simplifyTolerance = 20;
  static constexpr std::size_t chunkPointCap = 100;
  static constexpr double nearChunk = 4000;
  static constexpr double landReach = 1500;
  static constexpr double landWayChunk = 4000;
  static constexpr double landRelationChunk = 12000;
  static constexpr double corridorThreshold = 14000;
  static constexpr double landWayTile = 0.05;
  static constexpr double mainTileBox = 0.08;
  static constexpr double mainTileCorridor = 0.12;

  OverpassClient client;
  OSMGeo geo;
  const HttpCancel* cancel = nullptr;

  std::vector<std::string> aroundFilters(const Routes& routes, double radius, double chunk) const;
  // The queries of each set, in the order they are sent.
  std::vector<std::pair<std::string, bool>> nearQueries(const Routes& routes, double radius, bool buildings,
                                                        bool roads, bool trees) const;
  std::vector<std::string> coverQueries(Box box, const Routes& routes) const;

  // Both throw what the client throws, or the reader's errors for a reply
  // that does not decode; nothing is kept from a call that fails.
  OSMData near(const Routes& routes, double radius, bool buildings, bool roads, bool trees,
               const Progress& progress = {}) const;
  OSMData cover(Box box, const Routes& routes, const Progress& progress = {}) const;
  OSMWorld world(const OSMData& near, const OSMData& cover) const { return OSMWorld::make(near, cover, geo); }

  Degrees degrees(Box box) const;
  static std::string envelope(const std::vector<std::string>& statements);
  static std::string boxText(const Degrees& box);
  // Tiles at most `size` degrees a side, row by row from the south, west to east.
  static std::vector<Degrees> tiles(const Degrees& box, double size);
};

}  // namespace tavik
