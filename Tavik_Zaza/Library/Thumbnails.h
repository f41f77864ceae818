#pragma once
// What a library card's picture is made from, worked out off the main
// thread: the map's own card or chart picture (decoded by the view), else a
// drawing of its first route as a closed loop over a colour that stands for
// the map's main kind of country, else nothing (the card's placeholder).
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Geometry/Point.h"
#include "Tavik_Zaza/Library/Library.h"

namespace tavik {

struct Thumbnails {
  // The pictures a card may show, in order of preference.
  static constexpr std::array<const char*, 3> pictureNames = {"preview.png", "chart.png", "chart.jpg"};

  // The files a look is made from, by name, as read.
  struct Sources {
    std::vector<std::pair<std::string, Bytes>> pictures;  // in `pictureNames` order
    std::optional<Bytes> map;                             // map.json
  };

  struct Route {
    std::vector<Point2> points;  // as map.json stores them
    std::uint32_t colour = 0;    // 0xRRGGBB
    friend bool operator==(const Route&, const Route&) = default;
  };

  // A map folder gives at most four files, each read alone (one that can't be
  // read is skipped); anything else is read whole as a packed map under the
  // standard limits, and gives nothing when that fails.
  static Sources gather(const std::filesystem::path& location);
  // The first route and the main kind of country of a map.json; nothing
  // when it doesn't read or has no route.
  static std::optional<Route> route(ByteView mapJSON);
  // The colour of a region kind (exact text); 0x7BAF4F for any other.
  static std::uint32_t colour(std::string_view kind);
  // Where an entry's map is on disk: a built-in map inside the built-in maps
  // folder (nothing without one), any other at its location.
  static std::optional<std::filesystem::path> location(
      const Library::Entry& entry, const std::optional<std::filesystem::path>& builtInMaps);
};

// The route drawn as a smooth closed loop fitted into a rectangle: through
// the midpoints of neighbouring points, pulled towards each point.
struct LibraryRouteShape {
  struct Path {
    Point2 start;
    // Quadratic curves: the control point and the end.
    std::vector<std::pair<Point2, Point2>> curves;
  };
  std::vector<Point2> points;

  // Empty with fewer than 3 points. Both axes share one scale, and the
  // route's bounding box is centred in the rectangle; y is not flipped.
  Path path(double x, double y, double width, double height) const;
};

}  // namespace tavik
