#include "TavikApp/RideHistory/RideRecord.h"

#include <charconv>
#include <utility>

#include "TavikCore/Settings/EnumTraits.h"
#include "TavikFoundation/JSON/JSONLists.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {

namespace {

// Strict keyed reading of one record object.
class Fields {
 public:
  Fields(const JSONValue& json, std::string path) : path_(std::move(path)) {
    object_ = json.asObject();
    if (!object_) throw MapDecodeError(path_, "must be an object");
  }
  const JSONValue& required(std::string_view key) const {
    const auto* value = object_->find(key);
    if (!value) throw MapDecodeError(at(key), "is missing");
    return *value;
  }
  // Absent when missing or null.
  const JSONValue* optional(std::string_view key) const {
    const auto* value = object_->find(key);
    return value && !value->isNull() ? value : nullptr;
  }
  std::string at(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  }

  double real(std::string_view key) const { return JSONValue::number(required(key), at(key)); }
  std::int64_t whole(std::string_view key) const { return JSONValue::signed64(required(key), at(key)); }
  std::string text(std::string_view key) const { return JSONValue::string(required(key), at(key)); }
  bool flag(std::string_view key) const { return JSONValue::boolean(required(key), at(key)); }

  template <class T, class Read>
  std::optional<T> maybe(std::string_view key, Read&& read) const {
    const auto* value = optional(key);
    if (!value) return std::nullopt;
    return read(*value, at(key));
  }
  std::optional<double> realOr(std::string_view key) const {
    return maybe<double>(key,
                         [](const JSONValue& v, const std::string& p) { return JSONValue::number(v, p); });
  }
  std::optional<std::int64_t> wholeOr(std::string_view key) const {
    return maybe<std::int64_t>(key, JSONValue::signed64);
  }
  std::optional<std::string> textOr(std::string_view key) const {
    return maybe<std::string>(
        key, [](const JSONValue& v, const std::string& p) { return JSONValue::string(v, p); });
  }
  std::optional<bool> flagOr(std::string_view key) const {
    return maybe<bool>(key,
                       [](const JSONValue& v, const std::string& p) { return JSONValue::boolean(v, p); });
  }

 private:
  const JSONObject* object_ = nullptr;
  std::string path_;
};

// Builds an object, leaving absent optional fields out.
class Writer {
 public:
  Writer& real(std::string key, double v) { return set(std::move(key), JSONValue::number(v)); }
  Writer& whole(std::string key, std::int64_t v) { return set(std::move(key), JSONValue::signedInteger(v)); }
  Writer& text(std::string key, const std::string& v) { return set(std::move(key), JSONValue::string(v)); }
  Writer& flag(std::string key, bool v) { return set(std::move(key), JSONValue::boolean(v)); }
  Writer& set(std::string key, JSONValue v) {
    object_.set(std::move(key), std::move(v));
    return *this;
  }
  template <class T, class Make>
  Writer& maybe(std::string key, const std::optional<T>& v, Make&& make) {
    if (v) object_.set(std::move(key), make(*v));
    return *this;
  }
  JSONValue done() { return JSONValue::object(std::move(object_)); }

 private:
  JSONObject object_;
};

Biome readBiome(const JSONValue& json, const std::string& path) {
  const auto n = JSONValue::signed64(json, path);
  if (n < 0 || n > static_cast<std::int64_t>(Biome::mars)) throw MapDecodeError(path, "is not a biome");
  return static_cast<Biome>(n);
}

}  // namespace

JSONValue wattsByWindowJSON(const std::map<std::int64_t, double>& map) {
  JSONObject object;
  for (const auto& [window, watts] : map) object.set(std::to_string(window), JSONValue::number(watts));
  return JSONValue::object(std::move(object));
}

std::map<std::int64_t, double> readWattsByWindow(const JSONValue& json, const std::string& path) {
  const auto* object = json.asObject();
  if (!object) throw MapDecodeError(path, "must be an object");
  std::map<std::int64_t, double> out;
  for (const auto& member : object->members()) {
    std::int64_t window = 0;
    const auto& key = member.key;
    auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), window);
    if (key.empty() || error != std::errc() || end != key.data() + key.size())
      throw MapDecodeError(path + "." + key, "is not a whole number of seconds");
    out[window] = JSONValue::number(member.value, path + "." + key);
  }
  return out;
}

JSONValue ResultRow::json() const {
  return Writer()
      .text("id", id)
      .text("name", name)
      .text("emoji", emoji)
      .whole("colorHex", colorHex)
      .flag("isUser", isUser)
      .maybe("time", time, JSONValue::num)
      .whole("position", position)
      .done();
}

ResultRow ResultRow::read(const JSONValue& json, const std::string& path) {
  const Fields f(json, path);
  const auto colour = f.whole("colorHex");
  if (colour < 0 || colour > 0xFFFFFFFF) throw MapDecodeError(f.at("colorHex"), "must be a 32-bit colour");
  return {f.text("id"),     f.text("name"),   f.text("emoji"),    static_cast<std::uint32_t>(colour),
          f.flag("isUser"), f.realOr("time"), f.whole("position")};
}

