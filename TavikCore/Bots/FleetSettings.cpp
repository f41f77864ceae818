#include "TavikCore/Bots/FleetSettings.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Race/EventCalendar.h"
#include "TavikCore/Racing/RiderCategory.h"
#include "TavikCore/Racing/StableHash.h"
#include "TavikWire/Messages/TavikNetwork.h"

namespace tavik {
namespace {

// Each band's upper bound lies 0.06 below the next one's lower bound.
constexpr FleetSettings::Band raceBands[] = {{RiderCategory::d, 0.00, 2.44},
                                             {RiderCategory::c, 2.50, 3.14},
                                             {RiderCategory::b, 3.20, 3.94},
                                             {RiderCategory::a, 4.00, 98.94}};

double fraction(double x) {
  return x - std::floor(x);
}

std::int64_t atLeastOne(std::size_t n) {
  return std::max<std::int64_t>(1, static_cast<std::int64_t>(n));
}

}  // namespace

std::vector<std::string> FleetSettings::defaultZaza() {
  return MapLibrary::multiplayerIDs();
}

const std::map<std::string, double>& FleetSettings::defaultMix() {
  static const std::map<std::string, double> mix{{"climber", 2},  {"sprinter", 2},      {"rouleur", 2},
                                                 {"puncheur", 2}, {"time-trialist", 1}, {"all-rounder", 2},
                                                 {"pace", 1}};
  return mix;
}

std::string FleetSettings::defaultNetwork() {
  return std::string(TavikNetwork::test);
}

std::int64_t FleetSettings::maxBots() {
  static const std::int64_t value =
      std::max<std::int64_t>(200, 12 * static_cast<std::int64_t>(MapLibrary::multiplayerIDs().size()));
  return value;
}

std::int64_t FleetSettings::size() const {
  return std::clamp<std::int64_t>(count, 0, maxBots());
}

std::int64_t FleetSettings::fillLimit() const {
  return fillMax ? std::clamp<std::int64_t>(*fillMax, 1, maxFill) : 48;
}

double FleetSettings::womenFraction() const {
  const double share = womenShare.value_or(defaultWomenShare);
  return std::isnan(share) ? defaultWomenShare : std::clamp(share, 0.0, 1.0);
}

std::int64_t FleetSettings::youngest() const {
  return std::min(ageLow.value_or(defaultAges.lower), ageHigh.value_or(defaultAges.upper));
}

std::int64_t FleetSettings::oldest() const {
  return std::max(ageLow.value_or(defaultAges.lower), ageHigh.value_or(defaultAges.upper));
}

std::vector<FleetSettings::Band> FleetSettings::categoryBands() const {
  const double lo = std::min(wkgLow, wkgHigh);
  const double hi = std::max(wkgLow, wkgHigh);
  std::vector<Band> out;
  for (const Band& band : raceBands) {
    const double low = std::max(lo, band.low);
    const double high = std::min(hi, band.high);
    if (high > low) out.push_back({band.category, low, high});
  }
  return out;
}

std::int64_t FleetSettings::botsPerMap() const {
  return botsPerCategory * atLeastOne(categoryBands().size());
}

std::vector<std::string> FleetSettings::mapIDs() const {
  std::set<std::string, std::less<>> allowed;
  for (const std::string& id : zaza) {
    if (MapLibrary::isMultiplayer(id)) allowed.insert(id);
  }
  std::vector<std::string> pool;
  for (std::string& id : EventCalendar::zaza()) {
    if (allowed.empty() || allowed.contains(id)) pool.push_back(std::move(id));
  }
  std::int64_t k = size() / botsPerMap();
  k = std::min<std::int64_t>(std::max<std::int64_t>(k, 1), static_cast<std::int64_t>(pool.size()));
  pool.resize(static_cast<std::size_t>(std::max<std::int64_t>(k, 0)));
  return pool;
}

double FleetSettings::weight(BotStyle style) const {
  auto found = mix.find(std::string(BotStyles::id(style)));
  return found == mix.end() || !(found->second > 0) ? 0 : found->second;
}

std::vector<BotStyle> FleetSettings::styles() const {
  std::array<double, 7> weights{};
  double total = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) total += weights[i] = weight(BotStyles::allCases[i]);
  if (!(total > 0))
    return std::vector<BotStyle>(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)),
                                 BotStyle::allRounder);
  // A smooth weighted round robin: shares stay even along the fleet.
  std::array<double, 7> credits{};
  std::vector<BotStyle> out;
  for (std::int64_t bot = 0; bot < size(); ++bot) {
    std::size_t pick = 0;
    for (std::size_t i = 0; i < credits.size(); ++i) {
      credits[i] += weights[i];
      if (credits[i] > credits[pick]) pick = i;
    }
    credits[pick] -= total;
    out.push_back(BotStyles::allCases[pick]);
  }
  return out;
}

