#include "TavikCore/Race/RaceRankings.h"

#include <algorithm>

#include "TavikCore/Settings/Format.h"
#include "TavikCore/Settings/Localizer.h"

namespace tavik {

namespace {

std::vector<Standing> byPosition(std::vector<Standing> rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Standing& x, const Standing& y) { return x.position < y.position; });
  return rows;
}

template <class Keep>
std::optional<RaceRankings::SubsetPlace> placeAmong(const std::string& id,
                                                    const std::vector<Standing>& standings, Keep keep) {
  std::vector<Standing> kept;
  for (auto& row : byPosition(standings))
    if (keep(row)) kept.push_back(row);
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (kept[i].id == id)
      return RaceRankings::SubsetPlace{static_cast<std::int64_t>(i) + 1,
                                       static_cast<std::int64_t>(kept.size())};
  return std::nullopt;
}

const Standing* rowOf(const std::string& id, const std::vector<Standing>& standings) {
  auto it = std::find_if(standings.begin(), standings.end(), [&](const Standing& s) { return s.id == id; });
  return it == standings.end() ? nullptr : &*it;
}

}  // namespace

std::string Ranking::title(std::optional<RiderCategory> category) const {
  if (band) return tavik::title(*band);
  if (!category) return tr("Overall", "Ranking of every rider of an open race. Short.");
  return tr("Cat %@", "Ranking of every rider of a category race: the category letter. Short.",
            std::string(rawValue(*category)));
}

std::vector<Standing> RaceRankings::ranking(const std::vector<Standing>& standings, const Ranking& ranking) {
  std::vector<Standing> out;
  for (auto& row : byPosition(standings))
    if (ranking.includes(row.ageBand)) out.push_back(row);
  for (std::size_t i = 0; i < out.size(); ++i) out[i].position = static_cast<std::int64_t>(i) + 1;
  return out;
}

std::vector<RaceRankings::Place> RaceRankings::places(const std::string& id,
                                                      const std::vector<Standing>& standings) {
  const Standing* row = rowOf(id, standings);
  if (!row) return {};
  std::vector<Ranking> rankings{Ranking::race()};
  if (row->ageBand) rankings.push_back(Ranking::age(*row->ageBand));
  std::vector<Place> out;
  for (const auto& r : rankings) {
    const auto rows = ranking(standings, r);
    const Standing* mine = rowOf(id, rows);
    if (mine) out.push_back({r, mine->position, static_cast<std::int64_t>(rows.size())});
  }
  return out;
}

std::optional<std::string> RaceRankings::summary(const std::string& id,
                                                 const std::vector<Standing>& standings,
                                                 std::optional<RiderCategory> category) {
  const auto list = places(id, standings);
  if (list.empty()) return std::nullopt;
  std::string text;
  for (const auto& p : list) {
    if (!text.empty()) text += " \u00B7 ";
    text += tr("%@ %@", "A rider's place in a ranking: the ordinal place and the ranking (4th Cat B).",
               Format::ordinal(p.place), p.ranking.title(category));
  }
  return text;
}

std::optional<RaceRankings::SubsetPlace> RaceRankings::peoplePlace(const std::string& id,
                                                                   const std::vector<Standing>& standings) {
  return placeAmong(id, standings, [](const Standing& s) { return !s.isBot; });
}

std::optional<RaceRankings::SubsetPlace> RaceRankings::pointsPlace(
    const std::string& id, const std::vector<Standing>& standings,
    const std::optional<std::string>& ownHost) {
  return placeAmong(id, standings, [&](const Standing& s) {
    return !(ownHost && s.isBot && s.host && *s.host == *ownHost);
  });
}

std::optional<std::string> RaceRankings::placesLine(const std::string& id,
                                                    const std::vector<Standing>& standings) {
  const Standing* row = rowOf(id, standings);
  if (!row) return std::nullopt;
  const std::string overall =
      tr("%@ of %lld", "A rider's place in the whole race: ordinal place and field size.",
         Format::ordinal(row->position), static_cast<std::int64_t>(standings.size()));
  const bool anyBot =
      std::any_of(standings.begin(), standings.end(), [](const Standing& s) { return s.isBot; });
  if (!anyBot) return overall;
  const auto people = peoplePlace(id, standings);
  if (!people) return overall;
  const std::string place = Format::ordinal(people->place);
  const std::string peopleText =
      people->field == 1
          ? tr("%@ of 1 person", "A rider's place among the people of a race when they are the only one.",
               place)
          : tr("%@ of %lld people", "A rider's place among the people (not computer riders) of a race.",
               place, people->field);
  return peopleText + " \u00B7 " + overall;
}

std::vector<Ranking> RaceRankings::choices(std::optional<AgeBand> ageBand) {
  std::vector<Ranking> out{Ranking::race()};
  if (ageBand) out.push_back(Ranking::age(*ageBand));
  return out;
}

}  // namespace tavik
