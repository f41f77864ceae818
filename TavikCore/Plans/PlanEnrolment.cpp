#include "TavikCore/Plans/PlanEnrolment.h"

#include <algorithm>

#include "TavikCore/Plans/FTPHistory.h"
#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {

namespace {

std::vector<std::int64_t> cleaned(std::vector<std::int64_t> days) {
  days.erase(std::remove_if(days.begin(), days.end(), [](std::int64_t d) { return d < 1 || d > 7; }),
             days.end());
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  return days;
}

bool has(const std::vector<std::int64_t>& days, std::int64_t day) {
  return std::find(days.begin(), days.end(), day) != days.end();
}

const JSONObject& objectAt(const JSONValue& json, const std::string& path) {
  const JSONObject* object = json.asObject();
  if (!object) throw MapDecodeError(path, "expected an object { … }, found " + std::string(json.kindName()));
  return *object;
}

PlanChange::Action readAction(const JSONValue& json, const std::string& path) {
  const JSONObject& object = objectAt(json, path);
  const JSONValue* skip = object.find("skip");
  const JSONValue* move = object.find("move");
  if ((skip != nullptr) == (move != nullptr))
    throw MapDecodeError(path, "Invalid number of keys found, expected one.");
  if (skip) {
    objectAt(*skip, path + ".skip");
    return PlanChange::Skip{};
  }
  JSONFields to(*move, path + ".move");
  return PlanChange::Move{dateFromStored(to.number("to"))};
}

}  // namespace

JSONValue PlanChange::json() const {
  JSONValue act =
      std::holds_alternative<Skip>(action)
          ? JSONValue::object({{"skip", JSONValue::object(JSONObject())}})
          : JSONValue::object(
                {{"move",
                  JSONValue::object({{"to", JSONValue::number(storedDate(std::get<Move>(action).to))}})}});
  return JSONValue::object({{"day", JSONValue::number(storedDate(day))}, {"action", std::move(act)}});
}

PlanChange PlanChange::read(const JSONValue& json, const std::string& path) {
  JSONFields fields(json, path);
  PlanChange change;
  change.day = dateFromStored(fields.number("day"));
  change.action = readAction(fields.need("action"), fields.at("action"));
  return change;
}

PlanEnrolment::PlanEnrolment(std::string planID, Date start, std::vector<std::int64_t> days, double hours,
                             std::optional<std::int64_t> longDay, std::int64_t rideHour, double ftpAtStart,
                             std::vector<PlanChange> changes)
    : planID(std::move(planID)),
      start(start),
      days(cleaned(std::move(days))),
      hours(hours),
      longDay(longDay),
      rideHour(rideHour),
      ftpAtStart(ftpAtStart),
      changes(std::move(changes)) {}

std::vector<std::int64_t> PlanEnrolment::ridingDays() const {
  return cleaned(days);
}

std::int64_t PlanEnrolment::longRideDay() const {
  if (longDay && has(days, *longDay)) return *longDay;
  if (has(days, 7)) return 7;
  if (has(days, 6)) return 6;
  if (!days.empty()) return days.back();
  return 7;
}

JSONValue PlanEnrolment::json() const {
  JSONArray dayList, changeList;
  for (std::int64_t d : days) dayList.push_back(JSONValue::number(static_cast<double>(d)));
  for (const auto& c : changes) changeList.push_back(c.json());
  JSONObject out;
  out.set("planID", JSONValue::string(planID));
  out.set("start", JSONValue::number(storedDate(start)));
  out.set("days", JSONValue::array(std::move(dayList)));
  out.set("hours", JSONValue::number(hours));
  if (longDay) out.set("longDay", JSONValue::number(static_cast<double>(*longDay)));
  out.set("rideHour", JSONValue::number(static_cast<double>(rideHour)));
  out.set("ftpAtStart", JSONValue::number(ftpAtStart));
  out.set("changes", JSONValue::array(std::move(changeList)));
  return JSONValue::object(std::move(out));
}

PlanEnrolment PlanEnrolment::read(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  PlanEnrolment e;
  e.planID = f.string("planID");
  e.start = dateFromStored(f.number("start"));
  const std::string daysAt = f.at("days");
  for (const auto& d : JSONValue::array(f.need("days"), daysAt))
    e.days.push_back(JSONValue::integer(d, daysAt));
  e.hours = f.number("hours");
  e.longDay = f.optInteger("longDay");
  e.rideHour = f.integer("rideHour");
  e.ftpAtStart = f.number("ftpAtStart");
  e.changes =
      f.list("changes", [](const JSONValue& v, const std::string& p) { return PlanChange::read(v, p); });
  return e;
}

}  // namespace tavik
