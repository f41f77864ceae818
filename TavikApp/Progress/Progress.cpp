#include "TavikApp/Progress/Progress.h"

#include <charconv>
#include <functional>

#include "TavikCore/Racing/Levels.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {

namespace {

double requiredNumber(const JSONObject& o, std::string_view key, const std::string& path) {
  const auto* value = o.find(key);
  if (!value) throw MapDecodeError(path + "." + std::string(key), "is missing");
  return JSONValue::number(*value, path + "." + std::string(key));
}

const JSONObject& objectOf(const JSONValue& json, const std::string& path) {
  const auto* object = json.asObject();
  if (!object) throw MapDecodeError(path, "must be an object");
  return *object;
}

// A map read whole: one bad key or value makes the reader throw.
template <class Key, class Value>
std::map<Key, Value> readMap(const JSONValue& json, const std::function<Key(const std::string&)>& key,
                             const std::function<Value(const JSONValue&)>& value) {
  std::map<Key, Value> out;
  for (const auto& member : objectOf(json, "").members())
    out.insert_or_assign(key(member.key), value(member.value));
  return out;
}

std::string textKey(const std::string& key) {
  return key;
}

std::int64_t integerKey(const std::string& key) {
  std::int64_t n = 0;
  auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), n);
  if (error != std::errc() || end != key.data() + key.size() || key.empty())
    throw MapDecodeError(key, "is not a whole number");
  return n;
}

Date dateValue(const JSONValue& json) {
  return dateFromStored(JSONValue::number(json, ""));
}

double numberValue(const JSONValue& json) {
  return JSONValue::number(json, "");
}

std::int64_t wholeValue(const JSONValue& json) {
  return JSONValue::signed64(json, "");
}

std::string textValue(const JSONValue& json) {
  return JSONValue::string(json, "");
}

std::map<std::string, Date> dates(const JSONValue& json) {
  return readMap<std::string, Date>(json, textKey, dateValue);
}

// Takes the field from `json[key]` when it reads; keeps the default otherwise.
template <class T, class Reader>
void take(const JSONObject& object, std::string_view key, T& field, Reader&& reader) {
  const auto* value = object.find(key);
  if (!value || value->isNull()) return;
  try {
    field = reader(*value);
  } catch (const std::exception&) {
    // A damaged field keeps its default; the rest of the record still reads.
  }
}

template <class Value, class Writer>
JSONValue mapJSON(const std::map<std::string, Value>& map, Writer&& writer) {
  JSONObject object;
  for (const auto& [key, value] : map) object.set(key, writer(value));
  return JSONValue::object(std::move(object));
}

JSONValue dateJSON(Date date) {
  return JSONValue::number(storedDate(date));
}

}  // namespace

JSONValue PowerBest::json() const {
  return JSONValue::object({{"watts", JSONValue::number(watts)}, {"date", dateJSON(date)}});
}

PowerBest PowerBest::read(const JSONValue& json, const std::string& path) {
  const auto& o = objectOf(json, path);
  return {requiredNumber(o, "watts", path), dateFromStored(requiredNumber(o, "date", path))};
}

JSONValue SegmentBest::json() const {
  return JSONValue::object({{"time", JSONValue::number(time)}, {"date", dateJSON(date)}});
}

SegmentBest SegmentBest::read(const JSONValue& json, const std::string& path) {
  const auto& o = objectOf(json, path);
  return {requiredNumber(o, "time", path), dateFromStored(requiredNumber(o, "date", path))};
}

const std::vector<std::int64_t>& Progress::powerWindows() {
  static const std::vector<std::int64_t> windows{5, 30, 60, 300, 1200, 3600};
  return windows;
}

