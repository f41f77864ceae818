#include "TavikCore/Race/SpecialEvent.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Race/EventCalendar.h"
#include "TavikCore/Race/EventSpec.h"
#include "TavikCore/Race/UtcClock.h"
#include "TavikCore/Race/Worlds.h"
#include "TavikCore/Settings/EnumTraits.h"
#include "TavikCore/Workouts/TextTrim.h"
#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikFoundation/Text/Unicode.h"
#include "TavikFoundation/Web/WebAddress.h"

namespace tavik {

namespace {

using Made = std::variant<SpecialEvent, SpecialEvent::Problem>;

std::size_t characters(std::string_view text) {
  return unicode::graphemeCount(text);
}

bool isIDText(std::string_view id) {
  bool lastWasHyphen = true;  // a leading hyphen is refused like a doubled one
  for (char c : id) {
    const bool hyphen = c == '-';
    if (hyphen ? lastWasHyphen : !((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    lastWasHyphen = hyphen;
  }
  return !id.empty() && !lastWasHyphen;
}

std::string joined(const std::vector<std::string>& parts, std::string_view between) {
  std::string out;
  for (const auto& part : parts) {
    if (!out.empty()) out += between;
    out += part;
  }
  return out;
}

std::string inQuotes(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::optional<std::string> optText(const JSONObject& object, std::string_view key) {
  const JSONValue* v = object.find(key);
  if (!v || v->isNull()) return std::nullopt;
  return JSONValue::string(*v, std::string(key));
}

// Two decimal digits, or -1.
int twoDigits(std::string_view text, std::size_t at) {
  if (at + 2 > text.size()) return -1;
  const char a = text[at], b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

// "YYYY-MM-DDTHH:MM:SS" followed by "Z" or "+HH:MM" / "-HH:MM".
std::optional<double> internetDateTime(std::string_view t) {
  if (t.size() != 20 && t.size() != 25) return std::nullopt;
  const int y1 = twoDigits(t, 0), y2 = twoDigits(t, 2), mo = twoDigits(t, 5), d = twoDigits(t, 8);
  const int h = twoDigits(t, 11), mi = twoDigits(t, 14), s = twoDigits(t, 17);
  if (t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':') return std::nullopt;
  if (y1 < 0 || y2 < 0 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
      s > 59)
    return std::nullopt;
  const std::int64_t year = y1 * 100 + y2;
  const std::int64_t next = mo == 12 ? UtcClock::days(year + 1, 1, 1) : UtcClock::days(year, mo + 1, 1);
  if (d > next - UtcClock::days(year, mo, 1)) return std::nullopt;
  std::int64_t offset = 0;
  if (t.size() == 20) {
    if (t[19] != 'Z') return std::nullopt;
  } else {
    const int oh = twoDigits(t, 20), om = twoDigits(t, 23);
    if ((t[19] != '+' && t[19] != '-') || t[22] != ':' || oh < 0 || oh > 23 || om < 0 || om > 59)
      return std::nullopt;
    offset = (t[19] == '+' ? 1 : -1) * (oh * 3600 + om * 60);
  }
  const std::int64_t seconds = UtcClock::days(year, mo, d) * 86400 + h * 3600 + mi * 60 + s - offset;
  return static_cast<double>(seconds);
}

Made problem(std::string message) {
  return SpecialEvent::Problem{std::move(message)};
}

std::string modeNames() {
  std::vector<std::string> names;
  for (const auto& [name, mode] : SpecialEvent::modes()) names.push_back(name);
  std::sort(names.begin(), names.end());
  return joined(names, ", ");
}

std::string workoutNames() {
  std::vector<std::string> names;
  for (const auto& c : EnumTraits<IntervalStyle>::cases) names.emplace_back(c.text);
  return joined(names, ", ");
}

// The first check on the length of the ride that fails, or none.
std::optional<std::string> decideLength(const SpecialEvent::Raw& raw, SpecialEvent& out) {
  if (RideModes::isRace(out.mode)) {
    if (raw.laps) {
      if (*raw.laps < 1 || *raw.laps > 200) return "laps must be 1 to 200";
      out.laps = *raw.laps;
      return std::nullopt;
    }
    if (!raw.km) return "a race needs laps (or km)";
    if (!std::isfinite(*raw.km) || *raw.km < 1 || *raw.km > 300) return "km must be 1 to 300";
    out.km = raw.km;
    return std::nullopt;
  }
  if (!raw.minutes || *raw.minutes < 15 || *raw.minutes > 240)
    return "a " + textTrim::lowerCased(RideModes::title(out.mode)) + " needs minutes, 15 to 240";
  out.minutes = *raw.minutes;
  return std::nullopt;
}

std::optional<std::string> startProblem(const SpecialEvent::Raw& raw, double start) {
  if (UtcClock::floorMod(UtcClock::secondsOf(start), 1800) != 0)
    return "starts at " + raw.start.value_or("") +
           ", which isn't on the hour or half past (the calendar's slots)";
  if (EventCalendar::isSeriesSlot(start)) return "19:00 UTC is the weekly series' slot";
  if (Worlds::isSlot(start))
    return "the last Saturday of the month at 18:00 UTC is the World Championships' slot";
  return std::nullopt;
}

}  // namespace

const std::vector<std::pair<std::string, RideMode>>& SpecialEvent::modes() {
  static const std::vector<std::pair<std::string, RideMode>> table = [] {
    // The case names, in case order; a ghost race is never a special.
    constexpr std::array<std::string_view, 10> names{"freeRide", "groupRide",   "groupWorkout", "scratch",
                                                     "points",   "elimination", "timeTrial",    "hillClimb",
                                                     "crit",     "chase"};
    std::vector<std::pair<std::string, RideMode>> out;
    for (std::size_t i = 0; i < names.size(); ++i)
      out.emplace_back(std::string(names[i]), RideModes::allCases[i]);
    return out;
  }();
  return table;
}

SpecialEvent::Raw SpecialEvent::Raw::read(const JSONValue& json) {
  const JSONObject* object = json.asObject();
  if (!object) throw MapDecodeError("", "expected an object");
  Raw raw;
  raw.id = optText(*object, "id");
  raw.title = optText(*object, "title");
  raw.about = optText(*object, "about");
  raw.start = optText(*object, "start");
  raw.ride = optText(*object, "ride");
  raw.map = optText(*object, "map");
  const auto number = [&](std::string_view key) -> const JSONValue* {
    const JSONValue* v = object->find(key);
    return v && !v->isNull() ? v : nullptr;
  };
  if (auto v = number("laps")) raw.laps = JSONValue::integer(*v, "laps");
  if (auto v = number("km")) raw.km = JSONValue::number(*v, "km");
  if (auto v = number("minutes")) raw.minutes = JSONValue::integer(*v, "minutes");
  raw.workout = optText(*object, "workout");
  raw.link = optText(*object, "link");
  return raw;
}

std::optional<double> SpecialEvent::parseDate(std::string_view text) {
  const std::string_view trimmed = textTrim::spaces(text);
  if (auto date = internetDateTime(trimmed)) return date;
  if (characters(trimmed) < 16) return std::nullopt;
  const std::size_t cut = textTrim::prefix(trimmed, 16).size();
  std::string longer(trimmed.substr(0, cut));
  longer += ":00";
  longer += trimmed.substr(cut);
  return internetDateTime(longer);
}

std::variant<SpecialEvent, SpecialEvent::Problem> SpecialEvent::make(const Raw& raw) {
  SpecialEvent out;
  out.id = std::string(textTrim::spaces(raw.id.value_or("")));
  if (out.id.size() > 48 || !isIDText(out.id))
    return problem("needs an id of lowercase letters, digits and single hyphens, like \"london-gp-2026-11\"");
  out.title = std::string(textTrim::white(raw.title.value_or("")));
  if (out.title.empty() || characters(out.title) > titleLimit)
    return problem("needs a title of up to " + std::to_string(titleLimit) + " characters");
  out.about = std::string(textTrim::white(raw.about.value_or("")));
  if (characters(out.about) > aboutLimit)
    return problem("about is longer than " + std::to_string(aboutLimit) + " characters");
  const auto start = raw.start ? parseDate(*raw.start) : std::nullopt;
  if (!start) return problem("start isn't a date and time like \"2026-11-21T14:00:00Z\"");
  if (auto why = startProblem(raw, *start)) return problem(*why);
  out.start = *start;

  const auto& table = modes();
  const auto mode =
      std::find_if(table.begin(), table.end(), [&](const auto& m) { return m.first == raw.ride; });
  if (!raw.ride || mode == table.end())
    return problem("ride is " + (raw.ride ? inQuotes(*raw.ride) : std::string("missing")) + ", not one of " +
                   modeNames());
  out.mode = mode->second;
  out.mapID = std::string(textTrim::spaces(raw.map.value_or("")));
  if (out.mapID.empty() || characters(out.mapID) > 80) return problem("needs a map");
  if (auto why = decideLength(raw, out)) return problem(*why);
  if (out.mode == RideMode::groupWorkout) {
    out.workout = raw.workout ? fromRawValue<IntervalStyle>(*raw.workout) : std::nullopt;
    if (!out.workout) return problem("a group workout needs a workout: " + workoutNames());
  }
  const std::string link(textTrim::spaces(raw.link.value_or("")));
  if (!link.empty()) {
    const auto address = WebAddress::parse(link);
    if (!address || !address->isSecure())
      return problem("link " + inQuotes(textTrim::prefix(link, 80)) + " isn't an https link");
    out.link = link;
  }
  return out;
}

SpecialEvent::Reading SpecialEvent::read(const std::vector<std::optional<Raw>>& entries) {
  Reading reading;
  const std::size_t n = std::min(entries.size(), maxCount);
  for (std::size_t i = 0; i < n; ++i) {
    const std::string label = "specials[" + std::to_string(i) + "]";
    if (!entries[i]) {
      reading.problems.push_back(label + ": unreadable; left out");
      continue;
    }
    auto made = make(*entries[i]);
    if (auto* refused = std::get_if<Problem>(&made)) {
      const auto& id = entries[i]->id;
      reading.problems.push_back(label + (id ? " (" + textTrim::prefix(*id, 48) + ")" : std::string()) +
                                 ": " + refused->message + "; left out");
      continue;
    }
    auto& special = std::get<SpecialEvent>(made);
    auto& kept = reading.specials;
    if (std::any_of(kept.begin(), kept.end(), [&](const SpecialEvent& k) { return k.id == special.id; })) {
      reading.problems.push_back(label + ": the id " + inQuotes(special.id) + " is already used; left out");
    } else if (auto same = std::find_if(kept.begin(), kept.end(),
                                        [&](const SpecialEvent& k) { return k.start == special.start; });
               same != kept.end()) {
      reading.problems.push_back(label + ": " + inQuotes(same->id) + " already has that slot; left out");
    } else {
      kept.push_back(std::move(special));
    }
  }
  if (entries.size() > maxCount)
    reading.problems.push_back("specials: only the first " + std::to_string(maxCount) + " are read");
  return reading;
}

std::optional<SpecialEvent> SpecialEvent::resolved() const {
  if (!MapLibrary::find(mapID)) return std::nullopt;
  SpecialEvent out = *this;
  if (laps == 0 && km) out.laps = EventCalendar::race(mode, mapID, *km, start).laps;
  return out;
}

EventSpec SpecialEvent::event() const {
  EventSpec event;
  event.mode = mode;
  event.mapID = mapID;
  event.laps = laps;
  event.start = start;
  event.minutes = laps <= 0 ? minutes : 0;
  event.workout = workout;
  event.special = Tag{id, title, about, link};
  return event;
}

JSONValue SpecialEvent::json() const {
  JSONObjectBuilder out;
  out.set("id", JSONValue::string(id));
  out.set("title", JSONValue::string(title));
  out.set("about", JSONValue::string(about));
  out.set("start", JSONValue::number(start));
  out.set("mode", RideModes::json(mode));
  out.set("mapID", JSONValue::string(mapID));
  out.set("laps", JSONValue::number(static_cast<double>(laps)));
  if (km) out.set("km", JSONValue::number(*km));
  out.set("minutes", JSONValue::number(static_cast<double>(minutes)));
  if (workout) out.set("workout", enumJSON(*workout));
  out.set("link", link);
  return out.value();
}

SpecialEvent SpecialEvent::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields fields(json, path);
  SpecialEvent out;
  out.id = fields.string("id");
  out.title = fields.string("title");
  out.about = fields.string("about");
  out.start = fields.number("start");
  out.mode = RideModes::read(fields.need("mode"), fields.at("mode"));
  out.mapID = fields.string("mapID");
  out.laps = fields.integer("laps");
  if (const JSONValue* km = fields.find("km")) out.km = JSONValue::number(*km, fields.at("km"));
  out.minutes = fields.integer("minutes");
  if (const JSONValue* w = fields.find("workout"))
    out.workout = readEnum<IntervalStyle>(*w, fields.at("workout"));
  out.link = fields.optString("link");
  return out;
}

JSONValue SpecialEvent::Tag::json() const {
  JSONObjectBuilder out;
  out.set("id", JSONValue::string(id));
  out.set("title", JSONValue::string(title));
  out.set("about", JSONValue::string(about));
  out.set("link", link);
  return out.value();
}

SpecialEvent::Tag SpecialEvent::Tag::read(const JSONValue& json, const std::string& path) {
  JSONFields fields(json, path);
  return {fields.string("id"), fields.string("title"), fields.string("about"), fields.optString("link")};
}

}  // namespace tavik
