#include "TavikCore/Workouts/WorkoutDraft.h"

#include <algorithm>
#include <cmath>

#include "TavikCore/Ride/WholeNumber.h"
#include "TavikCore/Settings/Format.h"
#include "TavikCore/Settings/Localizer.h"
#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

namespace {

using Block = WorkoutDraft::Block;
using Kind = Block::Kind;
using Target = Block::Target;
using Role = WorkoutStep::Role;

// Counts from a synced draft are not checked when set: they are taken as at
// least 1 and multiplied in double, so nothing overflows.
double atLeastOne(std::int64_t count) {
  return std::max(1.0, static_cast<double>(count));
}
double lessOne(std::int64_t count) {
  return std::max(0.0, static_cast<double>(count) - 1);
}

std::string percent(double share) {
  return std::to_string(wholeNumber(share * 100)) + "%";
}

WorkoutStep easy(double seconds, double level) {
  WorkoutStep s;
  s.role = Role::rest;
  s.seconds = seconds;
  s.from = s.to = level;
  s.cue = WorkoutStep::Cue::steady;
  s.label = "Easy";
  return s;
}

// Steps of one block, stopping once the workout holds `room` steps.
class StepMaker {
 public:
  StepMaker(std::vector<WorkoutStep>& steps, std::int64_t& set) : steps_(steps), set_(set) {}

  bool full() const { return steps_.size() >= WorkoutDraft::mostSteps; }

  void add(WorkoutStep step) {
    if (!full()) steps_.push_back(std::move(step));
  }

  // `sets` runs of efforts made by `effort`, with easy riding between them.
  template <class Effort>
  void sets(const Block& b, std::int64_t sets, Effort effort) {
    for (std::int64_t k = 0; k < std::max<std::int64_t>(sets, 1) && !full(); ++k) {
      ++set_;
      for (std::int64_t r = 0; r < std::max<std::int64_t>(b.reps, 1) && !full(); ++r) {
        WorkoutStep s = effort();
        s.set = set_;
        add(std::move(s));
        if (r + 1 < b.reps && b.offSeconds > 0) add(easy(b.offSeconds, b.offPct));
      }
      if (k + 1 < sets && b.setRestSeconds > 0) add(easy(b.setRestSeconds, b.offPct));
    }
  }

 private:
  std::vector<WorkoutStep>& steps_;
  std::int64_t& set_;
};

WorkoutStep step(Role role, double seconds, double from, double to, std::string label) {
  WorkoutStep s;
  s.role = role;
  s.seconds = seconds;
  s.from = from;
  s.to = to;
  s.cue = WorkoutStep::Cue::steady;
  s.label = std::move(label);
  return s;
}

template <class T>
T read(JSONFields& f, std::string_view key, T fallback) {
  const JSONValue* v = f.find(key);
  if (!v) return fallback;
  if constexpr (std::is_same_v<T, double>) {
    return JSONValue::number(*v, f.at(key));
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    return JSONValue::integer(*v, f.at(key));
  } else {
    return readEnum<T>(*v, f.at(key));
  }
}

}  // namespace

Block Block::make(Kind kind) {
  struct Start {
    double seconds, pct, fromPct;
    std::int64_t reps;
    double onSeconds, offSeconds;
  };
  static const Start starts[] = {{480, 0.72, 0.6, 4, 240, 180}, {600, 0.70, 0.6, 4, 240, 180},
                                 {300, 1.00, 0.6, 4, 240, 180}, {300, 1.70, 0.6, 6, 15, 105},
                                 {300, 1.00, 0.7, 4, 240, 180}, {600, 0.65, 0.6, 4, 240, 180},
                                 {300, 0.60, 0.6, 4, 240, 180}};
  const Start& s = starts[static_cast<int>(kind)];
  Block b;
  b.kind = kind;
  b.seconds = s.seconds;
  b.pct = s.pct;
  b.fromPct = s.fromPct;
  b.reps = s.reps;
  b.onSeconds = s.onSeconds;
  b.offSeconds = s.offSeconds;
  return b;
}

