#include "TavikCore/Race/Worlds.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "TavikCore/Race/EventCalendar.h"
#include "TavikCore/Race/UtcClock.h"
#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikFoundation/Text/AsciiText.h"

namespace tavik {

namespace {

std::string monthCode(std::int64_t year, std::int64_t month) {
  char text[48];
  std::snprintf(text, sizeof text, "%04lld-%02lld", static_cast<long long>(year),
                static_cast<long long>(month));
  return text;
}

std::optional<std::int64_t> decimal(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::string Worlds::month(double date) {
  const auto d = UtcClock::date(UtcClock::dayOf(date));
  return monthCode(d.year, d.month);
}

std::optional<std::pair<std::int64_t, std::int64_t>> Worlds::parts(const std::string& code) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : code + "-") {
    if (c != '-') {
      piece += c;
    } else if (!piece.empty()) {
      pieces.push_back(piece);
      piece.clear();
    }
  }
  if (pieces.size() != 2 || pieces[0].size() != 4 || pieces[1].size() != 2) return std::nullopt;
  const auto year = decimal(pieces[0]);
  const auto month = decimal(pieces[1]);
  if (!year || !month || *month < 1 || *month > 12 || *year < 2000 || *year > 9999) return std::nullopt;
  return std::pair{*year, *month};
}

std::optional<std::string> Worlds::after(const std::string& code) {
  const auto p = parts(code);
  if (!p) return std::nullopt;
  return p->second == 12 ? monthCode(p->first + 1, 1) : monthCode(p->first, p->second + 1);
}

std::optional<std::string> Worlds::before(const std::string& code) {
  const auto p = parts(code);
  if (!p) return std::nullopt;
  return p->second == 1 ? monthCode(p->first - 1, 12) : monthCode(p->first, p->second - 1);
}

double Worlds::start(std::int64_t year, std::int64_t month) {
  const std::int64_t firstOfNext =
      month >= 12 ? UtcClock::days(year + 1, 1, 1) : UtcClock::days(year, month + 1, 1);
  const std::int64_t last = firstOfNext - 1;
  const std::int64_t saturday = last - UtcClock::weekday(last) % 7;
  return static_cast<double>(saturday) * UtcClock::dayLength + static_cast<double>(hour) * 3600;
}

std::optional<double> Worlds::start(const std::string& code) {
  const auto p = parts(code);
  if (!p) return std::nullopt;
  return start(p->first, p->second);
}

std::optional<double> Worlds::until(const std::string& code) {
  const auto next = after(code);
  return next ? start(*next) : std::nullopt;
}

bool Worlds::isSlot(double date) {
  const auto s = start(month(date));
  return s && *s == date;
}

std::string Worlds::latest(double atOrBefore) {
  const std::string code = month(atOrBefore);
  const auto s = start(code);
  if (s && *s <= atOrBefore) return code;
  return before(code).value_or(code);
}

double Worlds::next(double after) {
  const std::string code = month(after);
  if (const auto s = start(code); s && *s > after) return *s;
  if (const auto following = until(code)) return *following;
  return after;
}

EventSpec Worlds::event(double at) {
  const auto p = parts(month(at));
  const std::int64_t index = p ? p->first * 12 + p->second - 1 : 0;
  const auto home = EventCalendar::homeZaza();
  const std::string map =
      home.empty() ? std::string()
                   : home[static_cast<std::size_t>(index % static_cast<std::int64_t>(home.size()))];
  EventSpec event = EventCalendar::race(RideMode::scratch, map, km, at);
  event.worlds = month(at);
  return event;
}

std::optional<EventSpec> Worlds::event(const std::string& code) {
  const auto s = start(code);
  if (!s) return std::nullopt;
  return event(*s);
}

std::optional<Standing> Worlds::champion(const std::vector<Standing>& standings) {
  std::vector<const Standing*> ordered;
  for (const auto& s : standings) ordered.push_back(&s);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Standing* x, const Standing* y) { return x->position < y->position; });
  for (const Standing* s : ordered)
    if (!s->isBot && s->time) return *s;
  return std::nullopt;
}

