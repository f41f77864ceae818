#include "TavikCore/Workouts/Workout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikCore/Ride/Physics.h"
#include "TavikCore/Ride/WholeNumber.h"

namespace tavik {

namespace {

std::optional<bool> optBool(JSONFields& fields, std::string_view key) {
  const JSONValue* v = fields.find(key);
  if (!v) return std::nullopt;
  return JSONValue::boolean(*v, fields.at(key));
}

void setInteger(JSONObject& object, const char* key, const std::optional<std::int64_t>& value) {
  if (value) object.set(key, JSONValue::number(static_cast<double>(*value)));
}

}  // namespace

double WorkoutStep::pct(double t) const {
  if (seconds <= 0) return from;
  return from + (to - from) * clamped(t / seconds, 0.0, 1.0);
}

JSONValue WorkoutStep::toJSON() const {
  JSONObject object;
  object.set("role", enumJSON(role));
  object.set("seconds", JSONValue::number(seconds));
  object.set("from", JSONValue::number(from));
  object.set("to", JSONValue::number(to));
  object.set("cue", enumJSON(cue));
  setInteger(object, "cadence", cadence);
  object.set("label", JSONValue::string(label));
  if (free) object.set("free", JSONValue::boolean(*free));
  setInteger(object, "heartZone", heartZone);
  setInteger(object, "rep", rep);
  setInteger(object, "repCount", repCount);
  setInteger(object, "set", set);
  setInteger(object, "setCount", setCount);
  setInteger(object, "work", work);
  if (calls) {
    JSONArray lines;
    for (const auto& line : *calls) lines.push_back(line.toJSON());
    object.set("calls", JSONValue::array(std::move(lines)));
  }
  return JSONValue::object(std::move(object));
}

WorkoutStep WorkoutStep::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  WorkoutStep step;
  step.role = readEnum<Role>(f.need("role"), f.at("role"));
  step.seconds = f.number("seconds");
  step.from = f.number("from");
  step.to = f.number("to");
  step.cue = readEnum<Cue>(f.need("cue"), f.at("cue"));
  step.cadence = f.optInteger("cadence");
  step.label = f.string("label");
  step.free = optBool(f, "free");
  step.heartZone = f.optInteger("heartZone");
  step.rep = f.optInteger("rep");
  step.repCount = f.optInteger("repCount");
  step.set = f.optInteger("set");
  step.setCount = f.optInteger("setCount");
  step.work = f.optInteger("work");
  if (const JSONValue* calls = f.find("calls")) {
    step.calls = JSONValue::list(*calls, f.at("calls"), [](const JSONValue& v, const std::string& p) {
      return ScriptLine::fromJSON(v, p);
    });
  }
  return step;
}

Workout::Workout(std::string id, std::string name, Focus focus, std::string summary,
                 std::vector<WorkoutStep> steps, Origin origin, std::optional<std::string> note,
                 std::optional<CoachCall> finish)
    : id(std::move(id)),
      name(std::move(name)),
      focus(focus),
      summary(std::move(summary)),
      origin(origin),
      note(std::move(note)),
      finish(std::move(finish)),
      steps_(std::move(steps)) {
  starts_.reserve(steps_.size());
  for (const auto& step : steps_) {
    starts_.push_back(duration_);
    duration_ += step.seconds;
  }
}

// Saturates rather than overflow for lengths no reader should let through.
std::int64_t Workout::minutes() const { return wholeNumber(duration_ / 60); }

double Workout::tss() const {
  if (duration_ <= 0) return 0;
  double sum = 0;
  for (const auto& step : steps_) {
    int slices = step.from == step.to ? 1 : 6;
    for (int j = 0; j < slices; ++j) {
      double x = step.from + (j + 0.5) * (step.to - step.from) / slices;
      sum += x * x * x * x * (step.seconds / slices);
    }
  }
  double share = std::pow(sum / duration_, 0.25);
  return duration_ / 3600 * share * share * 100;
}

double Workout::intensity() const {
  if (duration_ <= 0) return 0;
  return std::sqrt(tss() / (duration_ / 3600) / 100);
}

std::int64_t Workout::workCount() const {
  return std::count_if(steps_.begin(), steps_.end(),
                       [](const auto& s) { return s.role == WorkoutStep::Role::work; });
}

