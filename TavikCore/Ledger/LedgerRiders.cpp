#include <algorithm>
#include <map>

#include "TavikCore/Ledger/LedgerDay.h"
#include "TavikCore/Ledger/LedgerTally.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik {
namespace {

struct Counts {
  std::int64_t races = 0, wins = 0, podiums = 0;
};

struct Entrant {
  Bytes writer;
  ResultMsg msg;
};

// Whether a finishes before b.
bool before(const Entrant& a, const Entrant& b, bool points) {
  if (points && a.msg.points != b.msg.points) return a.msg.points > b.msg.points;
  if (a.msg.time.has_value() != b.msg.time.has_value()) return a.msg.time.has_value();
  if (a.msg.time && *a.msg.time != *b.msg.time) return *a.msg.time < *b.msg.time;
  return a.writer < b.writer;
}

// False when `other`, claiming to finish behind (or level with) `me`, beat me.
bool behindHolds(const ResultMsg& me, const ResultMsg& other, bool points) {
  if (points && other.points != me.points) return other.points <= me.points;
  if (!other.time) return true;
  return me.time && !(*me.time - 1 > *other.time);
}

// False when `other`, claiming to finish ahead of (or level with) `me`, lost to me.
bool aheadHolds(const ResultMsg& me, const ResultMsg& other, bool points) {
  if (points && other.points != me.points) return other.points >= me.points;
  if (!me.time) return true;
  return other.time && !(*other.time - 1 > *me.time);
}

}  // namespace

std::optional<RideMode> LedgerTally::raceMode(const std::vector<std::string>& modes) {
  std::map<std::string, std::int64_t> counts;  // NFC bytes: Unicode scalar order
  for (const std::string& m : modes) ++counts[unicode::nfc(m)];
  const std::string* best = nullptr;
  std::int64_t most = 0;
  for (const auto& [text, n] : counts)
    if (n > most) {
      best = &text;
      most = n;
    }
  if (!best) return std::nullopt;
  return RideModes::fromWireName(*best);
}

bool LedgerTally::consistent(const std::vector<ResultMsg>& results, std::size_t index, bool points) {
  const ResultMsg& me = results[index];
  if (!me.place) return false;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const ResultMsg& other = results[i];
    if (i == index || !other.place) continue;
    if (*other.place >= *me.place && !behindHolds(me, other, points)) return false;
    if (*me.place >= *other.place && !aheadHolds(me, other, points)) return false;
  }
  return true;
}

std::vector<RiderTally> LedgerTally::riderTallies(const std::vector<ResultPair>& results,
                                                  const People& people, std::int64_t issued) {
  std::map<std::uint64_t, std::vector<Entrant>> races;
  for (const auto& [record, msg] : results) {
    if (people.isBot(record.writer) || msg.bot == true) continue;
    races[msg.race].push_back({record.writer, msg});
  }
  std::map<std::string, Counts> counts;
  for (const auto& [race, entrants] : races) {
    std::vector<std::string> modes;
    for (const Entrant& e : entrants) modes.push_back(e.msg.mode);
    const auto mode = raceMode(modes);
    if (!mode || !RideModes::isRace(*mode)) continue;
    const bool points = RideModes::scoresPoints(*mode);
    std::vector<Entrant> classified;
    for (const Entrant& e : entrants)
      if (e.msg.mode == RideModes::wireName(*mode) && e.msg.time) classified.push_back(e);
    std::sort(classified.begin(), classified.end(),
              [points](const Entrant& a, const Entrant& b) { return before(a, b, points); });
    std::vector<ResultMsg> inOrder;
    for (const Entrant& e : classified) {
      Counts& c = counts[riderKey(e.writer)];
      c.races = saturatingAdd(c.races, 1);
      inOrder.push_back(e.msg);
    }
    for (std::size_t k = 0; k < std::min<std::size_t>(3, classified.size()); ++k) {
      if (!consistent(inOrder, k, points)) continue;
      Counts& c = counts[riderKey(classified[k].writer)];
      c.podiums = saturatingAdd(c.podiums, 1);
      if (k == 0) c.wins = saturatingAdd(c.wins, 1);
    }
  }
  std::vector<RiderTally> out;
  out.reserve(counts.size());
  for (const auto& [rider, c] : counts) out.push_back({rider, c.races, c.wins, c.podiums, issued});
  return out;
}

}  // namespace tavik
