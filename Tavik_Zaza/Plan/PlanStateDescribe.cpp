// The status line about the thing under the pointer: what it is and what
// the author can do with it.
#include <map>

#include "Tavik_Zaza/Maker/MakerText.h"
#include "Tavik_Zaza/Plan/PlanState.h"

namespace tavik {

namespace {

using Kind = PlanSelection::Kind;
using Placement = PlanDoc::Placement;

template <class List>
bool inRange(std::int64_t i, const List& list) {
  return i >= 0 && i < static_cast<std::int64_t>(list.size());
}

std::size_t at(std::int64_t i) {
  return static_cast<std::size_t>(i);
}

std::string placementName(const Placement& p) {
  switch (p.kind) {
    case Placement::Kind::clearing:
      return "Clearing (OpenStreetMap)";
    case Placement::Kind::osmBuildings:
      return "Buildings (OpenStreetMap)";
    case Placement::Kind::osmRoads:
      return "Side roads (OpenStreetMap)";
    default:
      break;
  }
  if (const auto* model = std::get_if<Placement::Model>(&p.thing))
    return model->ref.starts_with("base:") ? model->ref.substr(5) : model->ref;
  if (const auto* scene = std::get_if<Placement::Scene>(&p.thing)) return scene->name;
  return "billboard";
}

}  // namespace

std::string PlanState::biomeTitle(const std::string& biome) {
  static const std::map<std::string, std::string> titles{
      {"coast", "Coast"},   {"village", "Countryside"}, {"forest", "Forest"},
      {"desert", "Desert"}, {"alpine", "Alps"},         {"snow", "Snowfields"},
      {"city", "City"},     {"grid", "Neon Grid"},      {"mars", "Mars"}};
  auto found = titles.find(biome);
  return found == titles.end() ? biome : found->second;
}

std::optional<std::string> PlanState::describe(const PlanSelection& s) const {
  const PlanDoc& d = *doc;
  const bool writable = project->source->isFolder();
  auto line = [&](std::string name, const char* hint) { return writable ? name + hint : name; };
  switch (s.kind) {
    case Kind::route: {
      if (!inRange(s.a, d.routes)) return std::nullopt;
      const auto& route = d.routes[at(s.a)];
      const bool working = *selection_ && (*selection_)->routeIndex() == s.a;
      return (route.name.empty() ? route.id : route.name) +
             (working ? ": click the road to add a point" : ": click to work on this route");
    }
    case Kind::routePoint: {
      std::size_t count = inRange(s.a, d.routes) ? d.routes[at(s.a)].points.size() : 0;
      return line("Point " + std::to_string(s.b + 1) + " of " + std::to_string(count),
                  ": drag to move, Delete to remove");
    }
    case Kind::fork:
      return line("Fork " + std::to_string(s.b + 1), ": select it, then click its road to add a point");
    case Kind::forkPoint:
      return line("Fork point " + std::to_string(s.c + 1), ": drag to move");
    case Kind::region: {
      if (!inRange(s.a, d.regions)) return std::nullopt;
      const auto& region = d.regions[at(s.a)];
      return line((region.name.empty() ? "Region" : region.name) + " \u00B7 " + biomeTitle(region.biome),
                  ": drag the middle to move it, the edge to resize it");
    }
    case Kind::hill: {
      if (!inRange(s.a, d.hills)) return std::nullopt;
      double height = d.hills[at(s.a)].height;
      return line(std::string(height >= 0 ? "Hill +" : "Hollow") + " " + makertext::fixed(height, 0) + " m",
                  ": drag its top to move it");
    }
    case Kind::lake:
    case Kind::lakePoint: {
      std::string name = inRange(s.a, d.lakes) && d.lakes[at(s.a)].name ? *d.lakes[at(s.a)].name : "Lake";
      return line(name, ": select it to reshape its shore");
    }
    case Kind::coast:
    case Kind::coastPoint:
      return line("Coast", ": select it to reshape it");
    case Kind::village: {
      if (!inRange(s.a, d.villages)) return std::nullopt;
      const auto& village = d.villages[at(s.a)];
      return line(village.name + " \u00B7 " + village.kind + " village",
                  ": drag the middle to move it, the edge to resize it");
    }
    case Kind::placement: {
      if (!inRange(s.a, d.placements)) return std::nullopt;
      const auto& p = d.placements[at(s.a)];
      std::string name = placementName(p);
      if (const auto* along = std::get_if<Placement::Along>(&p.place))
        return line(name + " along " + along->route, ": select it to drag its ends");
      if (const auto* scatter = std::get_if<Placement::Scatter>(&p.place))
        return line(name + " \u00D7" + std::to_string(scatter->count),
                    ": drag the middle to move, the edge to resize");
      if (std::holds_alternative<Placement::At>(p.place))
        return line(name, ": drag to move, Alt-drag to turn");
      return name;
    }
    case Kind::zone: {
      if (!inRange(s.a, d.zones)) return std::nullopt;
      const auto& zone = d.zones[at(s.a)];
      std::string name = "Zone " + std::to_string(s.a + 1);
      if (!zone.changes.empty()) {
        name += ": ";
        for (std::size_t i = 0; i < zone.changes.size(); ++i) name += (i ? ", " : "") + zone.changes[i];
      }
      return line(name, " \u00B7 select it to drag its ends");
    }
  }
  return std::nullopt;
}

}  // namespace tavik
