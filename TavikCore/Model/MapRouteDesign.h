#pragma once
// A route of a map file as it is ridden: its design, with places in
// fractions of the route's box (its own, else the world's).
#include <optional>
#include <string>

#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Model/MapFile.h"

namespace tavik {

struct MapRouteDesign {
  // The design of one route, under `id` when given, else the route's own id.
  // Names of unknown biomes, course types and leg kinds are left out. Never fails.
  static RouteDesign of(const MapFile& file, const MapFile::Route& route,
                        const std::optional<std::string>& id);
  // The design leg of a map file's leg; nothing for a kind other than road or sprint.
  static std::optional<Leg> leg(const MapFile::Leg& leg);
  // The city data a route reads: a city lump's name without ".json", or the
  // map's id for a world with a road network and no city lump chosen.
  static std::optional<std::string> dataFile(const MapFile& file, const MapFile::Route& route);
};

}  // namespace tavik
