#include "TavikCore/Workouts/Zone.h"

#include "TavikCore/Settings/Localizer.h"

namespace tavik {

namespace {

struct ZoneInfo {
  double upper;  // excluded; the last zone has none
  const char* name;
  const char* comment;
  std::uint32_t hex;
};

const ZoneInfo& info(Zone zone) {
  static const ZoneInfo table[] = {
      {0.56, "Recovery", "Power zone 1's name (the easiest). Short.", 0x7A8CFF},
      {0.76, "Endurance", "Power zone 2's name. Short.", 0x22E4FF},
      {0.91, "Tempo", "Power zone 3's name. Short.", 0x3DFF9A},
      {1.06, "Threshold", "Power zone 4's name (around your FTP). Short.", 0xFFE45E},
      {1.21, "VO\u2082", "Power zone 5's name (VO\u2082 max efforts). Short.", 0xFF8A3D},
      {1.5, "Anaerobic", "Power zone 6's name. Short.", 0xFF2E88},
      {0, "Sprint", "Power zone 7's name (the hardest: sprinting). Short.", 0xC04BFF}};
  return table[static_cast<int>(zone) - 1];
}

}  // namespace

Zone zoneOf(double pct) {
  for (Zone zone : allZones()) {
    if (zone != Zone::z7 && pct < info(zone).upper) return zone;
  }
  return Zone::z7;
}

std::optional<Zone> zoneNumbered(std::int64_t number) {
  if (number < 1 || number > 7) return std::nullopt;
  return static_cast<Zone>(number);
}

std::string name(Zone zone) {
  return tr(info(zone).name, info(zone).comment);
}

std::uint32_t hex(Zone zone) {
  return info(zone).hex;
}

const std::array<Zone, 7>& allZones() {
  static const std::array<Zone, 7> zones{Zone::z1, Zone::z2, Zone::z3, Zone::z4,
                                         Zone::z5, Zone::z6, Zone::z7};
  return zones;
}

}  // namespace tavik
