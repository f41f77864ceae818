#pragma once
// The map as the plan draws it: a plain value read forgivingly from the
// map's map.json, props.json, theme.json and chart.json. Its lists keep one
// entry per JSON element (but landmarks and zones, which keep the readable
// ones), so a document index is the JSON index the edits write at.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "TavikCore/Model/MapFile.h"
#include "TavikFoundation/Geometry/Point.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "Tavik_Zaza/Plan/PlanLeg.h"

namespace tavik {

struct PlanDoc {
  struct Box {
    Point2 origin{-1000, -1000};  // the north-west corner
    double size = 2000;
    friend bool operator==(const Box&, const Box&) = default;
  };
  struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
  };
  struct Region {
    std::string name;
    std::string biome = "village";
    Point2 centre;
    double radius = 0;
    std::optional<std::string> flavour;
    friend bool operator==(const Region&, const Region&) = default;
  };
  struct Hill {
    Point2 centre;
    Point2 sigma{100, 100};  // spread east–west and north–south
    double rotation = 0;
    double height = 0;
    friend bool operator==(const Hill&, const Hill&) = default;
  };
  struct Lake {
    std::optional<std::string> name;
    std::vector<Point2> points;
    double level = 0;
    friend bool operator==(const Lake&, const Lake&) = default;
  };
  struct River {
    std::optional<std::string> name;
    std::vector<Point2> points;
    double width = 10;
    friend bool operator==(const River&, const River&) = default;
  };
  struct Village {
    std::string name;
    std::string kind = "market";
    Point2 centre;
    double radius = 100;
    std::optional<double> square;
    friend bool operator==(const Village&, const Village&) = default;
  };
  struct Landmark {
    std::string kind;
    Point2 at;
    friend bool operator==(const Landmark&, const Landmark&) = default;
  };
  struct Fork {
    double start = 0;
    double end = 0;
    std::vector<Point2> points;
    std::vector<PlanLeg> legs;
    std::optional<std::string> name;
    friend bool operator==(const Fork&, const Fork&) = default;
  };
  struct Route {
    std::string id;
    std::string name;
    std::vector<Point2> points;
    double startAt = 0;
    double startHeight = 0;
    std::vector<PlanLeg> legs;
    std::vector<Fork> forks;
    friend bool operator==(const Route&, const Route&) = default;
  };
  struct Placement {
    struct Model {
      std::string ref;
      friend bool operator==(const Model&, const Model&) = default;
    };
    struct Scene {
      std::string name;
      friend bool operator==(const Scene&, const Scene&) = default;
    };
    struct Billboard {
      friend bool operator==(const Billboard&, const Billboard&) = default;
    };
    using Thing = std::variant<Model, Scene, Billboard>;

    struct At {
      Point2 point;
      friend bool operator==(const At&, const At&) = default;
    };
    struct Along {
      std::string route;
      double from = 0;
      double to = 1;
      std::optional<double> every;
      std::string side = "right";
      double offset = 7;
      bool bend = false;
      friend bool operator==(const Along&, const Along&) = default;
    };
    struct Scatter {
      Point2 centre;
      double radius = 100;
      std::int64_t count = 0;
      friend bool operator==(const Scatter&, const Scatter&) = default;
    };
    struct Unreadable {
      friend bool operator==(const Unreadable&, const Unreadable&) = default;
    };
    using Place = std::variant<At, Along, Scatter, Unreadable>;

    enum class Kind { plain, tree, clearing, osmBuildings, osmRoads };

    Thing thing = Billboard{};
    Place place = Unreadable{};
    double yaw = 0;
    double scale = 1;
    double clear = 0;
    Kind kind = Kind::plain;
    friend bool operator==(const Placement&, const Placement&) = default;

    static Kind kindOf(const Thing& thing);
    // The base library's tree and plant models.
    static const std::set<std::string>& trees();
  };
  struct Zone {
    std::string route;
    double from = 0;
    double to = 1;
    double blend = 40;
    std::optional<std::uint32_t> colour;  // 0xRRGGBB
    bool indoors = false;
    bool gate = false;
    std::vector<std::string> changes;
    friend bool operator==(const Zone&, const Zone&) = default;
  };

  Box box;
  std::optional<Point2> geo;  // latitude and longitude of (0, 0)
  std::vector<Region> regions;
  std::vector<Hill> hills;
  std::vector<Lake> lakes;
  std::vector<std::vector<Point2>> coasts;
  std::vector<River> rivers;
  std::vector<Village> villages;
  std::vector<std::vector<Point2>> roads;
  std::vector<std::optional<Rect>> roadBounds;  // nothing for a road without points
  std::vector<Landmark> landmarks;
  std::vector<Route> routes;
  std::vector<Placement> placements;
  std::vector<Zone> zones;
  std::optional<std::string> chartPicture;
  std::optional<MapFile::TerrainBase> heightGrid;

  // Never fails: whatever has the wrong shape reads as its default.
  static PlanDoc read(const std::optional<JSONValue>& map, const std::optional<JSONValue>& props,
                      const std::optional<JSONValue>& theme, const std::optional<JSONValue>& chart);
  static std::vector<PlanLeg> legs(const std::optional<JSONValue>& value);
  static Placement placement(const JSONValue& value);
  static std::optional<Zone> zone(const JSONValue& value);

  // What fitting the whole map shows: the routes' points, else the box.
  std::pair<Point2, Point2> extent() const;
  std::optional<std::size_t> routeIndex(const std::optional<std::string>& id) const;

 private:
  void readMap(const JSONValue& map);
};

}  // namespace tavik
