#pragma once
// Scripted riders: a crew of four pace partners riding a map's lap without
// end at fixed W/kg, placed by the wall clock alone, and the leader of group
// rides and group workouts.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Race/ScriptedTrace.h"

namespace tavik {

class MapLap;
struct EventSpec;
struct RouteDesign;

struct PacePartner {
  static constexpr double mass = 75;  // kg by which W/kg become watts
  struct CrewMember {
    std::string_view key;
    std::string_view name;
    double wkg;
  };
  static constexpr std::array<CrewMember, 4> crew{
      {{"mira", "Mira", 1.8}, {"otto", "Coach Otto", 2.4}, {"lena", "Lena", 3.0}, {"jonas", "Jonas", 3.6}}};

  std::string id;     // "pace-<design id>-<key>"
  std::string botID;  // the crew member's key
  std::string name;
  double wkg = 0;
  std::string mapID;

  static std::vector<PacePartner> all(const RouteDesign& design);
  // One lap at a rolling start, beginning at 0 s; built once per partner.
  ScriptedTrace lapTrace(const MapLap& lap) const;
  struct Place {
    double s = 0;
    std::int64_t lap = 0;
    double speed = 0;
    friend bool operator==(const Place&, const Place&) = default;
  };
  // Where the partner is at a moment of the wall clock (seconds since 1970).
  Place position(const MapLap& lap, double at) const;

  friend bool operator==(const PacePartner&, const PacePartner&) = default;
};

struct RideLeader {
  static constexpr double wkg = 2.3;
  // Absent for modes that don't keep riders together, or an unknown map.
  static std::optional<ScriptedTrace> trace(const EventSpec& event);
};

}  // namespace tavik
