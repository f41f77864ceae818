#include "TavikCore/Race/RaceRivals.h"

#include <algorithm>
#include <cstdlib>

#include "TavikCore/Settings/Localizer.h"
#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

JSONValue HeadToHead::json() const {
  return JSONValue::object({{"wins", JSONValue::number(static_cast<double>(wins))},
                            {"losses", JSONValue::number(static_cast<double>(losses))}});
}

HeadToHead HeadToHead::read(const JSONValue& json, const std::string& path) {
  JSONFields fields(json, path);
  return {fields.integer("wins"), fields.integer("losses")};
}

std::string RaceRivals::id(const std::optional<std::string>& cast, const std::string& key) {
  if (cast) return std::string(prefix) + "cast:" + *cast;
  return std::string(prefix) + key;
}

std::map<std::string, bool> RaceRivals::outcomes(
    const std::vector<Standing>& standings, const std::string& me,
    const std::function<std::optional<std::string>(const std::string&)>& cast) {
  std::map<std::string, bool> out;
  const auto mine =
      std::find_if(standings.begin(), standings.end(), [&](const Standing& s) { return s.id == me; });
  if (mine == standings.end() || !mine->time) return out;
  for (const auto& s : standings) {
    if (s.id == me) continue;
    if (!(mine->position < s.position) && !s.time) continue;
    out[id(cast(s.id), s.id)] = mine->position < s.position;
  }
  return out;
}

std::vector<std::string> RaceRivals::pick(const std::map<std::string, HeadToHead>& records,
                                          std::size_t count) {
  std::vector<std::pair<std::string, HeadToHead>> kept;
  for (const auto& [key, record] : records)
    if (key.starts_with(prefix) && record.wins + record.losses >= 2) kept.emplace_back(key, record);
  std::stable_sort(kept.begin(), kept.end(), [](const auto& x, const auto& y) {
    const auto dx = std::llabs(x.second.wins - x.second.losses),
               dy = std::llabs(y.second.wins - y.second.losses);
    if (dx != dy) return dx < dy;
    const auto nx = x.second.wins + x.second.losses, ny = y.second.wins + y.second.losses;
    if (nx != ny) return nx > ny;
    return x.first < y.first;
  });
  std::vector<std::string> out;
  for (std::size_t i = 0; i < kept.size() && i < count; ++i) out.push_back(kept[i].first);
  return out;
}

std::string RaceRivals::line(const HeadToHead& r, const std::string& name) {
  if (r.wins > r.losses)
    return tr("You lead %@ %lld\u2013%lld",
              "Head to head with a rival: their name, then your wins–their wins.", name, r.wins, r.losses);
  if (r.wins < r.losses)
    return tr("%@ leads you %lld\u2013%lld",
              "Head to head with a rival: their name, then their wins–your wins.", name, r.losses, r.wins);
  return tr("All square with %@, %lld\u2013%lld",
            "Head to head with a rival, level: their name, then the score.", name, r.wins, r.losses);
}

}  // namespace tavik
