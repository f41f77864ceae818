#pragma once
// Stand-ins for the map maker's providers: an elevation source that makes
// smooth hills round the track, and an OpenStreetMap source with set roads
// and scenery. Each can run a step of the test's own while it is called.
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Tavik_Zaza/Maker/MapMakerOSM.h"
#include "Tavik_Zaza/Maker/TerrainSource.h"

namespace tavik::testing {

// Rolling hills 700 ± 120 m over about 28 km round the origin.
inline TerrainDEM hills(GeoFrame::LatLon origin, std::int64_t side = 1024) {
  TerrainDEM dem;
  dem.zoom = 12;
  auto [gx, gy] = TerrainTiles::pixel(origin.lat + 0.12, origin.lon - 0.18, dem.zoom);
  dem.px0 = std::int64_t(gx);
  dem.py0 = std::int64_t(gy);
  dem.width = dem.height = side;
  dem.samples.reserve(std::size_t(side * side));
  for (std::int64_t y = 0; y < side; ++y)
    for (std::int64_t x = 0; x < side; ++x)
      dem.samples.push_back(float(700 + 120 * std::sin(double(x) / 40) * std::cos(double(y) / 55)));
  return dem;
}

struct FakeTerrain : TerrainSource {
  GeoFrame::LatLon origin;
  std::vector<double> fractions = {0, 0.5, 1};
  std::function<void()> during;  // after the progress, before the grid is given
  mutable int calls = 0;
  mutable std::vector<double> box;  // south, west, north, east, metres per pixel

  explicit FakeTerrain(GeoFrame::LatLon origin) : origin(origin) {}
  TerrainDEM dem(double south, double west, double north, double east, double metresPerPixel,
                 const TerrainTiles::Progress& progress, const HttpCancel*) const override {
    ++calls;
    box = {south, west, north, east, metresPerPixel};
    for (double f : fractions)
      if (progress) progress(f);
    if (during) during();
    return hills(origin);
  }
};

struct FakeOSM : MapMakerOSM {
  std::vector<RoadWay> ways;
  std::function<void()> onRoads;
  SceneryResult result;
  std::function<void()> onScenery;
  std::vector<std::pair<double, std::string>> sceneryProgress = {{0.5, "Planting the trees\u2026"}};
  int roadCalls = 0;
  int sceneryCalls = 0;
  std::optional<SceneryRequest> asked;

  std::vector<RoadWay> roads(double, double, double, double, const GeoFrame&, const HttpCancel*) override {
    ++roadCalls;
    if (onRoads) onRoads();
    return ways;
  }
  SceneryResult scenery(const SceneryRequest& request, const Progress& progress, const HttpCancel*) override {
    ++sceneryCalls;
    asked = request;
    for (const auto& [f, text] : sceneryProgress)
      if (progress) progress(f, text);
    if (onScenery) onScenery();
    return result;
  }
};

}  // namespace tavik::testing