const std::vector<Target>& Block::targets(Kind kind) {
  static const std::vector<Target> ftpOnly{Target::ftp}, all{Target::ftp, Target::watts, Target::heart},
      noHeart{Target::ftp, Target::watts};
  switch (kind) {
    case Kind::steady:
    case Kind::intervals:
      return all;
    case Kind::sprints:
    case Kind::ramp:
      return noHeart;
    default:
      return ftpOnly;
  }
}

bool Block::takesCadence(Kind kind) {
  return kind == Kind::steady || kind == Kind::intervals || kind == Kind::ramp || kind == Kind::freeRide;
}

double Block::heartLevel(std::int64_t zone) {
  static const double levels[] = {0.45, 0.65, 0.82, 0.96, 1.10};
  return zone >= 1 && zone <= 5 ? levels[zone - 1] : 0.65;
}

double Block::duration() const {
  double set = atLeastOne(reps) * onSeconds + lessOne(reps) * offSeconds;
  if (kind == Kind::sprints) return set;
  if (kind == Kind::intervals) return atLeastOne(sets) * set + lessOne(sets) * setRestSeconds;
  return seconds;
}

double WorkoutDraft::duration() const {
  double total = 0;
  for (const auto& b : blocks) total += b.duration();
  return total;
}

double Block::level(double ftp) const {
  double l = target == Target::ftp     ? pct
             : target == Target::watts ? static_cast<double>(watts) / std::max(1.0, ftp)
                                       : heartLevel(heartZone);
  return std::clamp(l, 0.2, 3.0);
}

double Block::fromLevel(double ftp) const {
  double l = target == Target::ftp     ? fromPct
             : target == Target::watts ? static_cast<double>(fromWatts) / std::max(1.0, ftp)
                                       : heartLevel(heartZone);
  return std::clamp(l, 0.2, 3.0);
}

void Block::setTarget(Target to, double ftp) {
  const auto& offered = targets(kind);
  if (to == target || std::find(offered.begin(), offered.end(), to) == offered.end()) return;
  const double L = level(ftp), F = fromLevel(ftp);
  target = to;
  switch (to) {
    case Target::ftp:
      pct = std::round(L * 100) / 100;
      fromPct = std::round(F * 100) / 100;
      break;
    case Target::watts:
      watts = wholeNumber(5 * std::round(L * ftp / 5));
      fromWatts = wholeNumber(5 * std::round(F * ftp / 5));
      break;
    case Target::heart: {
      std::int64_t nearest = 1;
      for (std::int64_t z = 2; z <= 5; ++z) {
        if (std::fabs(heartLevel(z) - L) < std::fabs(heartLevel(nearest) - L)) nearest = z;
      }
      heartZone = nearest;
      break;
    }
  }
}

std::string Block::levelText(double) const {
  switch (target) {
    case Target::ftp:
      return percent(pct);
    case Target::watts:
      return std::to_string(watts) + " W";
    case Target::heart:
      return tr("heart zone %lld", "Workout builder: a block's target. %lld is a heart-rate zone, 1 to 5.",
                heartZone);
  }
  return {};
}

std::string Block::summary(double ftp) const {
  const std::string level = levelText(ftp);
  std::string text;
  switch (kind) {
    case Kind::warmup:
      text = tr("%@ up to %@",
                "Workout builder: a warm-up block. The first %@ is a time (8:00), the second a target (72%).",
                Format::clock(seconds), level);
      break;
    case Kind::steady:
      text = tr("%@ at %@",
                "Workout builder: a steady block. The first %@ is a time (10:00), the second a target (70%, "
                "180 W or heart zone 2).",
                Format::clock(seconds), level);
      break;
    case Kind::intervals:
      text = tr("%lld \u00d7 %@ at %@, %@ easy",
                "Workout builder: an intervals block. %lld is how many, then the effort's time, its target "
                "and the easy time between.",
                reps, Format::clock(onSeconds), level, Format::clock(offSeconds));
      if (sets >= 2)
        text =
            tr("%lld sets of %@",
               "Workout builder: intervals in sets. %lld is how many sets, %@ the line for one set (4 \u00d7 "
               "4:00 at 100%, 3:00 easy).",
               sets, text);
      break;
    case Kind::sprints:
      text =
          tr("%lld \u00d7 %lld s flat out, %@ easy",
             "Workout builder: a sprints block. %lld is how many, then each sprint's seconds, then the easy "
             "time between.",
             reps, wholeNumber(std::trunc(onSeconds)), Format::clock(offSeconds));
      break;
    case Kind::ramp: {
      std::string start = target == Target::watts ? std::to_string(fromWatts) + " W" : percent(fromPct);
      text = tr("%@ from %@ to %@",
                "Workout builder: a ramp block. The time, then the target at its start and at its end.",
                Format::clock(seconds), start, level);
      break;
    }
    case Kind::freeRide:
      text = tr("%@ ridden free", "Workout builder: a free-ride block, with no target held. %@ is a time.",
                Format::clock(seconds));
      break;
    case Kind::cooldown:
      text =
          tr("%@ down from %@", "Workout builder: a cool-down block. The time, then the target it starts at.",
             Format::clock(seconds), level);
      break;
  }
  if (cadence >= 1 && takesCadence(kind))
    text += " \u00b7 " + tr("%lld rpm", "Workout builder: a cadence. %lld is revolutions a minute.", cadence);
  return text;
}

