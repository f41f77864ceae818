#pragma once
// The roads and paths round the route as flat draped strips, cut away where
// they would lie on or run along the route's own road.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Tavik_Zaza/Maker/SegmentIndex.h"
#include "Tavik_Zaza/OSM/OBJText.h"
#include "Tavik_Zaza/OSM/OSMWorld.h"

namespace tavik {

struct OSMRoads {
  struct Style {
    double width = 0;
    std::string material;
    double lift = 0;
  };
  struct Ribbon {
    std::string kind;
    std::string material;
    double width = 0;
    double lift = 0;
    std::vector<Point2> pts;
  };

  // Nothing for a kind that is not drawn.
  static std::optional<Style> style(std::string_view kind, const OSMTags& tags);
  static std::vector<Ribbon> ribbons(const std::vector<OSMWorld::Line>& ways, const SegmentIndex& route,
                                     double reach);
  static void draw(const Ribbon& ribbon, Point2 origin, std::vector<OBJText::Triple>& positions,
                   std::vector<std::uint32_t>& triangles);
};

}  // namespace tavik
