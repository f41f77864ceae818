#pragma once
// A made map's card: a square picture of the ground round the lap (hill
// shading from the height grid, or the regions' colours without one), the
// lakes, the lap as a road with its climbs and sprints, the start, and a
// dark band along the bottom with the height profile, the name and a line
// of figures. Drawn without Qt (Cairo, with fontconfig text).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Model/HeightGrid.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Geometry/Point.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "Tavik_Zaza/Maker/ProfileFitter.h"

namespace tavik {

struct MapCard {
  static constexpr int side = 512;
  static constexpr const char* fontFamily = "DejaVu Sans";

  struct Area {
    Point2 centre;
    double radius = 0;
    std::string biome;
  };

  struct Input {
    std::string name;
    std::vector<Point2> road;  // evenly spaced round the lap, the first point not repeated
    std::vector<ProfileFitter::Leg> legs;
    const HeightGrid* grid = nullptr;  // not owned; none draws the regions instead
    std::vector<Area> regions;
    std::vector<std::vector<Point2>> lakes;
    double startHeight = 0;  // carried, not drawn
  };

  struct RGB {
    double r = 0, g = 0, b = 0;
  };

  // An opaque picture, rows top first, three bytes a pixel.
  struct Picture {
    int side = 0;
    std::vector<std::uint8_t> rgb;
    std::array<std::uint8_t, 3> at(int x, int yFromTop) const;
  };

  // Nothing when the drawing surface can't be made.
  static std::optional<Picture> draw(const Input& input, int side);
  // Nothing when drawing or encoding fails.
  static std::optional<Bytes> png(const Input& input, int side);

  static RGB heightColour(double height);
  static RGB biomeColour(const std::string& biome);
  // The outlines of lake objects: the [x, y] pairs of each one's "points";
  // a lake that is no object or has no such list is skipped.
  static std::vector<std::vector<Point2>> lakeOutlines(const std::vector<JSONValue>& lakes);
  // The text under the title: "12.3 km lap · 456 m up".
  static std::string figures(const std::vector<ProfileFitter::Leg>& legs);
};

}  // namespace tavik
