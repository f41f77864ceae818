#include "TavikApp/Progress/RideFacts.h"

#include <charconv>

#include "TavikCore/Settings/EnumTraits.h"
#include "TavikFoundation/JSON/JSONLists.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {

namespace {

const JSONValue& required(const JSONObject& o, std::string_view key) {
  const auto* value = o.find(key);
  if (!value) throw MapDecodeError(std::string(key), "is missing");
  return *value;
}

const JSONValue* optional(const JSONObject& o, std::string_view key) {
  const auto* value = o.find(key);
  return value && !value->isNull() ? value : nullptr;
}

const JSONObject& objectOf(const JSONValue& json, const std::string& path) {
  const auto* o = json.asObject();
  if (!o) throw MapDecodeError(path, "must be an object");
  return *o;
}

}  // namespace

JSONValue ProgressStore::CategoryRaceFacts::json() const {
  return JSONValue::object({{"category", enumJSON(category)},
                            {"raced", enumJSON(raced)},
                            {"place", JSONValue::signedInteger(place)},
                            {"field", JSONValue::signedInteger(field)}});
}

ProgressStore::CategoryRaceFacts ProgressStore::CategoryRaceFacts::read(const JSONValue& json,
                                                                        const std::string& path) {
  const auto& o = objectOf(json, path);
  return {readEnum<RiderCategory>(required(o, "category"), path + ".category"),
          readEnum<RiderCategory>(required(o, "raced"), path + ".raced"),
          JSONValue::signed64(required(o, "place"), path + ".place"),
          JSONValue::signed64(required(o, "field"), path + ".field")};
}

JSONValue ProgressStore::RideFacts::json() const {
  JSONObject o;
  o.set("record", record.json());
  JSONObject keys;
  for (const auto& [id, key] : segmentKeys) keys.set(std::to_string(id), JSONValue::string(key));
  o.set("segmentKeys", JSONValue::object(std::move(keys)));
  o.set("courseKey", JSONValue::string(courseKey));
  o.set("biomes",
        listJSON(biomes, [](Biome b) { return JSONValue::signedInteger(static_cast<std::int64_t>(b)); }));
  o.set("timeOfDay", enumJSON(timeOfDay));
  o.set("weather", enumJSON(weather));
  o.set("isGrandTour", JSONValue::boolean(isGrandTour));
  o.set("forksTakenAlt", JSONValue::signedInteger(forksTakenAlt));
  o.set("powerUpsUsed", JSONValue::signedInteger(powerUpsUsed));
  o.set("powerBests", wattsByWindowJSON(powerBests));
  o.set("segments", listJSON(segments, [](const SegmentResult& s) { return s.toJSON(); }));
  o.set("intervals", listJSON(intervals, [](const IntervalScore& s) { return s.json(); }));
  if (categoryRace) o.set("categoryRace", categoryRace->json());
  if (weightKg) o.set("weightKg", JSONValue::number(*weightKg));
  if (raceRivals) {
    JSONObject rivals;
    for (const auto& [id, beaten] : *raceRivals) rivals.set(id, JSONValue::boolean(beaten));
    o.set("raceRivals", JSONValue::object(std::move(rivals)));
  }
  if (worldTitle) o.set("worldTitle", JSONValue::string(*worldTitle));
  if (seriesWon) o.set("seriesWon", JSONValue::strs(*seriesWon));
  if (designID) o.set("designID", JSONValue::string(*designID));
  if (wholeLaps) o.set("wholeLaps", JSONValue::signedInteger(*wholeLaps));
  return JSONValue::object(std::move(o));
}

ProgressStore::RideFacts ProgressStore::RideFacts::read(const JSONValue& json) {
  const auto& o = objectOf(json, "");
  RideFacts f;
  f.record = RideRecord::read(required(o, "record"));
  for (const auto& member : objectOf(required(o, "segmentKeys"), "segmentKeys").members()) {
    std::int64_t id = 0;
    const auto& k = member.key;
    auto [end, error] = std::from_chars(k.data(), k.data() + k.size(), id);
    if (k.empty() || error != std::errc() || end != k.data() + k.size())
      throw MapDecodeError("segmentKeys." + k, "is not a whole number");
    f.segmentKeys[id] = JSONValue::string(member.value, "segmentKeys." + k);
  }
  f.courseKey = JSONValue::string(required(o, "courseKey"), "courseKey");
  f.biomes = listOf<Biome>(required(o, "biomes"), "biomes", [](const JSONValue& v, const std::string& p) {
    const auto n = JSONValue::signed64(v, p);
    if (n < 0 || n > static_cast<std::int64_t>(Biome::mars)) throw MapDecodeError(p, "is not a biome");
    return static_cast<Biome>(n);
  });
  f.timeOfDay = readEnum<TimeOfDay>(required(o, "timeOfDay"), "timeOfDay");
  f.weather = readEnum<Weather>(required(o, "weather"), "weather");
  f.isGrandTour = JSONValue::boolean(required(o, "isGrandTour"), "isGrandTour");
  f.forksTakenAlt = JSONValue::signed64(required(o, "forksTakenAlt"), "forksTakenAlt");
  f.powerUpsUsed = JSONValue::signed64(required(o, "powerUpsUsed"), "powerUpsUsed");
  f.powerBests = readWattsByWindow(required(o, "powerBests"), "powerBests");
  f.segments = listOf<SegmentResult>(required(o, "segments"), "segments", SegmentResult::fromJSON);
  f.intervals = listOf<IntervalScore>(required(o, "intervals"), "intervals", IntervalScore::read);
  if (const auto* v = optional(o, "categoryRace"))
    f.categoryRace = CategoryRaceFacts::read(*v, "categoryRace");
  if (const auto* v = optional(o, "weightKg")) f.weightKg = JSONValue::number(*v, "weightKg");
  if (const auto* v = optional(o, "raceRivals")) {
    std::map<std::string, bool> rivals;
    for (const auto& member : objectOf(*v, "raceRivals").members())
      rivals[member.key] = JSONValue::boolean(member.value, "raceRivals." + member.key);
    f.raceRivals = std::move(rivals);
  }
  if (const auto* v = optional(o, "worldTitle")) f.worldTitle = JSONValue::string(*v, "worldTitle");
  if (const auto* v = optional(o, "seriesWon"))
    f.seriesWon = listOf<std::string>(
        *v, "seriesWon", [](const JSONValue& s, const std::string& p) { return JSONValue::string(s, p); });
  if (const auto* v = optional(o, "designID")) f.designID = JSONValue::string(*v, "designID");
  if (const auto* v = optional(o, "wholeLaps")) f.wholeLaps = JSONValue::signed64(*v, "wholeLaps");
  return f;
}

}  // namespace tavik
