#include "TavikApp/Progress/ProgressMerge.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace tavik {

namespace {

using Int = std::int64_t;
constexpr Int intMax = std::numeric_limits<Int>::max();
constexpr Int intMin = std::numeric_limits<Int>::min();
constexpr double minusInfinity = -std::numeric_limits<double>::infinity();

template <class K, class V>
std::set<K> keysOf(const std::map<K, V>& a, const std::map<K, V>& b) {
  std::set<K> keys;
  for (const auto& [k, v] : a) keys.insert(k);
  for (const auto& [k, v] : b) keys.insert(k);
  return keys;
}

template <class K, class V>
const V* find(const std::map<K, V>& map, const K& key) {
  auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

// Values equal when both are there and compare equal (a NaN never does).
template <class V>
bool same(const V* a, const V* b) {
  if (!a || !b) return a == b;
  return *a == *b;
}

// The entry's map takes the new value of every key that changed, or loses it.
template <class K, class V>
void copyChanges(const std::map<K, V>& from, const std::map<K, V>& to, std::map<K, V>& into) {
  for (const auto& key : keysOf(from, to)) {
    const V* old = find(from, key);
    const V* now = find(to, key);
    if (same(old, now)) continue;
    if (now)
      into.insert_or_assign(key, *now);
    else
      into.erase(key);
  }
}

void addRecords(const std::map<std::string, HeadToHead>& from, const std::map<std::string, HeadToHead>& to,
                std::map<std::string, HeadToHead>& into) {
  for (const auto& key : keysOf(from, to)) {
    const HeadToHead old = from.count(key) ? from.at(key) : HeadToHead{};
    const HeadToHead now = to.count(key) ? to.at(key) : HeadToHead{};
    if (old == now) continue;
    auto& mine = into[key];
    mine.wins = ProgressMerge::saturatingAdd(mine.wins, ProgressMerge::saturatingSub(now.wins, old.wins));
    mine.losses =
        ProgressMerge::saturatingAdd(mine.losses, ProgressMerge::saturatingSub(now.losses, old.losses));
    if (mine.wins == 0 && mine.losses == 0) into.erase(key);
  }
}

void addPoints(const std::map<std::string, Int>& from, const std::map<std::string, Int>& to,
               std::map<std::string, Int>& into) {
  for (const auto& key : keysOf(from, to)) {
    const Int old = from.count(key) ? from.at(key) : 0;
    const Int now = to.count(key) ? to.at(key) : 0;
    if (old == now) continue;
    auto& mine = into[key];
    mine = ProgressMerge::saturatingAdd(mine, ProgressMerge::saturatingSub(now, old));
    if (mine == 0) into.erase(key);
  }
}

void recordBiomes(const Progress& from, const Progress& to, std::vector<std::string>& into) {
  auto holds = [](const std::vector<std::string>& list, const std::string& b) {
    return std::find(list.begin(), list.end(), b) != list.end();
  };
  for (const auto& biome : to.biomesRidden)
    if (!holds(from.biomesRidden, biome) && !holds(into, biome)) into.push_back(biome);
  std::erase_if(
      into, [&](const std::string& b) { return holds(from.biomesRidden, b) && !holds(to.biomesRidden, b); });
}

void recordForm(const Progress& from, const Progress& to, LedgerEntry& entry, double stamp) {
  for (const auto& key : keysOf(from.form, to.form)) {
    const double* old = find(from.form, key);
    const double* now = find(to.form, key);
    if (same(old, now)) continue;
    if (now) {
      entry.progress.form[key] = *now;
      entry.stamps.form[key] = stamp;
    } else {
      entry.progress.form.erase(key);
      entry.stamps.form.erase(key);
    }
  }
}

// Running state of a merge: the best stamps and days seen so far.
struct Bests {
  std::map<std::string, double> form;
  double streak = minusInfinity;
  double kit = minusInfinity;
  double goal = minusInfinity;
  Int streakDay = intMin;
  Int challengeDay = -1;
};

template <class Better>
void keepBest(std::map<std::string, Date>& into, const std::map<std::string, Date>& from, Better&& better) {
  for (const auto& [key, value] : from) {
    auto found = into.find(key);
    if (found == into.end() || better(value, found->second)) into.insert_or_assign(key, value);
  }
}

void earliest(std::map<std::string, Date>& into, const std::map<std::string, Date>& from) {
  keepBest(into, from, [](Date a, Date b) { return a < b; });
}

void mergeSums(Progress& p, const Progress& e) {
  p.xp = ProgressMerge::saturatingAdd(p.xp, e.xp);
  p.rideCount = ProgressMerge::saturatingAdd(p.rideCount, e.rideCount);
  p.powerUpsUsed = ProgressMerge::saturatingAdd(p.powerUpsUsed, e.powerUpsUsed);
  p.totalDistance += e.totalDistance;
  p.totalAscent += e.totalAscent;
  p.totalTime += e.totalTime;
  for (const auto& [key, h] : e.headToHead) {
    auto& mine = p.headToHead[key];
    mine.wins = ProgressMerge::saturatingAdd(mine.wins, h.wins);
    mine.losses = ProgressMerge::saturatingAdd(mine.losses, h.losses);
  }
  for (const auto& [key, n] : e.racing.points)
    p.racing.points[key] = ProgressMerge::saturatingAdd(p.racing.points[key], n);
}

void mergeBests(Progress& p, const Progress& e) {
  for (const auto& [key, date] : e.racing.promoted) {
    auto found = p.racing.promoted.find(key);
    if (found == p.racing.promoted.end() || date < found->second) p.racing.promoted[key] = date;
  }
  for (const auto& [window, best] : e.powerRecords) {
    auto found = p.powerRecords.find(window);
    if (found == p.powerRecords.end() || best.watts > found->second.watts ||
        (best.watts == found->second.watts && best.date < found->second.date))
      p.powerRecords.insert_or_assign(window, best);
  }
  for (const auto& [key, best] : e.segmentBests) {
    auto found = p.segmentBests.find(key);
    if (found == p.segmentBests.end() || best.time < found->second.time ||
        (best.time == found->second.time && best.date < found->second.date))
      p.segmentBests.insert_or_assign(key, best);
  }
  for (const auto& [key, time] : e.courseBests) {
    auto found = p.courseBests.find(key);
    if (found == p.courseBests.end() || time < found->second) p.courseBests.insert_or_assign(key, time);
  }
  earliest(p.badges, e.badges);
  earliest(p.worldTitles, e.worldTitles);
  earliest(p.seriesWins, e.seriesWins);
  for (const auto& [key, change] : e.ftpChanges) p.ftpChanges.insert_or_assign(key, change);
  for (const auto& biome : e.biomesRidden)
    if (std::find(p.biomesRidden.begin(), p.biomesRidden.end(), biome) == p.biomesRidden.end())
      p.biomesRidden.push_back(biome);
  p.courses.merge(e.courses);
}

void mergeLatest(Progress& p, const LedgerEntry& entry, Bests& bests) {
  const Progress& e = entry.progress;
  const auto& s = entry.stamps;
  if (auto day = ProgressMerge::dayOrder(e.challengeDoneOn); day > bests.challengeDay) {
    bests.challengeDay = day;
    p.challengeDoneOn = e.challengeDoneOn;
  }
  const auto streakDay = ProgressMerge::dayOrder(e.lastRideDay);
  if (streakDay > bests.streakDay || (streakDay == bests.streakDay && s.streak >= bests.streak)) {
    bests.streakDay = streakDay;
    bests.streak = s.streak;
    p.streakDays = e.streakDays;
    p.lastRideDay = e.lastRideDay;
  }
  if (s.kit >= bests.kit) {
    bests.kit = s.kit;
    p.kit = e.kit;
  }
  if (s.goal >= bests.goal) {
    bests.goal = s.goal;
    p.weeklyGoalKm = e.weeklyGoalKm;
  }
  for (const auto& [key, value] : e.form) {
    const double stamp = s.form.count(key) ? s.form.at(key) : 0;
    auto best = bests.form.find(key);
    if (best == bests.form.end() || stamp >= best->second) {
      bests.form[key] = stamp;
      p.form[key] = value;
    }
  }
}

std::optional<Int> signedPiece(const std::string& piece) {
  std::size_t i = 0;
  bool negative = false;
  if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
  if (i == piece.size()) return std::nullopt;
  Int n = 0;
  for (; i < piece.size(); ++i) {
    if (piece[i] < '0' || piece[i] > '9') return std::nullopt;
    const Int digit = piece[i] - '0';
    if (n > (intMax - digit) / 10) return std::nullopt;
    n = n * 10 + digit;
  }
  return negative ? -n : n;
}

Int saturatingMul(Int a, Int b) {
  Int out = 0;
  if (__builtin_mul_overflow(a, b, &out)) return (a < 0) != (b < 0) ? intMin : intMax;
  return out;
}

}  // namespace

Int ProgressMerge::saturatingAdd(Int a, Int b) {
  Int out = 0;
  if (__builtin_add_overflow(a, b, &out)) return b > 0 ? intMax : intMin;
  return out;
}

Int ProgressMerge::saturatingSub(Int a, Int b) {
  Int out = 0;
  if (__builtin_sub_overflow(a, b, &out)) return b < 0 ? intMax : intMin;
  return out;
}

void ProgressMerge::record(const Progress& from, const Progress& to, LedgerEntry& entry, double stamp) {
  auto& e = entry.progress;
  e.xp = saturatingAdd(e.xp, saturatingSub(to.xp, from.xp));
  e.totalDistance += to.totalDistance - from.totalDistance;
  e.totalAscent += to.totalAscent - from.totalAscent;
  e.totalTime += to.totalTime - from.totalTime;
  e.rideCount = saturatingAdd(e.rideCount, saturatingSub(to.rideCount, from.rideCount));
  e.powerUpsUsed = saturatingAdd(e.powerUpsUsed, saturatingSub(to.powerUpsUsed, from.powerUpsUsed));
  addRecords(from.headToHead, to.headToHead, e.headToHead);
  addPoints(from.racing.points, to.racing.points, e.racing.points);
  copyChanges(from.racing.promoted, to.racing.promoted, e.racing.promoted);
  copyChanges(from.powerRecords, to.powerRecords, e.powerRecords);
  copyChanges(from.segmentBests, to.segmentBests, e.segmentBests);
  copyChanges(from.courseBests, to.courseBests, e.courseBests);
  copyChanges(from.badges, to.badges, e.badges);
  copyChanges(from.worldTitles, to.worldTitles, e.worldTitles);
  copyChanges(from.seriesWins, to.seriesWins, e.seriesWins);
  copyChanges(from.ftpChanges, to.ftpChanges, e.ftpChanges);
  recordBiomes(from, to, e.biomesRidden);
  if (!(from.courses == to.courses)) e.courses = to.courses;
  if (from.challengeDoneOn != to.challengeDoneOn) e.challengeDoneOn = to.challengeDoneOn;
  if (from.streakDays != to.streakDays || from.lastRideDay != to.lastRideDay) {
    e.streakDays = to.streakDays;
    e.lastRideDay = to.lastRideDay;
    entry.stamps.streak = stamp;
  }
  recordForm(from, to, entry, stamp);
  if (!(from.kit == to.kit)) {
    e.kit = to.kit;
    entry.stamps.kit = stamp;
  }
  if (!(from.weeklyGoalKm == to.weeklyGoalKm)) {
    e.weeklyGoalKm = to.weeklyGoalKm;
    entry.stamps.goal = stamp;
  }
}

Progress ProgressMerge::merge(const std::map<std::string, LedgerEntry>& entries) {
  Progress p;
  Bests bests;
  for (const auto& [device, entry] : entries) {
    mergeSums(p, entry.progress);
    mergeBests(p, entry.progress);
    mergeLatest(p, entry, bests);
  }
  std::erase_if(p.headToHead,
                [](const auto& item) { return item.second.wins == 0 && item.second.losses == 0; });
  std::erase_if(p.racing.points, [](const auto& item) { return item.second == 0; });
  return p;
}

Int ProgressMerge::dayOrder(const std::optional<std::string>& dayKey) {
  if (!dayKey) return -1;
  std::vector<Int> numbers;
  std::size_t start = 0;
  const std::string& text = *dayKey;
  while (start <= text.size()) {
    auto end = text.find('-', start);
    if (end == std::string::npos) end = text.size();
    if (end > start)
      if (auto n = signedPiece(text.substr(start, end - start))) numbers.push_back(*n);
    start = end + 1;
  }
  if (numbers.size() != 3) return -1;
  return saturatingAdd(saturatingAdd(saturatingMul(numbers[0], 10000), saturatingMul(numbers[1], 100)),
                       numbers[2]);
}

double ProgressMerge::nextStamp(const std::map<std::string, LedgerEntry>& entries, double now) {
  double largest = 0;
  for (const auto& [device, entry] : entries) {
    const auto& s = entry.stamps;
    largest = std::max({largest, s.streak, s.kit, s.goal});
    for (const auto& [key, stamp] : s.form) largest = std::max(largest, stamp);
  }
  return std::max(largest + 0.001, now);
}

}  // namespace tavik
