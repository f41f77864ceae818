#pragma once
// The map maker's door to OpenStreetMap, opened on the bridge: the maker's
// requests in its own words go to the bridge, and the bridge's results come
// back as the maker keeps them.
#include "Tavik_Zaza/Maker/MapMakerOSM.h"
#include "Tavik_Zaza/OSM/OSMBridge.h"

namespace tavik {

class OSMMapMaker final : public MapMakerOSM {
 public:
  explicit OSMMapMaker(OSMBridge bridge) : bridge_(std::move(bridge)) {}

  std::vector<RoadWay> roads(double south, double west, double north, double east, const GeoFrame& frame,
                             const HttpCancel* cancel) override;
  SceneryResult scenery(const SceneryRequest& request, const Progress& progress, const HttpCancel* cancel) override;

  static OSMBridge::Ask ask(const SceneryRequest& request);
  static SceneryResult result(OSMScenery::Result built);

 private:
  OSMBridge bridge_;
};

}  // namespace tavik
