#pragma once
// The seam through which the map maker reaches OpenStreetMap: the roads
// inside a box, and the scenery of a made map with what it asks and gives.
// The maker calls one operation at a time, never two at once.
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TavikCore/Container/MapZip.h"
#include "TavikFoundation/Geometry/Point.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "Tavik_Zaza/Maker/GeoFrame.h"
#include "Tavik_Zaza/Maker/MapMaker.h"
#include "Tavik_Zaza/Maker/RoadWay.h"

namespace tavik {

class HttpCancel;

struct SceneryRequest {
  std::string name;
  std::vector<std::string> routeNames;
  GeoFrame geo;
  MapMaker::Box box;
  std::vector<std::vector<Point2>> routes;  // map metres
  Point2 worldOrigin;                       // the middle of the routes
  std::set<std::string> layers;
  // The ground height anywhere on the map; safe to call from any thread.
  std::function<double(Point2)> ground;
  std::optional<std::filesystem::path> cache;
};

struct SceneryResult {
  MapZip::Files files;
  std::vector<JSONValue> lakes;  // the terrain's lake objects, outlines under "points"
  std::vector<std::vector<Point2>> coasts;
  std::vector<JSONValue> rivers;
  std::vector<MapMaker::Region> regions;
  std::vector<JSONValue> villages;
  bool followRegions = false;
  std::string credit;
  std::vector<std::string> notes;
};

class MapMakerOSM {
 public:
  using Progress = std::function<void(double fraction, const std::string& text)>;

  virtual ~MapMakerOSM() = default;
  // The road ways inside a box of degrees, their points in the frame's metres.
  virtual std::vector<RoadWay> roads(double south, double west, double north, double east,
                                     const GeoFrame& frame, const HttpCancel* cancel) = 0;
  virtual SceneryResult scenery(const SceneryRequest& request, const Progress& progress,
                                const HttpCancel* cancel) = 0;
};

}  // namespace tavik
