#pragma once
// The result of checking a map: every finding, a summary of each route as it
// will be ridden, the signers, and what the folder check counted.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Container/MapPackage.h"
#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Model/MapFile.h"
#include "TavikCore/Model/MapIssue.h"
#include "TavikCore/Roster/MapCastRider.h"
#include "TavikCore/Theme/MapSkin.h"
#include "TavikCore/Theme/MapTheme.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

// One checked route as the game will ride it.
struct MapRouteSummary {
  std::string id;
  // The route's id, or for a map that does not come with the app and has a
  // content hash, the id, "@" and the hash's first 6 bytes in hex.
  std::string designID;
  std::string name;
  double lapLength = 0;  // metres
  double ascent = 0;     // metres
  std::int64_t forks = 0;
  std::vector<std::string> banners;  // "KOM Col 3.2–5.8 km"
  std::string physicsHash;
  bool multiplayer = false;
  std::shared_ptr<const MapLap> lap;
};

struct MapReport {
  struct Heights {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t bytes = 0;
    double cell = 0;
    double roadGap = 0;
    std::string roadGapAt;
  };

  std::optional<MapPackage> package;
  std::optional<MapFile> file;
  std::optional<Bytes> contentHash;
  bool canonical = false;
  std::optional<Bytes> signedBy;
  std::vector<Bytes> endorsedBy;
  std::vector<MapIssue> issues;
  std::vector<MapRouteSummary> routes;
  std::optional<MapWad> wad;
  std::optional<MapTheme> theme;
  std::map<std::string, MapSkin> skins;
  std::vector<MapCastRider> cast;
  std::vector<std::string> models;
  std::map<std::string, std::int64_t> textures;
  std::map<std::string, std::int64_t> triangles;
  std::map<std::string, std::int64_t> farTriangles;
  std::map<std::string, std::int64_t> lighterTriangles;
  std::map<std::string, std::int64_t> hiTriangles;
  std::int64_t modelFamilies = 0;
  std::map<std::string, float> offGround;
  std::optional<std::int64_t> preview;
  std::optional<Heights> heights;
  bool checkedByTavik = false;

  // The report of a map that could not be checked at all.
  static MapReport failure(MapIssue issue);

  // The rideable designs of a clean folder check: only the routes that
  // passed their route check, with the theme the check read. Empty for a
  // report with errors, a package's report or a failure.
  std::vector<RouteDesign> wadDesigns() const;

  std::vector<MapIssue> errors() const;
  std::vector<MapIssue> warnings() const;
  bool ok() const;
  bool isSigned() const { return signedBy.has_value(); }
};

}  // namespace tavik
