#pragma once
// The two things a made map may take from OpenStreetMap: the names of the
// roads the lap rides, and the scenery round the route. Neither may stop a
// map from being made: a failure leaves a note and the make goes on, but a
// cancel ends it.
#include <optional>
#include <string>
#include <vector>

#include "TavikFoundation/Geometry/Point.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "Tavik_Zaza/Maker/GeoFrame.h"
#include "Tavik_Zaza/Maker/MapMaker.h"
#include "Tavik_Zaza/Maker/MapMakerOSM.h"
#include "Tavik_Zaza/Maker/RoadNames.h"

namespace tavik {

class HttpCancel;

struct MapMakerScenery {
  static constexpr double streetCover = 0.6;

  struct Names {
    std::vector<std::optional<std::string>> along;  // one per drawn point, or empty
    std::vector<RoadNames::Street> streets;
    bool read = false;
  };

  // What the map keeps of its regions and rivers once the scenery is in.
  struct Merged {
    std::vector<MapMaker::Region> regions;
    bool followRegions = false;
    std::vector<JSONValue> rivers;
  };

  // The road names along the drawn points (`lapLength` metres round). A
  // failure adds its note and gives no names; a cancel throws TaskCancelled.
  static Names readNames(const std::vector<Point2>& drawn, double lapLength, const GeoFrame& frame,
                         MapMakerOSM& osm, std::vector<std::string>& notes, const HttpCancel* cancel);
  // The scenery, its progress passed on between 0.55 and 0.90 of the make's.
  // A failure adds its note and gives nothing; a cancel throws TaskCancelled.
  static std::optional<SceneryResult> bring(const SceneryRequest& request, MapMakerOSM& osm,
                                            const MapMaker::Progress& progress,
                                            std::vector<std::string>& notes, const HttpCancel* cancel);
  // The regions by altitude merged with what the scenery found (none: not brought in).
  static Merged merge(const std::vector<MapMaker::Region>& altitude, const SceneryResult* scenery);

  static std::string namesNote(const std::string& why);
  static std::string sceneryNote(const std::string& why);
};

}  // namespace tavik
