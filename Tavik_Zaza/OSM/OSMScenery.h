#pragma once
// The vocabulary of one scenery build: the layers an author may choose, the
// request the build is given and the result it gives back, and the small
// helpers that make lakes, villages and regions through the map model's own
// reader so that everything handed on has passed the same checks as a map file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Model/MapFile.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "Tavik_Zaza/Maker/GeoFrame.h"

namespace tavik {

struct OSMScenery {
  using Points = std::vector<Point2>;
  using Ground = std::function<std::optional<double>(Point2)>;

  enum class Layer { buildings, roads, trees, water, landuse, places, chart };
  static const std::vector<Layer>& allLayers();
  static std::string_view rawValue(Layer layer);
  static std::optional<Layer> layerNamed(std::string_view raw);

  static constexpr std::string_view credit = "Map data © OpenStreetMap contributors (ODbL).";

  struct Request {
    std::string name;
    std::vector<std::string> routeNames;
    GeoFrame geo;
    MapFile::Box box;
    std::vector<Points> routes;
    std::set<Layer> layers;
    Ground ground;  // may be called from any thread
    std::optional<std::filesystem::path> cache;
    std::optional<Point2> worldOrigin;
    std::int64_t maxModels = 100;
    double reach = 260;
  };

  struct Result {
    std::map<std::string, Bytes> files;
    std::vector<MapFile::Lake> lakes;
    std::vector<Points> coasts;
    std::vector<MapFile::River> rivers;
    std::vector<MapFile::Region> regions;
    std::vector<MapFile::Village> villages;
    bool followRegions = false;
    std::string credit{OSMScenery::credit};
    std::vector<std::string> notes;
  };

  // Map-model values made by writing them as map JSON and reading them back;
  // whatever the reader refuses comes back as nothing.
  struct Parts {
    static std::optional<MapFile::World> world(JSONObject members);
    static std::optional<MapFile::Lake> lake(const std::optional<std::string>& name, const Points& points,
                                             double level, std::optional<double> bank,
                                             std::optional<double> depth);
    static std::optional<MapFile::Village> village(const std::string& name, const std::string& kind,
                                                   Point2 centre, double radius);
  };
};

}  // namespace tavik
