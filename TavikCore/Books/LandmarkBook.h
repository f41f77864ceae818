#pragma once
// The landmark book ("landmarks.json"): the landmark kinds the 3-D world sets
// along and around the map's routes — which model or herd stands there, which
// parts of it turn, models fitted per route, how it is set at its spot, the
// room it keeps clear, its signs and picture board — with the boats, an
// avenue, the heights of clustered buildings and skyscrapers, freely placed
// models and fixed sites.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Books/BookKit.h"
#include "TavikFoundation/Geometry/Point.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct LandmarkBook {
  using Pair = std::array<double, 2>;
  using Triple = std::array<double, 3>;
  using Quad = std::array<double, 4>;  // centre x, y, then half extents

  struct Turn {
    std::vector<double> periods;  // seconds a turn, one for each copy in turn; at least one
    std::vector<double> phases;   // fractions of a turn, 0 to 1
    bool vertical = false;        // about the upright axis, else the axis it faces along
    double direction = 1;         // 1 or -1
    double facing = 0;            // degrees
    friend bool operator==(const Turn&, const Turn&) = default;
    // The period and phase of copy `i`, cycling through the lists. A turn made
    // in code without periods stands still (0) rather than dividing by zero.
    double period(std::size_t i) const { return periods.empty() ? 0 : periods[i % periods.size()]; }
    double phase(std::size_t i) const { return phases.empty() ? 0 : phases[i % phases.size()]; }
  };

  enum class Placing { spot, faceRoad, faceAway, riverFront, facesRiver, ship, onRoad, building };
  static constexpr std::array<Placing, 8> allPlacings = {
      Placing::spot,       Placing::faceRoad, Placing::faceAway, Placing::riverFront,
      Placing::facesRiver, Placing::ship,     Placing::onRoad,   Placing::building};
  static std::string_view rawValue(Placing placing);
  static std::optional<Placing> placing(std::string_view rawValue);

  struct Sign {
    std::string style;  // a style of the map's sign kit
    std::string text;   // 1 to 80 characters
    Triple at{};
    double yaw = 0;
    Pair size{};
    std::vector<std::string> routes;  // at most 32
    friend bool operator==(const Sign&, const Sign&) = default;
  };

  struct Board {
    // A picture number below `pictures()`, or one of the live slides.
    struct Slide {
      enum class Kind { picture, go, standing, here, billboard };
      Kind kind = Kind::picture;
      std::int64_t picture = 0;
      friend bool operator==(const Slide&, const Slide&) = default;
    };
    std::vector<std::string> textures;  // "name.png" in textures/, at most 16
    std::int64_t frames = 1;            // pictures to a texture, as equal strips
    std::vector<Slide> program;         // 1 to 64
    double dwell = 4;                   // seconds, 0.5 to 600
    std::string here;                   // at most 40 characters
    Triple centre{};
    double range = 900;
    friend bool operator==(const Board&, const Board&) = default;
    std::int64_t pictures() const { return static_cast<std::int64_t>(textures.size()) * frames; }
  };

  struct Landmark {
    std::optional<std::string> model;
    std::map<std::string, Turn> turn;                        // by part name
    std::map<std::string, std::vector<std::string>> fitted;  // route id to models for its copies
    std::optional<std::string> table;                        // model for the table-top map
    std::optional<std::string> herd;                         // a base herd standing in for a model
    std::vector<Quad> footprint;
    Placing place = Placing::spot;
    std::optional<std::string> from;  // the kind a faceAway landmark turns from
    double gap = 0;
    Pair side{1, 0};
    std::optional<std::string> building;
    Pair margin{2.5, 6};
    double shift = 4;
    bool river = false;
    bool footings = true;
    bool sight = true;
    double clearTrees = 0;  // metres, 0 to 2,000
    bool skyscraper = false;
    bool cluster = false;
    std::vector<Sign> signs;
    std::optional<Board> board;
    friend bool operator==(const Landmark&, const Landmark&) = default;
  };

  struct Avenue {
    std::string from;
    std::string to;
    double start = 0;
    double end = 0;
    friend bool operator==(const Avenue&, const Avenue&) = default;
  };

  struct Heights {
    double cap = 0;
    double share = 0;
    Pair cluster{};
    Pair skyscraper{};
    friend bool operator==(const Heights&, const Heights&) = default;
  };

  struct Placed {
    std::string model;
    std::optional<std::string> far;
    std::vector<std::string> routes;  // empty: every route
    Point2 at;
    double y = 0;
    double yaw = 0;
    bool table = true;
    friend bool operator==(const Placed&, const Placed&) = default;
  };

  struct Site {
    std::string kind;  // a kind of the book with a model
    Point2 at;
    std::optional<double> y;
    double lift = 0;
    double yaw = 0;
    double height = 10;
    std::vector<std::string> routes;
    std::map<std::string, std::vector<Point3>> paths;
    friend bool operator==(const Site&, const Site&) = default;
  };

  using Checked = BookCheck<LandmarkBook>;
  using Names = std::set<std::string, std::less<>>;

  static const BookFile file;

  std::map<std::string, Landmark> landmarks;  // by kind
  std::vector<std::string> boats;             // model references, at most 64
  std::optional<Avenue> avenue;
  std::optional<Heights> heights;
  std::vector<Placed> placed;  // at most 4,096
  std::vector<Site> sites;     // at most 1,024

  friend bool operator==(const LandmarkBook&, const LandmarkBook&) = default;

  // Throws MapDecodeError at the first problem.
  static LandmarkBook read(ByteView data);
  // Exactly `count` finite numbers of magnitude at most 100,000.
  static std::vector<double> numbers(const JSONValue& value, const std::string& path, std::size_t count);

  // Never throws: a book that does not read is one error; otherwise every
  // name that points outside the book and isn't there, in book order. A
  // library's model ("library:name") is never looked up. `signStyles` is
  // nothing when the map has no sign kit that reads.
  static Checked check(ByteView data, const Names& models, const Names& textures, const Names& routes,
                       const std::optional<Names>& signStyles);
};

}  // namespace tavik
