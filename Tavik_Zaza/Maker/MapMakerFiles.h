#pragma once
// The end of a make: what the earlier stages computed turned into the new
// map folder's files (map.json, theme.json, heights.png, the card and the
// scenery's files), with the blurb, licence, credits and summary, checked by
// the validator.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Model/HeightGrid.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Geometry/Point.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "Tavik_Zaza/Maker/GeoFrame.h"
#include "Tavik_Zaza/Maker/MapMaker.h"
#include "Tavik_Zaza/Maker/MapMakerOSM.h"
#include "Tavik_Zaza/Maker/ProfileFitter.h"
#include "Tavik_Zaza/Maker/RoadNames.h"

namespace tavik {

struct MapMakerFiles {
  static constexpr std::size_t mostStreets = 1000;
  static constexpr std::size_t mostCreditText = 200;
  static constexpr std::size_t errorsShown = 4;
  static constexpr double noteRoadGap = 30;

  // Who and what the map is, settled at the start of a make.
  struct Identity {
    std::string title;
    std::string id;
    std::string author;
    friend bool operator==(const Identity&, const Identity&) = default;
  };

  // Everything the earlier stages hand to the end of the make.
  struct Made {
    MapMaker::Options options{""};
    Identity identity;
    MapMaker::Box box;
    GeoFrame::LatLon geo;
    double tightestBend = 16;
    bool oneRoadBothWays = false;
    WayBack wayBackInForce = WayBack::asRecorded;  // after any switch the pipeline made
    std::optional<HeightGrid> grid;
    std::optional<SceneryResult> scenery;  // present when scenery was brought in
    bool namesRead = false;
    std::vector<MapMaker::Region> regions;
    std::vector<JSONValue> rivers;  // those kept from the scenery
    bool followRegions = false;
    double lapLength = 0;  // metres, to 10 m
    std::vector<ProfileFitter::Leg> legs;
    std::size_t climbs = 0;
    double startHeight = 0;
    std::vector<RoadNames::Street> streets;
    std::vector<Point2> controlPoints;
    std::vector<Point2> drawn;
    std::vector<std::string> notes;
    std::vector<std::string> brought;
    // Draws the map's card at 512 px; nothing when it can't be drawn.
    std::function<std::optional<Bytes>(const Made&)> card;
    std::vector<std::string> maintainerKeys;
  };

  // Title, identifier and author from the options. Throws MapMakerError for a
  // name that can't be a title or an identifier that can't be a map's.
  static Identity identity(const MapMaker::Options& options);

  static JSONValue legJSON(const ProfileFitter::Leg& leg);
  static JSONValue routeJSON(const Identity& identity, const std::vector<Point2>& controlPoints,
                             std::vector<JSONValue> legs, double startHeight,
                             const std::vector<RoadNames::Street>& streets);
  static JSONValue mapJSON(const Identity& identity, const MapMaker::Options& options, JSONValue world,
                           JSONValue route, const std::string& blurb, const std::string& license,
                           const std::optional<std::string>& credits);
  static JSONValue worldJSON(const Made& made);

  // Metres of climbing over the legs: every rise, no fall.
  static double climbing(const std::vector<ProfileFitter::Leg>& legs);
  static std::size_t sprints(const std::vector<ProfileFitter::Leg>& legs);
  static bool usesOSM(const Made& made);
  // Nothing when the text breaks the blurb rules.
  static std::optional<std::string> blurb(double lapLength, bool outAndBack, double climbing,
                                          std::size_t climbs, std::size_t sprints);
  static std::optional<std::string> credits(bool osm, bool terrain,
                                            const std::optional<std::string>& scenery);
  static std::string roadGapNote(double gap, const std::string& where);

  // The made map's files, checked. Throws MapMakerError when the check finds errors.
  static MapMaker::Result finish(const Made& made);
};

}  // namespace tavik