std::optional<WorldTitle> WorldTitle::fromCode(const std::string& code) {
  const auto dash = code.rfind('-');
  if (code.size() > 16 || dash == std::string::npos) return std::nullopt;
  const auto category = fromRawValue<RiderCategory>(code.substr(dash + 1));
  const std::string month = code.substr(0, dash);
  if (!category || !Worlds::parts(month)) return std::nullopt;
  return WorldTitle{month, *category};
}

std::string WorldTitle::code() const {
  return month + "-" + RiderCategories::letter(category);
}

std::strong_ordering operator<=>(const WorldTitle& x, const WorldTitle& y) {
  if (auto c = x.month <=> y.month; c != 0) return c;
  return RiderCategories::letter(x.category) <=> RiderCategories::letter(y.category);
}

bool WorldTitle::isWorn(double date) const {
  const auto from = start();
  const auto to = until();
  return from && to && *from <= date && date < *to;
}

std::optional<EventSpec> WorldTitle::race() const {
  auto event = Worlds::event(month);
  if (event && RideModes::isRace(event->mode) && event->mode != RideMode::chase && !event->isPrivate)
    event->category = category;
  return event;
}

std::optional<std::vector<std::string>> WorldTitle::claims(const std::vector<std::string>& codes) {
  std::vector<WorldTitle> titles;
  for (const auto& code : codes)
    if (auto title = fromCode(code)) titles.push_back(*title);
  std::sort(titles.begin(), titles.end(), std::greater<>());
  if (titles.size() > maxClaims) titles.resize(maxClaims);
  if (titles.empty()) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& title : titles) out.push_back(title.code());
  return out;
}

WornTitles WornTitles::of(const std::vector<WorldTitle>& titles, double now) {
  WornTitles worn;
  worn.cuffs = !titles.empty();
  for (const auto& title : titles)
    if (title.isWorn(now) && (!worn.neon || *worn.neon < title)) worn.neon = title;
  return worn;
}

WornTitles WornTitles::mine(const std::vector<std::string>& codes, double now) {
  std::vector<WorldTitle> titles;
  for (const auto& code : codes)
    if (auto title = WorldTitle::fromCode(code)) titles.push_back(*title);
  return of(titles, now);
}

WornTitles WornTitles::verified(const std::optional<std::vector<std::string>>& claims, const std::string& key,
                                const WorldsWitness& witness, double now) {
  std::vector<WorldTitle> titles;
  if (claims) {
    const std::size_t n = std::min(claims->size(), WorldTitle::maxClaims);
    for (std::size_t i = 0; i < n; ++i)
      if (auto title = WorldTitle::fromCode((*claims)[i]); title && witness.saw(*title, key))
        titles.push_back(*title);
  }
  return of(titles, now);
}

void WorldsWitness::note(const WorldTitle& title, const std::string& winner) {
  winners[title.code()] = asciiLower(winner);
  while (winners.size() > limit) winners.erase(winners.begin());
}

bool WorldsWitness::saw(const WorldTitle& title, const std::string& key) const {
  const auto stored = winner(title);
  return stored && *stored == asciiLower(key);
}

std::optional<std::string> WorldsWitness::winner(const WorldTitle& title) const {
  const auto it = winners.find(title.code());
  if (it == winners.end()) return std::nullopt;
  return it->second;
}

JSONValue WorldsWitness::json() const {
  JSONObject members;
  for (const auto& [code, key] : winners) members.set(code, JSONValue::string(key));
  return JSONValue::object({{"winners", JSONValue::object(std::move(members))}});
}

WorldsWitness WorldsWitness::read(const JSONValue& json, const std::string& path) {
  JSONFields fields(json, path);
  const std::string at = fields.at("winners");
  const JSONValue& winners = fields.need("winners");
  const JSONObject* object = winners.asObject();
  if (!object) throw MapDecodeError(at, "expected an object of title codes and keys");
  WorldsWitness witness;
  for (const auto& member : object->members())
    witness.winners[member.key] = JSONValue::string(member.value, at + "." + member.key);
  return witness;
}

}  // namespace tavik
