#include "TavikCore/Race/RaceScoring.h"

#include <algorithm>
#include <set>

namespace tavik {

namespace {

using Timed = std::pair<double, std::string>;  // time, id: earlier first, then smaller id

bool counts(const Entrant& entrant, const EventSpec& event) {
  if (!entrant.genuine) return false;
  if (!event.category) return true;
  const auto rider = fromRawValue<RiderCategory>(entrant.category);
  return !rider || RiderCategories::rank(*rider) <= RiderCategories::rank(*event.category);
}

const CrossingMsg* firstCrossing(const Entrant& entrant, CrossingMsg::Kind kind,
                                 std::optional<std::int64_t> lap) {
  for (const auto& c : entrant.crossings)
    if (c.kind == kind && (!lap || c.lap == *lap)) return &c;
  return nullptr;
}

template <std::size_t N>
void award(std::vector<Timed> order, const std::array<std::int64_t, N>& table,
           std::map<std::string, std::int64_t>& points) {
  std::sort(order.begin(), order.end());
  for (std::size_t i = 0; i < order.size() && i < N; ++i) points[order[i].second] += table[i];
}

std::map<std::string, std::int64_t> pointsOf(const std::vector<Entrant>& entrants) {
  std::map<std::string, std::int64_t> points;
  // Per line and lap, each rider's earliest crossing.
  std::map<std::string, std::map<std::string, double>> lines;
  for (const auto& e : entrants) {
    for (const auto& c : e.crossings) {
      if (c.kind != CrossingMsg::Kind::sprint && c.kind != CrossingMsg::Kind::kom) continue;
      const std::string key = std::string(CrossingMsg::name(c.kind)) + "|" + std::to_string(c.index) + "|" +
                              std::to_string(c.lap);
      auto [it, fresh] = lines[key].try_emplace(e.id, c.time);
      if (!fresh) it->second = std::min(it->second, c.time);
    }
  }
  for (const auto& [key, riders] : lines) {
    std::vector<Timed> order;
    for (const auto& [id, time] : riders) order.emplace_back(time, id);
    award(order, RaceScoring::sprintPoints, points);
  }
  std::vector<Timed> finishers;
  for (const auto& e : entrants)
    if (const auto* f = firstCrossing(e, CrossingMsg::Kind::finish, std::nullopt))
      finishers.emplace_back(f->time, e.id);
  award(finishers, RaceScoring::finishPoints, points);
  return points;
}

// True when `x` comes before `y`.
bool ahead(const Standing& x, const Standing& y, bool byPoints) {
  if (byPoints && x.points != y.points) return x.points > y.points;
  if (x.eliminatedOnLap.has_value() != y.eliminatedOnLap.has_value()) return !x.eliminatedOnLap;
  if (x.eliminatedOnLap && *x.eliminatedOnLap != *y.eliminatedOnLap)
    return *x.eliminatedOnLap > *y.eliminatedOnLap;
  if (x.time.has_value() != y.time.has_value()) return x.time.has_value();
  if (x.time && *x.time != *y.time) return *x.time < *y.time;
  if (x.progress != y.progress) return x.progress > y.progress;
  return x.id < y.id;
}

}  // namespace

std::map<std::string, std::int64_t> RaceScoring::eliminations(const EventSpec& event,
                                                              const std::vector<Entrant>& entrants,
                                                              double now) {
  std::map<std::string, std::int64_t> out;
  for (std::int64_t lap = 1; lap < event.laps; ++lap) {
    std::vector<const Entrant*> still;
    for (const auto& e : entrants)
      if (!out.contains(e.id)) still.push_back(&e);
    if (still.size() < 2) break;
    std::vector<std::pair<std::string, double>> crossed;
    std::vector<std::string> missing;
    for (const auto* e : still) {
      if (const auto* c = firstCrossing(*e, CrossingMsg::Kind::lap, lap))
        crossed.emplace_back(e->id, c->time);
      else
        missing.push_back(e->id);
    }
    if (crossed.empty()) break;
    double earliest = crossed.front().second;
    for (const auto& [id, time] : crossed) earliest = std::min(earliest, time);
    if (!missing.empty() && !(now > earliest + 60)) break;
    const std::size_t quota = still.size() < 10 ? 1 : still.size() / 10;
    for (const auto& id : missing) out[id] = lap;
    // Latest first, equal times by id.
    std::sort(crossed.begin(), crossed.end(), [](const auto& x, const auto& y) {
      return x.second != y.second ? x.second > y.second : x.first < y.first;
    });
    for (std::size_t i = 0; missing.size() + i < quota && i < crossed.size(); ++i)
      out[crossed[i].first] = lap;
  }
  return out;
}

std::vector<Standing> RaceScoring::standings(const EventSpec& event, const std::vector<Entrant>& entrants,
                                             double now) {
  std::vector<Entrant> counted;
  for (const auto& e : entrants)
    if (counts(e, event)) counted.push_back(e);
  const bool byPoints = RideModes::scoresPoints(event.mode);
  const auto points = byPoints ? pointsOf(counted) : std::map<std::string, std::int64_t>{};
  const auto out = event.mode == RideMode::elimination ? eliminations(event, counted, now)
                                                       : std::map<std::string, std::int64_t>{};
  std::vector<Standing> rows;
  for (const auto& e : counted) {
    Standing s;
    s.id = e.id;
    s.name = e.name;
    s.flag = e.flag;
    s.category = e.category;
    s.isYou = e.isYou;
    s.isBot = e.isBot;
    if (auto it = points.find(e.id); it != points.end()) s.points = it->second;
    if (const auto* f = firstCrossing(e, CrossingMsg::Kind::finish, std::nullopt)) s.time = f->time;
    s.progress = e.progress;
    if (auto it = out.find(e.id); it != out.end()) s.eliminatedOnLap = it->second;
    s.gender = e.gender;
    s.ageBand = e.ageBand;
    s.host = e.host;
    rows.push_back(std::move(s));
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [&](const Standing& x, const Standing& y) { return ahead(x, y, byPoints); });
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].position = static_cast<std::int64_t>(i) + 1;
  return rows;
}

}  // namespace tavik
