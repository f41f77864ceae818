// A route design's cast as the computer riders of a ride, each in its skin.
#include <algorithm>
#include <map>

#include "TavikCore/Courses/RouteDesign.h"

namespace tavik {

std::vector<BotProfile> RouteDesign::castBots(std::int64_t count) const {
  std::vector<BotProfile> out;
  if (cast.empty() || count <= 0) return out;
  std::map<std::string_view, const MapSkin*> byID;
  for (const auto& skin : skins) byID.emplace(skin.id, &skin);  // the first of an id wins
  const std::size_t n = std::min(cast.size(), static_cast<std::size_t>(count));
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto& rider = cast[i];
    const auto found = rider.skin ? byID.find(*rider.skin) : byID.end();
    out.push_back(rider.bot(found != byID.end() ? std::optional<MapSkin>(*found->second) : std::nullopt, i));
  }
  return out;
}

}  // namespace tavik
