#include "TavikCore/Setup/RiderProfile.h"

#include <cmath>
#include <ctime>

#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

std::int64_t RiderProfile::currentYear() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<std::int64_t>(local.tm_year) + 1900;
}

RiderProfile::YearRange RiderProfile::birthYears(std::int64_t year) {
  return {1920, year - 10};
}

std::optional<std::int64_t> RiderProfile::racingAge(std::int64_t year) const {
  if (!birthYear || !birthYears(year).contains(*birthYear)) return std::nullopt;
  return year - *birthYear;
}

std::optional<AgeBand> RiderProfile::ageBand(std::int64_t year) const {
  auto age = racingAge(year);
  if (!age) return std::nullopt;
  return ageBandOf(*age);
}

JSONValue RiderProfile::toJSON() const {
  JSONObject o;
  o.set("name", JSONValue::string(name));
  o.set("ftp", JSONValue::number(ftp));
  o.set("weightKg", JSONValue::number(weightKg));
  o.set("maxHR", JSONValue::number(maxHR));
  if (birthYear) o.set("birthYear", JSONValue::number(static_cast<double>(*birthYear)));
  if (gender) o.set("gender", enumJSON(*gender));
  return JSONValue::object(std::move(o));
}

RiderProfile RiderProfile::fromJSON(const JSONValue& json, const std::string& path, std::int64_t year) {
  JSONFields f(json, path);
  RiderProfile p;
  auto number = [&f](std::string_view key, double fallback) {
    const JSONValue* v = f.find(key);
    return v && v->asNumber() ? *v->asNumber() : fallback;
  };
  if (const JSONValue* v = f.find("name"); v && v->asString()) p.name = *v->asString();
  p.ftp = number("ftp", p.ftp);
  p.weightKg = number("weightKg", p.weightKg);
  p.maxHR = number("maxHR", p.maxHR);
  if (const JSONValue* v = f.find("birthYear"); v && v->asNumber()) {
    double y = *v->asNumber();
    // Only whole years inside the accepted range are kept; that range also
    // keeps the conversion to an integer well defined.
    if (std::trunc(y) == y && y >= 1920 && y <= static_cast<double>(birthYears(year).upper)) {
      p.birthYear = static_cast<std::int64_t>(y);
    }
  }
  p.gender = enumFrom<RiderGender>(f.find("gender"));
  return p;
}

}  // namespace tavik
