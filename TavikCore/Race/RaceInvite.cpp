#include "TavikCore/Race/RaceInvite.h"

#include "TavikCore/Events/CustomMapNet.h"
#include "TavikCore/Library/MapLibrary.h"

namespace tavik {

std::string RaceInvite::prefixHex() const {
  const auto* custom = std::get_if<Custom>(&map);
  return custom ? hex(custom->prefix) : std::string();
}

std::optional<EventSpec> RaceInvite::event() const {
  EventSpec event;
  if (const auto* tavikMap = std::get_if<Tavik>(&map)) {
    auto design = MapLibrary::find(tavikMap->index);
    if (!design || !MapLibrary::isMultiplayer(design->id)) return std::nullopt;
    event.mapID = design->id;
  } else {
    const auto& custom = std::get<Custom>(map);
    std::optional<std::string> identity;
    if (mapID) {
      if (!CustomMapNet::isMapID(*mapID) || !mapID->starts_with(prefixHex())) return std::nullopt;
      identity = mapID;
    } else {
      identity = MapLibrary::customMap(custom.prefix);
    }
    if (!identity) return std::nullopt;
    const auto routes = MapLibrary::customRoutes(*identity);
    if (custom.route < 0 || custom.route >= static_cast<std::int64_t>(routes.size())) return std::nullopt;
    event.mapID = routes[static_cast<std::size_t>(custom.route)].id;
    event.mapWad = identity;
  }
  event.mode = mode;
  event.laps = laps;
  event.start = start;
  event.nonce = nonce;
  event.waitFor = waitFor;
  event.minutes = laps == 0 ? 45 : 0;
  event.isPrivate = true;
  return event;
}

std::optional<std::string> RaceInvite::installedMapID() const {
  const auto* custom = std::get_if<Custom>(&map);
  if (!custom) return std::nullopt;
  if (mapID) return MapLibrary::customRoutes(*mapID).empty() ? std::nullopt : mapID;
  return MapLibrary::customMap(custom->prefix);
}

bool RaceInvite::linkMatchesCode() const {
  if (!isCustom() || !mapID) return true;
  return CustomMapNet::isMapID(*mapID) && mapID->starts_with(prefixHex());
}

bool RaceInvite::wants(std::string_view mapIdentity) const {
  if (!isCustom()) return false;
  if (mapID) return mapIdentity == *mapID;
  return mapIdentity.starts_with(prefixHex());
}

}  // namespace tavik
