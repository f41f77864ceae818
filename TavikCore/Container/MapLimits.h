#pragma once
// Every size and count limit that reading and checking a map applies. Each
// field's default is its standard value, so MapLimits{} is the standard set.
#include <cstdint>

namespace tavik {

struct MapLimits {
  std::int64_t packageBytes = 25'165'824;   // a whole .tavikmap file (24 MiB)
  std::int64_t mapJSONBytes = 4'194'304;    // the map.json entry of a package (4 MiB)
  std::int64_t lumpBytes = 16'777'216;      // one data lump, and each world.lumps "bytes" (16 MiB)
  std::int64_t totalRawBytes = 41'943'040;  // all entries of a package unpacked (40 MiB)
  std::uint32_t entries = 32;               // entries of a package
  std::int64_t routes = 32;
  std::int64_t routePoints = 20'000;
  std::int64_t legs = 2'000;
  std::int64_t forks = 16;
  std::int64_t forkPoints = 5'000;
  std::int64_t forkLegs = 1'000;
  std::int64_t windZones = 32;
  std::int64_t streets = 1'000;
  std::int64_t landmarks = 256;
  std::int64_t regions = 64;  // also bounds the villages
  std::int64_t islets = 256;  // rocks may number four times this
  std::int64_t hills = 256;
  std::int64_t coasts = 16;
  std::int64_t lakes = 32;
  std::int64_t rivers = 8;
  std::int64_t polygonPoints = 20'000;  // one coast, lake outline or river
  std::int64_t nodes = 4'000;
  std::int64_t roads = 4'000;
  std::int64_t roadPoints = 250'000;  // all network roads together
  std::int64_t cityBuildings = 60'000;
  std::int64_t cityFeatures = 20'000;
  std::int64_t cityTrees = 200'000;
  double minLap = 2'000;  // metres
  double maxLap = 300'000;
  double minBox = 200;
  double maxBox = 200'000;
  double maxGrade = 20;  // percent; the one limit that is itself refused
  double closeTolerance = 10;
  double forkRiseTolerance = 10;
  double loopGap = 500;

  static const MapLimits standard;

  std::int64_t rocks() const { return islets * 4; }
  std::int64_t villages() const { return regions; }
};

inline const MapLimits MapLimits::standard{};

}  // namespace tavik