std::size_t Workout::stepIndex(double t) const {
  if (steps_.size() < 2) return 0;
  // The last start at or before t; zero-length steps share a start and the later wins.
  auto after = std::upper_bound(starts_.begin(), starts_.end(), t);
  if (after == starts_.begin()) return 0;
  return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

double Workout::pct(double t) const {
  if (steps_.empty()) return 0.6;
  std::size_t i = stepIndex(t);
  return steps_[i].pct(t - starts_[i]);
}

std::optional<std::size_t> Workout::nextWork(double t) const {
  for (std::size_t i = stepIndex(t) + 1; i < steps_.size(); ++i) {
    if (steps_[i].role == WorkoutStep::Role::work) return i;
  }
  return std::nullopt;
}

Workout::LengthBand Workout::lengthBandOf(std::int64_t minutes) {
  if (minutes < 36) return LengthBand::short_;
  if (minutes <= 52) return LengthBand::medium;
  if (minutes <= 67) return LengthBand::hour;
  if (minutes <= 99) return LengthBand::long_;
  return LengthBand::epic;
}

Workout::Stress Workout::stressOf(double tss) {
  if (tss < 35) return Stress::light;
  if (tss < 60) return Stress::moderate;
  if (tss < 90) return Stress::hard;
  return Stress::veryHard;
}

std::vector<WorkoutStep> Workout::numbered(std::vector<WorkoutStep> steps) {
  auto isWork = [](const WorkoutStep& s) { return s.role == WorkoutStep::Role::work; };
  std::int64_t next = 0;
  for (const auto& s : steps) next = std::max(next, s.set.value_or(0));
  // Each distinct old set number's place in order of first appearance, from 1.
  std::unordered_map<std::int64_t, std::int64_t> place;
  for (auto& s : steps) {
    if (!isWork(s)) continue;
    if (!s.set) s.set = ++next;
    place.emplace(*s.set, static_cast<std::int64_t>(place.size()) + 1);
  }
  std::unordered_map<std::int64_t, std::int64_t> perSet;
  std::int64_t overall = 0;
  for (auto& s : steps) {
    if (!isWork(s)) continue;
    s.set = place[*s.set];
    s.setCount = static_cast<std::int64_t>(place.size());
    s.rep = ++perSet[*s.set];
    s.work = ++overall;
  }
  for (auto& s : steps) {
    if (isWork(s)) s.repCount = perSet[*s.set];
  }
  return steps;
}

JSONValue Workout::toJSON() const {
  JSONObject object;
  object.set("id", JSONValue::string(id));
  object.set("name", JSONValue::string(name));
  object.set("focus", enumJSON(focus));
  object.set("summary", JSONValue::string(summary));
  JSONArray list;
  for (const auto& step : steps_) list.push_back(step.toJSON());
  object.set("steps", JSONValue::array(std::move(list)));
  object.set("origin", enumJSON(origin));
  if (note) object.set("note", JSONValue::string(*note));
  if (finish) object.set("finish", finish->toJSON());
  return JSONValue::object(std::move(object));
}

Workout Workout::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  std::string id = f.string("id");
  std::string name = f.string("name");
  auto steps =
      f.list("steps", [](const JSONValue& v, const std::string& p) { return WorkoutStep::fromJSON(v, p); });
  // Older and foreign records lack these; they read with defaults.
  Focus focus = enumFrom<Focus>(f.find("focus")).value_or(Focus::mixed);
  const JSONValue* summary = f.find("summary");
  Origin origin = enumFrom<Origin>(f.find("origin")).value_or(Origin::imported);
  const JSONValue* note = f.find("note");
  std::optional<CoachCall> finish;
  if (const JSONValue* call = f.find("finish")) {
    try {
      finish = CoachCall::fromJSON(*call, f.at("finish"));
    } catch (const MapDecodeError&) {
      finish.reset();  // an unreadable finish call is left out
    }
  }
  return Workout(std::move(id), std::move(name), focus,
                 summary && summary->asString() ? *summary->asString() : std::string(), std::move(steps),
                 origin, note && note->asString() ? std::optional(*note->asString()) : std::nullopt,
                 std::move(finish));
}

}  // namespace tavik