Workout WorkoutDraft::build(const std::string& id, double ftp) const {
  const double F = std::max(1.0, ftp);
  std::vector<WorkoutStep> steps;
  std::int64_t set = 0;
  StepMaker maker(steps, set);
  for (const Block& b : blocks) {
    if (maker.full()) break;
    const double L = b.level(F);
    const auto C = b.cadence >= 1 && Block::takesCadence(b.kind) ? std::optional(b.cadence) : std::nullopt;
    const auto Z = b.target == Block::Target::heart ? std::optional(b.heartZone) : std::nullopt;
    switch (b.kind) {
      case Kind::warmup:
        maker.add(step(Role::warmup, b.seconds, std::min(L, 0.45), L, "Warm up"));
        break;
      case Kind::steady: {
        WorkoutStep s = step(Role::steady, b.seconds, L, L, Workout::zoneLabel(L));
        s.cadence = C;
        s.heartZone = Z;
        maker.add(std::move(s));
        break;
      }
      case Kind::ramp: {
        WorkoutStep s = step(Role::steady, b.seconds, b.fromLevel(F), L, "Ramp");
        s.cadence = C;
        maker.add(std::move(s));
        break;
      }
      case Kind::freeRide: {
        WorkoutStep s = step(Role::steady, b.seconds, L, L, "Free ride");
        s.cadence = C;
        s.free = true;
        maker.add(std::move(s));
        break;
      }
      case Kind::cooldown:
        maker.add(step(Role::cooldown, b.seconds, L, std::min(L, 0.4), "Cool down"));
        break;
      case Kind::intervals:
        maker.sets(b, b.sets, [&] {
          WorkoutStep s = step(Role::work, b.onSeconds, L, L, Workout::zoneLabel(L));
          s.cue = WorkoutStep::Cue::effort;
          s.cadence = C;
          s.heartZone = Z;
          return s;
        });
        break;
      case Kind::sprints:
        maker.sets(b, 1, [&] {
          WorkoutStep s = step(Role::work, b.onSeconds, L, L, "Sprint");
          s.cue = WorkoutStep::Cue::sprint;
          if (b.onSeconds <= 30) s.free = true;
          return s;
        });
        break;
    }
  }
  return Workout(id, name.empty() ? "My workout" : name, Workout::Focus::mixed, "",
                 Workout::numbered(std::move(steps)), Workout::Origin::built)
      .described();
}

JSONValue Block::toJSON() const {
  JSONObject o;
  o.set("id", JSONValue::string(id.uuidString()));
  o.set("kind", enumJSON(kind));
  o.set("seconds", JSONValue::number(seconds));
  o.set("pct", JSONValue::number(pct));
  o.set("fromPct", JSONValue::number(fromPct));
  o.set("reps", JSONValue::number(static_cast<double>(reps)));
  o.set("onSeconds", JSONValue::number(onSeconds));
  o.set("offSeconds", JSONValue::number(offSeconds));
  o.set("offPct", JSONValue::number(offPct));
  o.set("cadence", JSONValue::number(static_cast<double>(cadence)));
  o.set("target", enumJSON(target));
  o.set("watts", JSONValue::number(static_cast<double>(watts)));
  o.set("fromWatts", JSONValue::number(static_cast<double>(fromWatts)));
  o.set("heartZone", JSONValue::number(static_cast<double>(heartZone)));
  o.set("sets", JSONValue::number(static_cast<double>(sets)));
  o.set("setRestSeconds", JSONValue::number(setRestSeconds));
  return JSONValue::object(std::move(o));
}

