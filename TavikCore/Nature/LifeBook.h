#pragma once
// The book of moving life ("life.json"): movers on paths, circles and drifts,
// flocks of birds over a spot, placed copies that pop, roll or graze, and
// timed shows in which the parts of one model rise and fall. Also the few
// queries the moving-life builder asks every frame: where a show stands, how
// high a part is lifted, whether it shows, and where a grazing copy is.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "TavikCore/Books/BookKit.h"
#include "TavikFoundation/Geometry/Point.h"
#include "TavikCore/Models/Vec3f.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct LifeBook {
  static constexpr std::int64_t maxBytes = 4'194'304;
  static constexpr std::size_t maxMovers = 512;   // movers, flocks and timelines together
  static constexpr std::size_t maxPoints = 4000;  // in one mover's path
  static const BookFile file;

  using Triple = std::array<double, 3>;
  // Colours in linear light, by tint material name.
  using Tints = std::map<std::string, Vec3f>;
  using Names = std::set<std::string, std::less<>>;

  // How high a mover or flock stands. `at` holds metres in `by`; `surface` is
  // by above the ground or water under it; `water` by above the water;
  // `clear` by over the highest ground under it, never below `least`.
  struct Height {
    enum class Kind { at, surface, water, clear };
    Kind kind = Kind::at;
    double by = 0;
    double least = -20'000;  // `clear` only
    friend bool operator==(const Height&, const Height&) = default;
  };

  struct Bob {
    double height = 0;  // metres
    double period = 1;  // seconds
    double phase = 0;   // fraction of a period
    friend bool operator==(const Bob&, const Bob&) = default;
  };

  struct Lean {
    double angle = 0;  // degrees
    double sway = 0;
    friend bool operator==(const Lean&, const Lean&) = default;
  };

  struct Motion {
    // Three sine waves about the centre: along x, up and down, along y.
    // No member initializers: the first alternative must be default
    // constructible while Motion is incomplete; the variant zeroes it.
    struct Drift {
      Point2 centre;
      Point2 reach;
      double rise;
      Triple periods;
      Triple phases;
      friend bool operator==(const Drift&, const Drift&) = default;
    };
    // Around an ellipse, one lap a period.
    struct Circuit {
      Point2 centre;
      Point2 radii;
      double period = 1;
      double phase = 0;  // fraction of a lap
      bool clockwise = true;
      friend bool operator==(const Circuit&, const Circuit&) = default;
    };
    // Along its points, or along a set piece's named paths.
    struct Path {
      std::vector<Point3> points;  // height 0 where a point gave none
      bool heights = false;        // some point gave its height
      bool closed = true;
      bool smooth = false;
      std::optional<double> speed;   // m/s
      std::optional<double> period;  // seconds a lap; wins over speed
      std::vector<std::string> follow;
      friend bool operator==(const Path&, const Path&) = default;
    };
    std::variant<Drift, Circuit, Path> way;
    friend bool operator==(const Motion&, const Motion&) = default;
  };

  struct Mover {
    std::optional<std::string> name;
    std::string model;  // a model reference: "ferry" or "base:<name>"
    // Copy i takes tints[i % size]; none leaves the model's own colours.
    std::vector<Tints> tints;
    double scale = 1;
    std::vector<std::string> routes;  // empty: every route
    std::int64_t count = 1;
    Motion motion;
    Height height;
    std::optional<double> spin;    // seconds a turn
    std::optional<double> facing;  // degrees clockwise seen from above
    std::optional<Bob> bob;
    std::optional<Lean> lean;
    friend bool operator==(const Mover&, const Mover&) = default;
  };

  struct Flock {
    std::string flock;  // a kind of the base library's flocks book
    Point2 at;
    Height height;
    double radius = 1;
    double slower = 0;  // seconds added to each ring's lap
    double phase = 0;   // fraction of a lap
    std::uint64_t seed = 0;
    std::vector<std::string> routes;  // empty: every route
    std::optional<std::string> name;
    friend bool operator==(const Flock&, const Flock&) = default;
  };

  // A copy that wanders about its placed spot: turns, walks, lowers its head
  // and grazes, as a pure function of time and seed.
  struct Graze {
    struct Pause {
      double least = 0;
      double most = 0;
      friend bool operator==(const Pause&, const Pause&) = default;
    };
    // Offset from the placed spot in the horizontal plane, metres.
    struct Spot {
      double x = 0;
      double z = 0;
      friend bool operator==(const Spot&, const Spot&) = default;
    };
    struct Pose {
      double x = 0;
      double z = 0;
      double yaw = 0;  // radians; heading h faces (−sin h, −cos h)
      double dip = 0;  // radians the head is lowered
      bool walking = false;
      friend bool operator==(const Pose&, const Pose&) = default;
    };

    static constexpr double turnRate = 2;  // radians a second

    double radius = 1;  // metres
    double pace = 1;    // m/s
    Pause pause;        // seconds
    double dip = 40;    // degrees

    // The walk across the whole circle plus the largest turn, seconds.
    double longestWalk() const;
    // The k-th grazing spot.
    Spot spot(std::uint64_t seed, std::int64_t k) const;
    // When step k begins, seconds.
    double start(std::uint64_t seed, std::int64_t k) const;
    // Where the copy is at `t` seconds. Allocates nothing. A time whose step
    // can't be numbered in 64 bits (not finite, or too far out) gives the
    // rest pose: at the placed spot, facing its own front, head up.
    Pose pose(double t, std::uint64_t seed) const;

    friend bool operator==(const Graze&, const Graze&) = default;
  };

  struct Way {
    struct Pop {      // no member initializers, as Motion::Drift
      double depth;   // metres
      double period;  // seconds
      double hidden;  // fraction of a period
      friend bool operator==(const Pop&, const Pop&) = default;
    };
    struct Roll {
      double distance = 0;  // metres
      double period = 1;    // seconds
      double radius = 1;    // metres
      friend bool operator==(const Roll&, const Roll&) = default;
    };
    std::variant<Pop, Roll, Graze> way;
    friend bool operator==(const Way&, const Way&) = default;
  };

  // Every copy of `model` the map places moves this way.
  struct Moving {
    std::string model;
    Way way;
    friend bool operator==(const Moving&, const Moving&) = default;
  };

  struct Timeline {
    struct Place {
      std::vector<std::string> routes;  // empty: any route
      Point2 at;
      friend bool operator==(const Place&, const Place&) = default;
    };
    struct Start {
      enum class Kind { clock, near };
      Kind kind = Kind::clock;
      double near = 0;  // metres across the ground, `near` only
      friend bool operator==(const Start&, const Start&) = default;
    };
    struct Key {
      // Shapes the segment that ends at the key.
      enum class Ease { linear, in, out };
      static constexpr std::array<Ease, 3> allCases{Ease::linear, Ease::in, Ease::out};
      static std::optional<Ease> easeNamed(std::string_view rawValue);
      static std::string_view rawValue(Ease ease);

      double at = 0;    // seconds into the cycle
      double lift = 0;  // metres
      Ease ease = Ease::linear;
      friend bool operator==(const Key&, const Key&) = default;
    };
    struct Span {
      double from = 0;
      double to = 0;  // outside the span
      friend bool operator==(const Span&, const Span&) = default;
    };
    struct Flicker {
      double size = 1;
      double by = 0;
      friend bool operator==(const Flicker&, const Flicker&) = default;
    };
    struct Stretch {
      double above = 0;  // metres
      double by = 1;     // times as tall
      friend bool operator==(const Stretch&, const Stretch&) = default;
    };
    struct Part {
      std::string part;                 // the "o" name in the model
      std::optional<std::string> with;  // an earlier part it rides with
      std::vector<Key> keys;
      std::vector<Span> shown;  // empty: always
      std::optional<double> hideAbove;
      std::optional<Flicker> flicker;
      std::optional<Stretch> stretch;
      bool additive = false;
      friend bool operator==(const Part&, const Part&) = default;
    };
    struct Effect {
      std::string kind;  // "dust"
      std::optional<std::string> with;
      std::optional<double> below;
      Vec3f colour;
      double opacity = 1;
      double radius = 1;
      double rate = 0;
      double size = 1;
      double life = 1;
      double speed = 0;
      friend bool operator==(const Effect&, const Effect&) = default;
    };

    static constexpr std::size_t maxParts = 16;
    static constexpr std::size_t maxEffects = 8;
    static constexpr std::size_t maxMoments = 32;

    std::string model;
    std::vector<Place> places;  // at least one
    double yaw = 0;             // degrees
    double period = 1;          // seconds
    Start start;
    std::vector<Part> parts;
    std::vector<Effect> effects;
    std::optional<std::string> name;
    std::map<std::string, double> moments;

    // The first place naming the route, else the first for any route.
    std::optional<Point2> place(std::string_view route) const;
    // Metres lifted `t` seconds into the cycle. Allocates nothing.
    static double lift(const std::vector<Key>& keys, double t);
    // Whether `t` lies in one of the spans (always, with none). Allocates nothing.
    static bool within(const std::vector<Span>& spans, double t);

    friend bool operator==(const Timeline&, const Timeline&) = default;
  };

  std::vector<Mover> movers;
  std::vector<Flock> flocks;
  std::vector<Moving> moving;
  std::vector<Timeline> timelines;

  friend bool operator==(const LifeBook&, const LifeBook&) = default;

  // Throws MapDecodeError at the first problem.
  static LifeBook read(ByteView data);
  // Never throws: one issue when the file does not read; else the model
  // references without a library that aren't among `models`, and the route
  // ids that aren't among `routes`.
  static BookCheck<LifeBook> check(ByteView data, const Names& models, const Names& routes);

  // The element readers, one list element and its path in.
  static Mover readMover(const JSONValue& value, const std::string& path);
  static Flock readFlock(const JSONValue& value, const std::string& path);
  static Moving readMoving(const JSONValue& value, const std::string& path);
  static Timeline readTimeline(const JSONValue& value, const std::string& path);

  // The value forms the four kinds share.
  static std::string ref(JSONFields& fields, std::string_view key);
  static Point2 point(Point2 point, const std::string& path);
  static Triple triple(JSONFields& fields, std::string_view key, const std::optional<Triple>& fallback,
                       double low, double high);
  static Tints tints(const JSONValue& value, const std::string& path);
  static std::vector<std::string> routes(JSONFields& fields);
  static Height height(const JSONValue& value, const std::string& path);
  static std::vector<Timeline::Span> spans(JSONFields& fields, std::string_view key, double period);
};

}  // namespace tavik