JSONValue Progress::json() const {
  JSONObject o;
  o.set("xp", JSONValue::signedInteger(xp));
  o.set("badges", mapJSON(badges, dateJSON));
  JSONObject powers;
  for (const auto& [window, best] : powerRecords) powers.set(std::to_string(window), best.json());
  o.set("powerRecords", JSONValue::object(std::move(powers)));
  o.set("segmentBests", mapJSON(segmentBests, [](const SegmentBest& b) { return b.json(); }));
  o.set("courseBests", mapJSON(courseBests, JSONValue::num));
  o.set("headToHead", mapJSON(headToHead, [](const HeadToHead& h) { return h.json(); }));
  o.set("form", mapJSON(form, JSONValue::num));
  o.set("totalDistance", JSONValue::number(totalDistance));
  o.set("totalAscent", JSONValue::number(totalAscent));
  o.set("totalTime", JSONValue::number(totalTime));
  o.set("rideCount", JSONValue::signedInteger(rideCount));
  o.set("biomesRidden", JSONValue::strs(biomesRidden));
  if (lastRideDay) o.set("lastRideDay", JSONValue::string(*lastRideDay));
  o.set("streakDays", JSONValue::signedInteger(streakDays));
  o.set("weeklyGoalKm", JSONValue::number(weeklyGoalKm));
  o.set("kit", kit.toJSON());
  if (challengeDoneOn) o.set("challengeDoneOn", JSONValue::string(*challengeDoneOn));
  o.set("powerUpsUsed", JSONValue::signedInteger(powerUpsUsed));
  o.set("racing", racing.json());
  o.set("worldTitles", mapJSON(worldTitles, dateJSON));
  o.set("seriesWins", mapJSON(seriesWins, dateJSON));
  o.set("ftpChanges", mapJSON(ftpChanges, [](const FTPChange& c) { return c.json(); }));
  o.set("courses", courses.json());
  return JSONValue::object(std::move(o));
}

Progress Progress::read(const JSONValue& json) {
  const auto& o = objectOf(json, "");
  Progress p;
  take(o, "xp", p.xp, wholeValue);
  take(o, "badges", p.badges, dates);
  take(o, "powerRecords", p.powerRecords, [](const JSONValue& v) {
    return readMap<std::int64_t, PowerBest>(v, integerKey,
                                            [](const JSONValue& b) { return PowerBest::read(b); });
  });
  take(o, "segmentBests", p.segmentBests, [](const JSONValue& v) {
    return readMap<std::string, SegmentBest>(v, textKey,
                                             [](const JSONValue& b) { return SegmentBest::read(b); });
  });
  take(o, "courseBests", p.courseBests,
       [](const JSONValue& v) { return readMap<std::string, double>(v, textKey, numberValue); });
  take(o, "headToHead", p.headToHead, [](const JSONValue& v) {
    return readMap<std::string, HeadToHead>(v, textKey,
                                            [](const JSONValue& h) { return HeadToHead::read(h); });
  });
  take(o, "form", p.form,
       [](const JSONValue& v) { return readMap<std::string, double>(v, textKey, numberValue); });
  take(o, "totalDistance", p.totalDistance, numberValue);
  take(o, "totalAscent", p.totalAscent, numberValue);
  take(o, "totalTime", p.totalTime, numberValue);
  take(o, "rideCount", p.rideCount, wholeValue);
  take(o, "biomesRidden", p.biomesRidden, [](const JSONValue& v) {
    std::vector<std::string> list;
    for (const auto& item : JSONValue::array(v, "")) list.push_back(textValue(item));
    return list;
  });
  take(o, "lastRideDay", p.lastRideDay, [](const JSONValue& v) { return std::optional(textValue(v)); });
  take(o, "streakDays", p.streakDays, wholeValue);
  take(o, "weeklyGoalKm", p.weeklyGoalKm, numberValue);
  take(o, "kit", p.kit, [](const JSONValue& v) { return Kit::fromJSON(v); });
  take(o, "challengeDoneOn", p.challengeDoneOn,
       [](const JSONValue& v) { return std::optional(textValue(v)); });
  take(o, "powerUpsUsed", p.powerUpsUsed, wholeValue);
  take(o, "racing", p.racing, [](const JSONValue& v) { return RacingRecord::read(v); });
  take(o, "worldTitles", p.worldTitles, dates);
  take(o, "seriesWins", p.seriesWins, dates);
  take(o, "ftpChanges", p.ftpChanges, [](const JSONValue& v) {
    return readMap<std::string, FTPChange>(v, textKey, [](const JSONValue& c) { return FTPChange::read(c); });
  });
  take(o, "courses", p.courses, [](const JSONValue& v) { return CourseLog::read(v); });
  return p;
}

JerseyFacts Progress::jerseyFacts() const {
  JerseyFacts facts;
  facts.level = Levels::level(xp);
  facts.rides = rideCount;
  facts.climbed = totalAscent;
  facts.raceWins = badges.count("first_win") ? 1 : 0;
  facts.seriesWins = static_cast<std::int64_t>(seriesWins.size());
  return facts;
}

}  // namespace tavik
