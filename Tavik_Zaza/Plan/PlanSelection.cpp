#include "Tavik_Zaza/Plan/PlanSelection.h"

namespace tavik {

std::optional<std::int64_t> PlanSelection::routeIndex() const {
  switch (kind) {
    case Kind::route:
    case Kind::routePoint:
    case Kind::fork:
    case Kind::forkPoint:
      return a;
    default:
      return std::nullopt;
  }
}

std::string_view PlanAdd::rawValue(How how) {
  switch (how) {
    case How::at:
      return "at";
    case How::along:
      return "along";
    case How::scatter:
      return "scatter";
  }
  return "at";
}

std::optional<PlanAdd::How> PlanAdd::howNamed(std::string_view raw) {
  for (How h : allHows)
    if (rawValue(h) == raw) return h;
  return std::nullopt;
}

std::string PlanAdd::prompt() const {
  switch (kind) {
    case Kind::region:
      return "Click on the map to put a region there.";
    case Kind::hill:
      return "Click on the map to raise a hill there.";
    case Kind::lake:
      return "Click on the map to put a lake there, away from the roads.";
    case Kind::village:
      return "Click on the map to put a village there.";
    case Kind::zone:
      return "Click on a route to start a zone there.";
    case Kind::route:
      return "Click on the map to put a new loop round that spot.";
    case Kind::thing:
      break;
  }
  switch (how) {
    case How::along:
      return "Click on a route to line " + ref + " along it.";
    case How::scatter:
      return "Click on the map to scatter " + ref + " round that spot.";
    case How::at:
      break;
  }
  return "Click on the map to place " + ref + ".";
}

std::string_view PlanLayers::rawValue(PlanLayer layer) {
  static constexpr std::array<std::string_view, 10> raw{"regions",     "hills",      "water",   "villages",
                                                        "roads",       "placements", "scenery", "zones",
                                                        "otherRoutes", "labels"};
  return raw[static_cast<std::size_t>(layer)];
}

std::string_view PlanLayers::title(PlanLayer layer) {
  static constexpr std::array<std::string_view, 10> titles{
      "Regions",      "Hills",         "Lakes, Coasts and Rivers",        "Villages",
      "Road Network", "Placed Models", "Trees and OpenStreetMap Scenery", "Zones",
      "Other Routes", "Names"};
  return titles[static_cast<std::size_t>(layer)];
}

std::optional<PlanLayer> PlanLayers::layer(std::string_view raw) {
  for (PlanLayer l : all)
    if (rawValue(l) == raw) return l;
  return std::nullopt;
}

}  // namespace tavik
