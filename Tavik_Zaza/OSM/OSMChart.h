#pragma once
// A map's chart: a square, north-up picture of its box in the manner of a
// printed road map, drawn without Qt (Cairo, with fontconfig text in DejaVu
// Sans Bold), and the small JSON text that tells the game how to show it.
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Model/MapFile.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "Tavik_Zaza/OSM/OSMWorld.h"

namespace tavik {

struct OSMChart {
  using Points = std::vector<Point2>;

  struct Drawn {
    Bytes png;
    Bytes json;
    int side = 0;
  };
  struct Place {
    std::string name;
    std::string kind;
    Point2 at;
  };

  static constexpr const char* fontFamily = "DejaVu Sans";

  static int sideFor(double boxSize) { return boxSize <= 10000 ? 2048 : 4096; }
  static double labelSize(const std::string& kind, int side);
  // Nothing when the picture can't be made or encoded.
  static std::optional<Drawn> draw(const OSMWorld& world, const MapFile::Box& box,
                                   const std::vector<Points>& coasts, const std::vector<MapFile::Lake>& lakes,
                                   const std::vector<Points>& routes, const std::string& title,
                                   const std::vector<Place>& places);
  static std::string titleFor(const std::string& title);
  static Bytes json(const std::string& title);
};

}  // namespace tavik