Block Block::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  Block b;  // the field defaults, not the kind's starting values
  b.kind = readEnum<Kind>(f.need("kind"), f.at("kind"));
  if (const JSONValue* id = f.find("id")) {
    auto parsed = UUID::parse(JSONValue::string(*id, f.at("id")));
    if (!parsed) throw MapDecodeError(f.at("id"), "should be a UUID");
    b.id = *parsed;
  }
  b.seconds = read(f, "seconds", b.seconds);
  b.pct = read(f, "pct", b.pct);
  b.fromPct = read(f, "fromPct", b.fromPct);
  b.reps = read(f, "reps", b.reps);
  b.onSeconds = read(f, "onSeconds", b.onSeconds);
  b.offSeconds = read(f, "offSeconds", b.offSeconds);
  b.offPct = read(f, "offPct", b.offPct);
  b.cadence = read(f, "cadence", b.cadence);
  b.target = read(f, "target", b.target);
  b.watts = read(f, "watts", b.watts);
  b.fromWatts = read(f, "fromWatts", b.fromWatts);
  b.heartZone = read(f, "heartZone", b.heartZone);
  b.sets = read(f, "sets", b.sets);
  b.setRestSeconds = read(f, "setRestSeconds", b.setRestSeconds);
  return b;
}

JSONValue WorkoutDraft::toJSON() const {
  JSONArray list;
  for (const auto& b : blocks) list.push_back(b.toJSON());
  return JSONValue::object(
      {{"name", JSONValue::string(name)}, {"blocks", JSONValue::array(std::move(list))}});
}

WorkoutDraft WorkoutDraft::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  WorkoutDraft draft;
  draft.name = f.string("name");
  draft.blocks =
      f.list("blocks", [](const JSONValue& v, const std::string& p) { return Block::fromJSON(v, p); });
  return draft;
}

std::string title(WorkoutDraft::Block::Kind kind) {
  switch (kind) {
    case Kind::warmup:
      return tr("Warm-up", "Workout builder: a kind of block. Under 16 characters.");
    case Kind::steady:
      return tr("Steady block",
                "Workout builder: a kind of block, riding at one level. Under 16 characters.");
    case Kind::intervals:
      return tr("Intervals", "Workout builder: a kind of block, repeated efforts. Under 16 characters.");
    case Kind::sprints:
      return tr("Sprints", "Workout builder: a kind of block. Under 16 characters.");
    case Kind::ramp:
      return tr(
          "Ramp",
          "Workout builder: a kind of block whose target rises or falls steadily. Under 16 characters.");
    case Kind::freeRide:
      return tr("Free ride",
                "Workout builder: a kind of block ridden without a held target. Under 16 characters.");
    case Kind::cooldown:
      return tr("Cool-down", "Workout builder: a kind of block. Under 16 characters.");
  }
  return {};
}

std::string_view symbol(WorkoutDraft::Block::Kind kind) {
  static constexpr std::string_view symbols[] = {
      "sunrise.fill", "equal.circle.fill",         "square.stack.3d.up.fill",
      "bolt.fill",    "chart.line.uptrend.xyaxis", "wind",
      "sunset.fill"};
  return symbols[static_cast<int>(kind)];
}

std::string title(WorkoutDraft::Block::Target target) {
  switch (target) {
    case Target::ftp:
      return tr("% FTP", "Workout builder: set a block's target as a share of FTP. Under 10 characters.");
    case Target::watts:
      return tr("Watts", "Workout builder: set a block's target in watts. Under 10 characters.");
    case Target::heart:
      return tr("Heart zone",
                "Workout builder: set a block's target as a heart-rate zone. Under 12 characters.");
  }
  return {};
}

}  // namespace tavik
