#pragma once
// The record that the checks of one validation fill with findings, and the
// small filing routines they share. Internal to the validator.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/Community/MapText.h"

namespace tavik {

class MapValidation::Checker {
 public:
  Checker(const MapFile& file, const MapLimits& limits, bool bundled)
      : file(file), limits(limits), bundled(bundled) {}

  const MapFile& file;
  const MapLimits& limits;
  const bool bundled;
  std::vector<MapIssue> issues;
  bool warnedIndex = false;

  void checkHeader(bool maintainerSigned);
  void checkWorld(const Kinds& landmarkKinds, const Kinds& villageKinds);
  void checkNetwork(const MapFile::Network& network);
  std::optional<MapRouteSummary> checkRoute(const MapFile::Route& route, const std::string& path,
                                            const std::optional<Bytes>& contentHash);

  // The identifiers of world.network's nodes; empty without a network.
  const std::set<std::string>& nodeIDs();
  // A route's or fork's junctions: each must exist; with `roads`, each must
  // be joined to the next by a road.
  void nodePath(const std::vector<std::string>& nodes, const std::string& path, bool roads);
  void legs(const std::vector<MapFile::Leg>& legs, const std::string& path, std::int64_t max);

  void error(std::string path, std::string message) {
    issues.push_back(MapIssue::error(std::move(path), std::move(message)));
  }
  void warning(std::string path, std::string message) {
    issues.push_back(MapIssue::warning(std::move(path), std::move(message)));
  }
  void identifier(const std::string& text, const std::string& path);
  // The problem of a free text under its kind's rules, as an error at `path`.
  void text(const std::string& value, const std::string& path, MapText::Kind kind);
  void points(const std::vector<Point2>& points, const std::string& path, std::int64_t min, std::int64_t max);
  // One error at `path` when the count is over the limit: "at most N what".
  void atMost(std::size_t count, std::int64_t limit, const std::string& path, const std::string& what);
  // One error at `path` when `x` is outside [low, high] (a NaN is outside).
  void range(double x, double low, double high, const std::string& path, const std::string& message);
  void farOutside(Point2 point, const std::string& path);

  bool isFarOutside(Point2 point) const;
  std::size_t errorCount() const;

  // The grades of legs after tilting the profile so that the lap's net rise
  // is zero: the flat road legs take it up, or else the longest leg.
  static std::vector<double> closed(const std::vector<MapFile::Leg>& legs,
                                    const std::vector<double>& lengths);

  static bool inRange(double x, double low, double high) { return x >= low && x <= high; }
  static std::string quoted(const std::string& text) { return "\"" + text + "\""; }
  static std::string elementPath(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
  }

 private:
  void checkAuthorName(bool maintainerSigned);
  void checkBox();
  void checkTerrain(const MapFile::Terrain& terrain);
  void checkTerrainLists(const MapFile::Terrain& terrain);
  void checkGridAndRoughness(const MapFile::Terrain& terrain);
  void checkRegions();
  void checkRivers();
  void checkLandmarks(const Kinds& landmarkKinds);
  void checkFollowing();
  void checkVillages(const Kinds& villageKinds);
  void checkLumps();
  void checkNode(const MapFile::Node& node, const std::string& path,
                 std::map<std::string, const MapFile::Node*>& junctions);
  void checkRoad(const MapFile::Road& road, const std::string& path,
                 const std::map<std::string, const MapFile::Node*>& junctions, bool& steepFound);
  void checkRouteFields(const MapFile::Route& route, const std::string& path);
  void checkLoop(const std::vector<Point2>& points, const std::string& path);
  void checkRouteBox(const MapFile::Box& box, const std::string& path);
  void checkCity(const MapFile::Route& route, const std::string& path);
  void checkWind(const MapFile::Route& route, const std::string& path);
  void checkStreets(const MapFile::Route& route, const std::string& path);
  void checkForks(const MapFile::Route& route, const std::string& path);

  // A route's lap as drawn: the design, its smoothed line, metres per box
  // unit, the lap length, and each leg's ridden length, start and closed grade.
  struct LapProfile {
    RouteDesign design;
    Polyline line;
    double scale = 1;
    double length = 0;
    std::vector<double> lengths;
    std::vector<double> starts;
    std::vector<double> grades;
  };

  std::optional<MapRouteSummary> checkLap(const MapFile::Route& route, const std::string& path,
                                          const std::optional<Bytes>& contentHash, std::size_t errorsBefore);
  // Steps that end the route's lap checks file their issue and give false.
  bool checkLapLength(const MapFile::Route& route, const std::string& path, LapProfile& lap);
  void checkClosing(const MapFile::Route& route, const std::string& path, LapProfile& lap);
  void checkFork(const MapFile::Fork& fork, const std::string& path, std::size_t i, const LapProfile& lap);
  void checkRiddenLap(const MapFile::Route& route, const std::string& path, const MapLap& lap);

  std::optional<std::set<std::string>> nodeIDs_;
  std::optional<std::set<std::string>> roadKeys_;
};

}  // namespace tavik
