#include "Tavik_Zaza/OSM/OSMMapMaker.h"

namespace tavik {

std::vector<RoadWay> OSMMapMaker::roads(double south, double west, double north, double east, const GeoFrame& frame,
                                        const HttpCancel* cancel) {
  return bridge_.roads(south, west, north, east, frame, cancel);
}

OSMBridge::Ask OSMMapMaker::ask(const SceneryRequest& request) {
  return {request.name,   request.routeNames,  request.geo,    request.box.origin, request.box.size,
          request.routes, request.worldOrigin, request.layers, request.ground};
}

SceneryResult OSMMapMaker::result(OSMScenery::Result built) {
  SceneryResult out;
  out.files = std::move(built.files);
  for (const auto& lake : built.lakes) out.lakes.push_back(OSMBridge::lakeJSON(lake));
  out.coasts = std::move(built.coasts);
  for (const auto& river : built.rivers) out.rivers.push_back(OSMBridge::riverJSON(river));
  for (const auto& r : built.regions) out.regions.push_back({r.name, r.biome, r.centre, r.radius, r.flavour});
  for (const auto& village : built.villages) out.villages.push_back(OSMBridge::villageJSON(village));
  out.followRegions = built.followRegions;
  out.credit = std::move(built.credit);
  out.notes = std::move(built.notes);
  return out;
}

SceneryResult OSMMapMaker::scenery(const SceneryRequest& request, const Progress& progress,
                                   const HttpCancel* cancel) {
  // A request may name its own cache folder; otherwise the bridge keeps its own.
  OSMBridge bridge = bridge_;
  if (request.cache) bridge.cache = request.cache;
  return result(bridge.scenery(ask(request), progress, cancel));
}

}  // namespace tavik
