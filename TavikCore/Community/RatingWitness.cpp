#include "TavikCore/Community/RatingWitness.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikWire/Messages/JSONWire.h"

namespace tavik {

std::int64_t RatingWitness::day(double seconds) {
  if (!std::isfinite(seconds) || std::fabs(seconds) >= 1e12) return 0;
  return static_cast<std::int64_t>(std::floor(seconds / 86'400));
}

void RatingWitness::saw(ByteView key, bool bot, double at) {
  if (key.size() != 32) return;
  const std::int64_t today = day(at);
  const std::string name = hex(key);
  auto found = keys.find(name);
  if (found == keys.end()) {
    keys[name] = Seen{today, today, 1, bot ? std::optional(true) : std::nullopt};
  } else {
    Seen& s = found->second;
    if (s.last < today) {
      ++s.days;
      s.last = today;
    }
    if (bot) s.bot = true;
  }
  if (static_cast<std::int64_t>(keys.size()) <= maxKeys) return;
  // Past the cap, the riders seen least recently go, down to nine tenths.
  std::vector<std::pair<std::int64_t, std::string>> order;
  for (const auto& [k, s] : keys) order.emplace_back(s.last, k);
  std::sort(order.begin(), order.end());
  const auto keep = static_cast<std::size_t>(std::max<std::int64_t>(0, maxKeys * 9 / 10));
  for (std::size_t i = 0; i + keep < order.size(); ++i) keys.erase(order[i].second);
}

std::optional<RatingWitness::Seen> RatingWitness::seen(ByteView key) const {
  auto found = keys.find(hex(key));
  if (found == keys.end()) return std::nullopt;
  return found->second;
}

double RatingWitness::weight(ByteView key, double now) const {
  return RatingWeight::of(seen(key), now);
}

void RatingWitness::merge(const RatingWitness& other) {
  for (const auto& [k, theirs] : other.keys) {
    auto [at, fresh] = keys.try_emplace(k, theirs);
    if (fresh) continue;
    Seen& mine = at->second;
    mine.first = std::min(mine.first, theirs.first);
    mine.last = std::max(mine.last, theirs.last);
    mine.days = std::max(mine.days, theirs.days);
    if (theirs.bot == true) mine.bot = true;
  }
}

double RatingWeight::of(const std::optional<RatingWitness::Seen>& seen, double now) {
  if (!seen) return least;
  if (seen->bot == true) return 0;
  // Day numbers of damaged records may be extreme: the age is formed in doubles.
  const double age =
      (static_cast<double>(RatingWitness::day(now)) - static_cast<double>(seen->first)) / fullAgeDays;
  const double ageFactor = age <= 0 ? 0 : std::min(age, 1.0);
  const double daysFactor = seen->days <= 0 ? 0 : std::min(static_cast<double>(seen->days) / fullDays, 1.0);
  return (ageFactor * 0.95) * daysFactor + 0.05;
}

JSONValue RatingWitness::json() const {
  JSONObject records;
  for (const auto& [k, s] : keys)
    records.set(k, JSONWire::Writer()
                       .whole("first", s.first)
                       .whole("last", s.last)
                       .whole("days", s.days)
                       .flag("bot", s.bot)
                       .done());
  return JSONValue::object(
      {{"keys", JSONValue::object(std::move(records))}, {"maxKeys", JSONValue::signedInteger(maxKeys)}});
}

RatingWitness RatingWitness::read(const JSONValue& json) {
  const JSONWire::Reader r(json);
  RatingWitness w(r.whole("maxKeys"));
  const JSONValue* records = json.asObject()->find("keys");
  if (!records || !records->asObject()) throw MapDecodeError("keys", "expected an object");
  for (const auto& m : records->asObject()->members()) {
    const JSONWire::Reader s(m.value);
    w.keys[m.key] = Seen{s.whole("first"), s.whole("last"), s.whole("days"), s.optionalFlag("bot")};
  }
  return w;
}

}  // namespace tavik
