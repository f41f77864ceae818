#include <algorithm>
#include <cmath>

#include "TavikCore/Community/RatingTally.h"
#include "TavikCore/Ledger/LedgerDay.h"
#include "TavikCore/Ledger/LedgerTally.h"
#include "TavikFoundation/Text/AsciiText.h"
#include "TavikFoundation/Text/Unicode.h"
#include "TavikWire/Messages/LedgerWire.h"

namespace tavik {
namespace {

std::int64_t roundedWhole(double x) {
  if (!std::isfinite(x)) return 0;
  return static_cast<std::int64_t>(std::round(std::clamp(x, -9e18, 9e18)));
}

RatingFigures figures(const RatingTally::Figures& f) {
  return {LedgerTally::twoDecimals(f.mean()),
          LedgerTally::twoDecimals(f.score()),
          f.count,
          LedgerTally::twoDecimals(f.weight),
          f.stars,
          f.rides};
}

}  // namespace

bool LedgerTally::People::isBot(ByteView key) const {
  const auto seen = witness.seen(key);
  return seen && seen->bot == true;
}

double LedgerTally::People::weight(ByteView key) const {
  return witness.weight(key, now);
}

double LedgerTally::twoDecimals(double x) {
  if (!std::isfinite(x)) return 0;
  const double out = std::round(x * 100) / 100;
  return std::isfinite(out) ? out : 0;
}

void LedgerTally::Courses::add(const RiddenMsg& m, ByteView writer) {
  if (people_.isBot(writer)) return;
  const double w = people_.weight(writer);
  const std::int64_t counted = std::min<std::int64_t>(m.rides, 20);
  const double scale = static_cast<double>(counted) / static_cast<double>(std::max<std::int64_t>(m.rides, 1));
  const std::int64_t laps = std::max(roundedWhole(static_cast<double>(m.laps) * scale), counted);
  const std::int64_t metres = roundedWhole(static_cast<double>(m.metres) * scale);
  // Day arithmetic on our own tally day only; the message's days are compared, never summed.
  const std::int64_t recentFrom = saturatingAdd(day_, -29);
  const std::int64_t daysFrom = saturatingAdd(day_, -13);
  bool recent = false;
  for (std::int64_t d : m.days) recent = recent || (d >= recentFrom && d <= day_);

  const std::string key = unicode::nfc(LedgerWire::riddenKey(m.map, m.course, m.version));
  auto [at, fresh] = courses_.try_emplace(key);
  Course& c = at->second;
  if (fresh) {
    c.map = m.map;
    c.course = m.course;
    c.version = m.version;
  }
  c.riders += w;
  c.keys = saturatingAdd(c.keys, 1);
  c.rides = saturatingAdd(c.rides, counted);
  c.laps = saturatingAdd(c.laps, laps);
  c.metres = saturatingAdd(c.metres, metres);
  if (recent) c.riders30 += w;
  for (std::int64_t d : m.days)
    if (d >= daysFrom && d <= day_) c.days[d] += w;

  auto [mapAt, newMap] = zaza_.try_emplace(unicode::nfc(m.map));
  Map& z = mapAt->second;
  if (newMap) z.map = m.map;
  z.courses.insert(unicode::nfc(m.course));
  const Bytes key32(writer.begin(), writer.end());
  if (z.writers.insert(key32).second) z.riders += w;
  if (recent && z.recent.insert(key32).second) z.riders30 += w;
  z.rides = saturatingAdd(z.rides, counted);
  z.laps = saturatingAdd(z.laps, laps);
  z.metres = saturatingAdd(z.metres, metres);
}

std::vector<CourseTally> LedgerTally::Courses::courseTallies(std::int64_t issued) const {
  std::vector<CourseTally> out;
  out.reserve(courses_.size());
  for (const auto& [key, c] : courses_) {
    CourseTally t{c.map,   c.course, c.version, twoDecimals(c.riders),   c.keys,
                  c.rides, c.laps,   c.metres,  twoDecimals(c.riders30), {},
                  issued};
    for (auto d = c.days.rbegin(); d != c.days.rend(); ++d)
      t.days.push_back({d->first, twoDecimals(d->second)});
    out.push_back(std::move(t));
  }
  return out;
}

std::vector<MapTally> LedgerTally::mapTallies(const Courses& courses, const RatingsByMap& ratings,
                                              const Authors& authors, const People& people, double now,
                                              int workBits, std::int64_t issued) {
  std::map<std::string, MapTally> out;
  for (const auto& [key, z] : courses.zaza()) {
    MapTally t(z.map, issued);
    t.courses = static_cast<std::int64_t>(z.courses.size());
    t.riders = twoDecimals(z.riders);
    t.keys = static_cast<std::int64_t>(z.writers.size());
    t.rides = z.rides;
    t.laps = z.laps;
    t.metres = z.metres;
    t.riders30 = twoDecimals(z.riders30);
    out.emplace(key, std::move(t));
  }
  for (const auto& [map, entries] : ratings) {
    std::optional<std::string> author;
    if (auto a = authors.find(map); a != authors.end()) author = asciiLower(a->second);
    std::vector<RatingBook::Entry> kept;
    for (const RatingBook::Entry& e : entries) {
      if (author && hex(e.key) == *author) continue;
      if (!RatingBook::admits(e.rating, e.key, e.signed_, e.raw, now, workBits)) continue;
      kept.push_back(e);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const RatingBook::Entry& a, const RatingBook::Entry& b) { return a.key < b.key; });
    const RatingTally::Figures all =
        RatingTally::tally(kept, [&](const Bytes& key) { return people.weight(key); }).all;
    if (all.count == 0) continue;
    auto at = out.try_emplace(unicode::nfc(map), MapTally(map, issued)).first;
    at->second.ratings = figures(all);
  }
  std::vector<MapTally> list;
  list.reserve(out.size());
  for (auto& [key, t] : out) list.push_back(std::move(t));
  return list;
}

std::string LedgerTally::riderKey(ByteView writer) {
  return hex(writer.first(std::min<std::size_t>(writer.size(), 8)));
}

}  // namespace tavik
