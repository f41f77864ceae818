#pragma once
// The props book ("props.json"): the author's placed models, scenes and
// picture boards, each at a point, along a stretch of a route or scattered
// in a disc. Read strictly; the first fault throws.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "TavikCore/Model/MapIssue.h"
#include "TavikCore/Models/ModelVariation.h"
#include "TavikCore/Models/PropRoad.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Geometry/Point.h"

namespace tavik {

struct PropCopy;

struct MapProps {
  enum class Side { left, right, both };

  struct Billboard {
    enum class Mount { stand, wall, bridge };
    double across = 1;
    double high = 1;
    Mount mount = Mount::stand;
    // A picture in billboards/; none lets the world pick one of the map's.
    std::optional<std::string> image;
    std::int64_t sides = 1;
    bool lit = false;
    friend bool operator==(const Billboard&, const Billboard&) = default;
  };

  // What a placement puts down.
  struct Thing {
    enum class Kind { model, scene, billboard };
    Kind kind = Kind::model;
    // The model reference or the scene's name; empty for a billboard.
    std::string reference;
    Billboard billboard;

    static Thing model(std::string reference) { return {Kind::model, std::move(reference), {}}; }
    static Thing scene(std::string name) { return {Kind::scene, std::move(name), {}}; }
    static Thing board(Billboard billboard) { return {Kind::billboard, {}, std::move(billboard)}; }
    // The reference, or "billboard".
    std::string name() const { return kind == Kind::billboard ? "billboard" : reference; }
    std::size_t hash() const;
    friend bool operator==(const Thing&, const Thing&) = default;
  };

  struct Along {
    std::string route;
    // Fractions of the lap; a `to` at or before `from` runs on past the lap's end.
    double from = 0;
    double to = 1;
    // Metres between copies; absent only for a bent segment.
    std::optional<double> every;
    Side side = Side::right;
    double offset = 0;
    bool bend = false;
    friend bool operator==(const Along&, const Along&) = default;
  };

  struct Scatter {
    Point2 centre;
    double radius = 1;
    std::int64_t count = 1;
    std::int64_t seed = 1;
    std::optional<ModelVary::Range> scale;
    friend bool operator==(const Scatter&, const Scatter&) = default;
  };

  // One point, a stretch of a route, or a disc.
  using Place = std::variant<Point2, Along, Scatter>;

  struct Placement {
    Thing thing;
    Place place;
    double yaw = 0;
    double scale = 1;
    double clear = 0;
    double lift = 0;
    std::optional<ModelVary> vary;
    friend bool operator==(const Placement&, const Placement&) = default;
  };

  struct Limits {
    std::int64_t bytes = 16'777'216;
    std::int64_t placements = 20'000;
    std::int64_t scatter = 5'000;
    // Copies asked for by the whole book: 1 a point or route placement, the count of a scatter.
    std::int64_t copies = 50'000;
    static const Limits standard;
  };

  struct Checked;

  using Names = std::set<std::string, std::less<>>;

  std::vector<Placement> props;

  // Throws MapDecodeError at the first fault.
  static MapProps read(ByteView data, const Limits& limits = Limits::standard);
  // Never throws: a reading fault is the one issue; otherwise the names the
  // book uses that the map lacks. `billboards` holds file names with extension.
  static Checked check(ByteView data, const Names& models, const Names& scenes, const Names& routes,
                       const Names& billboards, const Limits& limits = Limits::standard);
  // One file-style name, or two joined by one colon ("base:gate").
  static bool validRef(std::string_view reference);

  // Every placed copy of the book (PropCopy.h) in world coordinates; stops placing once
  // `limit` copies are made (a scatter, once started, makes all of its own).
  using WorldOf = std::function<WorldPoint(Point2)>;
  using OnRoad = std::function<bool(WorldPoint)>;
  // A model reference's length along its own z axis in world units, if known.
  using SegmentOf = std::function<std::optional<float>(const std::string&)>;
  using Roads = std::map<std::string, const PropRoad*, std::less<>>;
  std::vector<PropCopy> copies(const WorldOf& world, const Roads& routes, const OnRoad& onRoad,
                               const SegmentOf& segment, std::int64_t limit) const;

  // The turn angle atan2(-x, -z) of a world direction, in radians.
  static float facing(WorldPoint direction);

  friend bool operator==(const MapProps&, const MapProps&) = default;
};

// The book when it reads, and what is wrong with it.
struct MapProps::Checked {
  std::optional<MapProps> props;
  std::vector<MapIssue> issues;
};

inline constexpr MapProps::Limits MapProps::Limits::standard{};

}  // namespace tavik