std::vector<bool> FleetSettings::women() const {
  const double share = womenFraction();
  const std::int64_t maps = atLeastOne(mapIDs().size());
  const std::int64_t bands = spreadsCategories() ? atLeastOne(categoryBands().size()) : 1;
  const std::int64_t cells = maps * bands;
  std::vector<bool> out;
  for (std::int64_t i = 0; i < size(); ++i) {
    const auto r = static_cast<double>(i % cells);
    const auto h = static_cast<double>(i / cells);
    const double phase = fraction((r + 1) * 0.6180339887498949);
    out.push_back(std::floor((h + 1) * share + phase) > std::floor(h * share + phase));
  }
  return out;
}

double FleetSettings::wkg(double seed, BotStyle style, std::int64_t slot) const {
  const double x = std::clamp(seed, 0.0, 1.0);
  double v = std::min(wkgLow, wkgHigh) + std::abs(wkgHigh - wkgLow) * x;
  if (spreadsCategories()) {
    const auto bands = categoryBands();
    if (const auto g = static_cast<std::int64_t>(bands.size()); g > 0) {
      const Band& band = bands[static_cast<std::size_t>(((slot % g) + g) % g)];
      v = band.low + (band.high - band.low) * x;
    }
  }
  const double f = style == BotStyle::pace ? 10 : 100;
  return std::round(v * f) / f;
}

double FleetSettings::ageSeed(ByteView key) {
  return static_cast<double>(hashValueStable(hex(key) + "|age") % 10000) / 10000;
}

std::int64_t FleetSettings::age(double seed) const {
  const std::int64_t lo = youngest();
  const std::int64_t d = oldest() - lo;
  const double x = std::clamp(seed, 0.0, 1.0);
  return lo + std::min(d, static_cast<std::int64_t>(static_cast<double>(d + 1) * x));
}

std::map<RiderCategory, std::int64_t> FleetSettings::categoryPreview(const std::string& map) const {
  std::map<RiderCategory, std::int64_t> out;
  const std::int64_t n = size();
  const auto ids = mapIDs();
  const auto at = std::find(ids.begin(), ids.end(), map);
  if (n == 0 || at == ids.end()) return out;
  const auto i = static_cast<std::int64_t>(at - ids.begin());
  const auto m = static_cast<std::int64_t>(ids.size());
  if (i >= n) return out;
  const std::int64_t k = (n + m - i - 1) / m;
  const auto bands = categoryBands();
  const auto g = static_cast<std::int64_t>(bands.size());
  for (std::int64_t j = 0; j < k; ++j) {
    if (spreadsCategories() && g > 0) {
      ++out[bands[static_cast<std::size_t>(j % g)].category];
    } else {
      const double seed = (static_cast<double>(j) + 0.5) / static_cast<double>(k);
      ++out[RiderCategories::of(wkg(seed, BotStyle::allRounder, 0), 1)];
    }
  }
  return out;
}

std::map<RiderCategory, std::int64_t> FleetSettings::categoryPreview() const {
  std::map<RiderCategory, std::int64_t> out;
  for (const std::string& map : mapIDs()) {
    for (const auto& [category, n] : categoryPreview(map)) out[category] += n;
  }
  return out;
}