JSONValue RideRecord::json() const {
  auto texts = [](const std::string& s) { return JSONValue::string(s); };
  auto flags = [](bool b) { return JSONValue::boolean(b); };
  auto wholes = [](std::int64_t n) { return JSONValue::signedInteger(n); };
  return Writer()
      .text("id", id.uuidString())
      .real("date", storedDate(date))
      .text("courseName", courseName)
      .text("courseSubtitle", courseSubtitle)
      .set("courseType", enumJSON(courseType))
      .real("movingTime", movingTime)
      .real("distance", distance)
      .real("ascent", ascent)
      .real("avgPower", avgPower)
      .real("normalizedPower", normalizedPower)
      .real("maxPower", maxPower)
      .real("avgCadence", avgCadence)
      .maybe("avgHR", avgHR, JSONValue::num)
      .maybe("maxHR", maxHR, JSONValue::num)
      .real("kilojoules", kilojoules)
      .real("tss", tss)
      .real("intensityFactor", intensityFactor)
      .real("ftp", ftp)
      .maybe("placing", placing, wholes)
      .whole("fieldSize", fieldSize)
      .maybe("raceTime", raceTime, JSONValue::num)
      .set("results", listJSON(results, [](const ResultRow& r) { return r.json(); }))
      .flag("completed", completed)
      .maybe("stravaActivityID", stravaActivityID, wholes)
      .maybe("rewards", rewards, [](const RideRewards& r) { return r.json(); })
      .maybe(
          "segments", segments,
          [](const auto& list) { return listJSON(list, [](const SegmentResult& s) { return s.toJSON(); }); })
      .maybe("intervals", intervals,
             [](const auto& list) { return listJSON(list, [](const IntervalScore& s) { return s.json(); }); })
      .maybe("powerBests", powerBests, wattsByWindowJSON)
      .maybe("scenery", scenery, texts)
      .maybe("timeOfDay", timeOfDay, enumJSON<TimeOfDay>)
      .maybe("weather", weather, enumJSON<Weather>)
      .maybe("biomes", biomes,
             [](const auto& list) {
               return listJSON(
                   list, [](Biome b) { return JSONValue::signedInteger(static_cast<std::int64_t>(b)); });
             })
      .maybe("forksTakenAlt", forksTakenAlt, wholes)
      .maybe("powerUpsUsed", powerUpsUsed, wholes)
      .maybe("courseKey", courseKey, texts)
      .maybe("isGrandTour", isGrandTour, flags)
      .maybe("recovered", recovered, flags)
      .maybe("workoutID", workoutID, texts)
      .maybe("ftpEstimate", ftpEstimate, JSONValue::num)
      .maybe("intervalsActivityID", intervalsActivityID, texts)
      .maybe("demo", demo, flags)
      .maybe("trainingPeaksWorkoutID", trainingPeaksWorkoutID, texts)
      .done();
}

RideRecord RideRecord::read(const JSONValue& json) {
  const Fields f(json, "");
  RideRecord r;
  auto id = UUID::parse(f.text("id"));
  if (!id) throw MapDecodeError("id", "is not a UUID");
  r.id = *id;
  r.date = dateFromStored(f.real("date"));
  r.courseName = f.text("courseName");
  r.courseSubtitle = f.text("courseSubtitle");
  r.courseType = readEnum<CourseType>(f.required("courseType"), "courseType");
  r.movingTime = f.real("movingTime");
  r.distance = f.real("distance");
  r.ascent = f.real("ascent");
  r.avgPower = f.real("avgPower");
  r.normalizedPower = f.real("normalizedPower");
  r.maxPower = f.real("maxPower");
  r.avgCadence = f.real("avgCadence");
  r.avgHR = f.realOr("avgHR");
  r.maxHR = f.realOr("maxHR");
  r.kilojoules = f.real("kilojoules");
  r.tss = f.real("tss");
  r.intensityFactor = f.real("intensityFactor");
  r.ftp = f.real("ftp");
  r.placing = f.wholeOr("placing");
  r.fieldSize = f.whole("fieldSize");
  r.raceTime = f.realOr("raceTime");
  r.results = listOf<ResultRow>(f.required("results"), "results", ResultRow::read);
  r.completed = f.flag("completed");
  r.stravaActivityID = f.wholeOr("stravaActivityID");
  r.rewards = f.maybe<RideRewards>("rewards", RideRewards::read);
  r.segments = f.maybe<std::vector<SegmentResult>>("segments", [](const JSONValue& v, const std::string& p) {
    return listOf<SegmentResult>(v, p, SegmentResult::fromJSON);
  });
  r.intervals =
      f.maybe<std::vector<IntervalScore>>("intervals", [](const JSONValue& v, const std::string& p) {
        return listOf<IntervalScore>(v, p, IntervalScore::read);
      });
  r.powerBests = f.maybe<std::map<std::int64_t, double>>("powerBests", readWattsByWindow);
  r.scenery = f.textOr("scenery");
  r.timeOfDay = f.maybe<TimeOfDay>("timeOfDay", readEnum<TimeOfDay>);
  r.weather = f.maybe<Weather>("weather", readEnum<Weather>);
  r.biomes = f.maybe<std::vector<Biome>>(
      "biomes", [](const JSONValue& v, const std::string& p) { return listOf<Biome>(v, p, readBiome); });
  r.forksTakenAlt = f.wholeOr("forksTakenAlt");
  r.powerUpsUsed = f.wholeOr("powerUpsUsed");
  r.courseKey = f.textOr("courseKey");
  r.isGrandTour = f.flagOr("isGrandTour");
  r.recovered = f.flagOr("recovered");
  r.workoutID = f.textOr("workoutID");
  r.ftpEstimate = f.realOr("ftpEstimate");
  r.intervalsActivityID = f.textOr("intervalsActivityID");
  r.demo = f.flagOr("demo");
  r.trainingPeaksWorkoutID = f.textOr("trainingPeaksWorkoutID");
  return r;
}

}  // namespace tavik
