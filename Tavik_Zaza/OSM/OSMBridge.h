#pragma once
// The one door to OpenStreetMap for the map maker and the GPX wizard: the
// roads in a box, the scenery of a map's square, and the layers an author
// may choose. The cache of replies lives in a per-user folder of our own.
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/Web/HttpClient.h"
#include "Tavik_Zaza/Maker/GeoFrame.h"
#include "Tavik_Zaza/Maker/OverpassClient.h"
#include "Tavik_Zaza/Maker/RoadWay.h"
#include "Tavik_Zaza/OSM/OSMBuild.h"
#include "Tavik_Zaza/OSM/OSMScenery.h"

namespace tavik {

struct OSMBridge {
  using Points = std::vector<Point2>;

  struct LayerRow {
    std::string_view identifier;
    std::string_view title;
    std::string_view help;
  };
  static const std::vector<LayerRow>& layers();

  // What the map maker asks for, in its own words.
  struct Ask {
    std::string name;
    std::vector<std::string> routeNames;
    GeoFrame geo;
    Point2 boxOrigin;
    double boxSize = 0;
    std::vector<Points> routes;
    Point2 worldOrigin;
    std::set<std::string> layers;
    std::function<double(Point2)> ground;
  };

  std::optional<std::filesystem::path> cache;
  // Settings of the Overpass clients the bridge makes; tests point them at loopback.
  std::function<void(OverpassClient&)> configureClient;

  // The reply cache: "osm" inside the bridge's folder, or none.
  std::optional<std::filesystem::path> replyCache() const;
  // The studio's own cache folder for the map maker: "MapMaker" in the user's
  // cache folder, made owner-only; nothing when it can't be made safely.
  static std::optional<std::filesystem::path> userCache();

  // Throws what the Overpass client throws.
  std::vector<RoadWay> roads(double south, double west, double north, double east, const GeoFrame& frame,
                             const HttpCancel* cancel = nullptr) const;
  // The build's request; throws the map reader's error for a box it refuses,
  // and std::invalid_argument for a square without a positive size.
  OSMScenery::Request request(const Ask& ask) const;
  // Throws what the build throws.
  OSMScenery::Result scenery(const Ask& ask, const OSMBuild::Progress& progress,
                             const HttpCancel* cancel = nullptr) const;

  // The map JSON of the build's lakes, rivers and villages, in hundredths where the map keeps them so.
  static JSONValue lakeJSON(const MapFile::Lake& lake);
  static JSONValue riverJSON(const MapFile::River& river);
  static JSONValue villageJSON(const MapFile::Village& village);
};

}  // namespace tavik