std::map<AgeBand, std::int64_t> FleetSettings::agePreview() const {
  std::map<AgeBand, std::int64_t> out;
  const std::int64_t n = size();
  for (std::int64_t c = 0; c < n; ++c)
    ++out[ageBandOf(age((static_cast<double>(c) + 0.5) / static_cast<double>(n)))];
  return out;
}

JSONValue FleetSettings::json() const {
  JSONObject mixObject;
  for (const auto& [style, w] : mix) mixObject.set(style, JSONValue::number(w));
  JSONObject o{{"count", JSONValue::number(static_cast<double>(count))},
               {"zaza", JSONValue::strs(zaza)},
               {"wkgLow", JSONValue::number(wkgLow)},
               {"wkgHigh", JSONValue::number(wkgHigh)},
               {"mix", JSONValue::object(std::move(mixObject))},
               {"racing", JSONValue::boolean(racing)},
               {"turnout", JSONValue::number(turnout)},
               {"network", JSONValue::string(network)},
               {"useDHT", JSONValue::boolean(useDHT)},
               {"useLAN", JSONValue::boolean(useLAN)}};
  if (evenCategories) o.set("evenCategories", JSONValue::boolean(*evenCategories));
  if (womenShare) o.set("womenShare", JSONValue::number(*womenShare));
  if (ageLow) o.set("ageLow", JSONValue::number(static_cast<double>(*ageLow)));
  if (ageHigh) o.set("ageHigh", JSONValue::number(static_cast<double>(*ageHigh)));
  if (fillRaces) o.set("fillRaces", JSONValue::boolean(*fillRaces));
  if (fillMax) o.set("fillMax", JSONValue::number(static_cast<double>(*fillMax)));
  return JSONValue::object(std::move(o));
}

namespace {

const JSONValue& required(const JSONObject& o, const char* key) {
  const JSONValue* v = o.find(key);
  if (!v) throw MapDecodeError(key, "is missing");
  return *v;
}

template <class T>
std::optional<T> optional(const JSONObject& o, const char* key) {
  const JSONValue* v = o.find(key);
  if (!v || v->isNull()) return std::nullopt;
  if constexpr (std::is_same_v<T, bool>)
    return JSONValue::boolean(*v, key);
  else if constexpr (std::is_same_v<T, double>)
    return JSONValue::number(*v, key);
  else
    return JSONValue::integer(*v, key);
}

}  // namespace

FleetSettings FleetSettings::read(const JSONValue& json) {
  const JSONObject* o = json.asObject();
  if (!o) throw MapDecodeError("", "expected an object");
  FleetSettings s;
  s.count = JSONValue::integer(required(*o, "count"), "count");
  s.zaza = JSONValue::list(required(*o, "zaza"), "zaza", [](const JSONValue& v, const std::string& at) {
    return JSONValue::string(v, at);
  });
  s.wkgLow = JSONValue::number(required(*o, "wkgLow"), "wkgLow");
  s.wkgHigh = JSONValue::number(required(*o, "wkgHigh"), "wkgHigh");
  const JSONObject* mix = required(*o, "mix").asObject();
  if (!mix) throw MapDecodeError("mix", "expected an object");
  s.mix.clear();
  for (const auto& member : mix->members())
    s.mix[member.key] = JSONValue::number(member.value, "mix." + member.key);
  s.racing = JSONValue::boolean(required(*o, "racing"), "racing");
  s.turnout = JSONValue::number(required(*o, "turnout"), "turnout");
  s.network = JSONValue::string(required(*o, "network"), "network");
  s.useDHT = JSONValue::boolean(required(*o, "useDHT"), "useDHT");
  s.useLAN = JSONValue::boolean(required(*o, "useLAN"), "useLAN");
  s.evenCategories = optional<bool>(*o, "evenCategories");
  s.womenShare = optional<double>(*o, "womenShare");
  s.ageLow = optional<std::int64_t>(*o, "ageLow");
  s.ageHigh = optional<std::int64_t>(*o, "ageHigh");
  s.fillRaces = optional<bool>(*o, "fillRaces");
  s.fillMax = optional<std::int64_t>(*o, "fillMax");
  return s;
}

}  // namespace tavik
