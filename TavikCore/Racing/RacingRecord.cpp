#include "TavikCore/Racing/RacingRecord.h"

#include <cmath>

#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

std::optional<RiderCategory> RacingRecord::highestPromotion() const {
  std::optional<RiderCategory> best;
  for (const auto& [key, date] : promoted) {
    auto c = fromRawValue<RiderCategory>(key);
    if (c && (!best || RiderCategories::less(*best, *c))) best = c;
  }
  return best;
}

std::int64_t RacingRecord::pointsIn(RiderCategory c) const {
  auto it = points.find(std::string(rawValue(c)));
  return it == points.end() ? 0 : it->second;
}

JSONValue RacingRecord::json() const {
  JSONObject dates;
  for (const auto& [key, date] : promoted) dates.set(key, JSONValue::number(date));
  JSONObject banked;
  for (const auto& [key, count] : points) banked.set(key, JSONValue::number(static_cast<double>(count)));
  return JSONValue::object({{"promoted", JSONValue::object(dates)}, {"points", JSONValue::object(banked)}});
}

namespace {

// Every member must read, or the whole map is taken as empty.
template <class T>
std::map<std::string, T> lenientMap(const JSONValue* value) {
  std::map<std::string, T> out;
  const JSONObject* object = value ? value->asObject() : nullptr;
  if (!object) return out;
  for (const auto& member : object->members()) {
    const double* n = member.value.asNumber();
    if (!n) return {};
    if constexpr (std::is_integral_v<T>) {
      if (*n != std::floor(*n) || std::fabs(*n) > 9e15) return {};
      out[member.key] = static_cast<T>(*n);
    } else {
      out[member.key] = *n;
    }
  }
  return out;
}

}  // namespace

RacingRecord RacingRecord::read(const JSONValue& json, const std::string& path) {
  const JSONObject* object = json.asObject();
  if (!object) throw MapDecodeError(path, "expected an object { … }, found " + std::string(json.kindName()));
  RacingRecord record;
  record.promoted = lenientMap<double>(object->find("promoted"));
  record.points = lenientMap<std::int64_t>(object->find("points"));
  return record;
}

}  // namespace tavik
