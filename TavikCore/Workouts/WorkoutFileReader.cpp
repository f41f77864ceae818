// Reading the workout file: every fault is refused with one sentence that
// names its place, in the order the checks are listed here.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "TavikCore/Settings/Format.h"
#include "TavikCore/Workouts/TextTrim.h"
#include "TavikCore/Workouts/WorkoutFile.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik {

namespace {

using Role = WorkoutStep::Role;
using Problem = WorkoutFile::Problem;

std::string inQuotes(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string joined(const std::vector<std::string>& words, std::string_view by) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i) out += by;
    out += words[i];
  }
  return out;
}

const std::string timeMessage = " should be seconds (90) or minutes and seconds (\"1:30\").";

// A time text: m:ss or h:mm:ss, each piece a decimal whole number, not
// negative, every piece after the first below 60.
enum class TimeText { ok, bad, tooBig };

TimeText parseTime(std::string_view text, double& value) {
  std::vector<std::string_view> pieces;
  std::size_t begin = 0;
  for (;;) {
    std::size_t colon = text.find(':', begin);
    pieces.push_back(text.substr(begin, colon == std::string_view::npos ? colon : colon - begin));
    if (colon == std::string_view::npos) break;
    begin = colon + 1;
  }
  if (pieces.size() != 2 && pieces.size() != 3) return TimeText::bad;
  value = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    std::string_view p = textTrim::spaces(pieces[i]);
    bool negative = false;
    if (!p.empty() && (p[0] == '+' || p[0] == '-')) {
      negative = p[0] == '-';
      p.remove_prefix(1);
    }
    if (p.empty() || !std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return TimeText::bad;
    double piece = 0;
    for (char c : p) piece = piece * 10 + (c - '0');
    if (negative && piece != 0) return TimeText::bad;
    if (i > 0 && piece >= 60) return TimeText::bad;
    value = value * 60 + piece;
  }
  return value > 1e9 ? TimeText::tooBig : TimeText::ok;
}

// Typed reads of one JSON object, with the path that prefixes its messages
// and the keys read so far.
class Fields {
 public:
  Fields(const JSONObject& object, std::string path) : object_(object), path_(std::move(path)) {}

  const std::string& path() const { return path_; }

  [[noreturn]] void fail(const std::string& message) const {
    throw Problem(path_.empty() ? message : path_ + ": " + message);
  }

  const JSONValue* get(std::string_view key) {
    read_.insert(std::string(key));
    const JSONValue* v = object_.find(key);
    return v && !v->isNull() ? v : nullptr;
  }

  std::optional<std::string> string(std::string_view key) {
    const JSONValue* v = get(key);
    if (!v) return std::nullopt;
    if (!v->asString()) fail(inQuotes(key) + " should be text in quotes.");
    return *v->asString();
  }

  std::optional<double> number(std::string_view key) {
    const JSONValue* v = get(key);
    if (!v) return std::nullopt;
    return checked(key, *v);
  }

  std::optional<std::int64_t> whole(std::string_view key) {
    auto x = number(key);
    if (!x) return std::nullopt;
    if (*x != std::round(*x)) fail(inQuotes(key) + " should be a whole number.");
    return static_cast<std::int64_t>(*x);
  }

  std::optional<bool> boolean(std::string_view key) {
    const JSONValue* v = get(key);
    if (!v) return std::nullopt;
    if (!v->asBool()) fail(inQuotes(key) + " should be true or false.");
    return *v->asBool();
  }

  const JSONArray* list(std::string_view key) {
    const JSONValue* v = get(key);
    if (!v) return nullptr;
    if (!v->asArray()) fail(inQuotes(key) + " should be a list, [ \u2026 ].");
    return v->asArray();
  }

  const JSONObject* object(std::string_view key) {
    const JSONValue* v = get(key);
    if (!v) return nullptr;
    if (!v->asObject()) fail(inQuotes(key) + " should be an object, { \u2026 }.");
    return v->asObject();
  }

  std::optional<double> time(std::string_view key) {
    const JSONValue* v = get(key);
    if (!v) return std::nullopt;
    if (v->asNumber()) return checked(key, *v);
    double value = 0;
    TimeText result = v->asString() ? parseTime(*v->asString(), value) : TimeText::bad;
    if (result == TimeText::tooBig) fail(inQuotes(key) + " is out of range.");
    if (result == TimeText::bad) fail(inQuotes(key) + timeMessage);
    return value;
  }

  void checkExtra() const {
    std::vector<std::string> extra;
    for (const auto& member : object_.members()) {
      if (!read_.count(member.key)) extra.push_back(inQuotes(member.key));
    }
    std::sort(extra.begin(), extra.end());
    if (extra.size() == 1) fail("unknown field " + extra[0] + ".");
    if (extra.size() > 1) fail("unknown fields " + joined(extra, ", ") + ".");
  }

 private:
  double checked(std::string_view key, const JSONValue& v) const {
    if (!v.asNumber()) fail(inQuotes(key) + " should be a number.");
    double x = *v.asNumber();
    if (!std::isfinite(x) || std::fabs(x) > 1e9) fail(inQuotes(key) + " is out of range.");
    return x;
  }

  const JSONObject& object_;
  std::string path_;
  std::set<std::string> read_;
};

const JSONObject& element(const JSONValue& value, const std::string& path, std::string_view example) {
  if (!value.asObject()) throw Problem(path + " should be an object, { " + std::string(example) + " }.");
  return *value.asObject();
}

constexpr std::string_view stepExample = "\"type\": \u2026";
constexpr std::string_view callExample = "\"at\": 0, \"text\": \u2026";

std::string replaced(std::string text, std::string_view from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

CoachCall callWords(Fields& f, CoachCall::Style style) {
  CoachCall call;
  call.style = style;
  auto text = f.string("text");
  std::string trimmed = text ? std::string(textTrim::spaces(*text)) : std::string();
  if (trimmed.empty()) f.fail("needs \"text\": the big words on screen.");
  if (std::size_t n = unicode::graphemeCount(trimmed); n > WorkoutFile::titleLimit)
    f.fail("\"text\" is " + std::to_string(n) + " characters; keep it to about 22 (" +
           std::to_string(WorkoutFile::titleLimit) + " at most).");
  call.text = std::move(trimmed);
  call.detail = f.string("detail");
  if (call.detail) {
    if (std::size_t n = unicode::graphemeCount(*call.detail); n > WorkoutFile::detailLimit)
      f.fail("\"detail\" is " + std::to_string(n) + " characters; keep it to about 48 (" +
             std::to_string(WorkoutFile::detailLimit) + " at most).");
  }
  call.spoken = f.string("say");
  if (call.spoken) {
    if (std::size_t n = unicode::graphemeCount(*call.spoken); n > WorkoutFile::spokenLimit)
      f.fail("\"say\" is " + std::to_string(n) + " characters; keep it to a sentence or two.");
  }
  return call;
}

// Reads the steps of one file; set and ramp numbers run through the whole file.
class StepReader {
 public:
  explicit StepReader(bool allowRamp) : allowRamp_(allowRamp) {}

  std::vector<WorkoutStep> read(const JSONArray& elements) {
    std::vector<WorkoutStep> steps;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      std::string path = "step " + std::to_string(i + 1);
      Fields f(element(elements[i], path, stepExample), path);
      if (f.string("type") == std::optional<std::string>("set")) {
        readSet(f, steps);
      } else {
        steps.push_back(instance(readTemplate(f, false), 1, 1, std::nullopt));
      }
      f.checkExtra();
    }
    return steps;
  }

 private:
  struct Template {
    WorkoutStep step;
    std::optional<std::vector<ScriptLine>> calls, first, last;
  };

  Template readTemplate(Fields& f, bool inSet) {
    const std::string typesList = joined(WorkoutFile::stepTypes(), ", ");
    auto type = f.string("type");
    if (!type) f.fail("needs a \"type\": " + typesList + ".");
    auto role = fromRawValue<Role>(*type);
    if (!role) f.fail("unknown type " + inQuotes(*type) + ". Use " + typesList + ".");
    if (*role == Role::ramp && !allowRamp_)
      f.fail("\"ramp\" steps belong to the ramp test (\"test\": \"ramp\").");
    auto seconds = f.time("duration");
    if (!seconds || !(*seconds > 0))
      f.fail("needs a \"duration\": seconds (90) or minutes and seconds (\"1:30\").");
    auto power = f.number("power"), from = f.number("from"), to = f.number("to");
    bool single = power && !from && !to, ramp = !power && from && to;
    if (!single && !ramp)
      f.fail("give either \"power\" (one target) or \"from\" and \"to\" (a ramp), as a percentage of FTP.");
    double start = single ? *power : *from, end = single ? *power : *to;
    for (double target : {start, end}) {
      if (target < WorkoutFile::powerLow || target > WorkoutFile::powerHigh)
        f.fail("a target of " + WorkoutFile::number(target) +
               "% is out of range: use 20 to 300 (percent of FTP, so 95 not 0.95).");
    }
    Template t;
    WorkoutStep& s = t.step;
    s.role = *role;
    s.seconds = *seconds;
    s.from = start / 100;
    s.to = end / 100;
    s.cue = *role == Role::work ? WorkoutStep::Cue::effort : WorkoutStep::Cue::steady;
    if (auto cue = f.string("cue")) {
      auto known = fromRawValue<WorkoutStep::Cue>(*cue);
      if (!known)
        f.fail("unknown cue " + inQuotes(*cue) + ". Use " + joined(WorkoutFile::cues(), ", ") + ".");
      s.cue = *known;
    }
    s.cadence = f.whole("cadence");
    if (s.cadence && (*s.cadence < WorkoutFile::cadenceLow || *s.cadence > WorkoutFile::cadenceHigh))
      f.fail("a cadence of " + std::to_string(*s.cadence) + " rpm is out of range (30 to 200).");
    s.heartZone = f.whole("heartZone");
    if (s.heartZone &&
        (*s.heartZone < WorkoutFile::heartZoneLow || *s.heartZone > WorkoutFile::heartZoneHigh))
      f.fail("\"heartZone\" should be a heart-rate zone from 1 to 5.");
    if (*role == Role::ramp) ++ramps_;
    auto label = f.string("label");
    s.label = label ? *label : WorkoutFile::defaultLabel(s.role, s.cue, ramps_);
    s.free = f.boolean("free");
    t.calls = readCalls(f, "calls", "call", s.role);
    t.first = readCalls(f, "firstCalls", "firstCalls", s.role);
    t.last = readCalls(f, "lastCalls", "lastCalls", s.role);
    if (!inSet && (t.first || t.last)) f.fail("\"firstCalls\" and \"lastCalls\" belong to steps in a set.");
    return t;
  }

  std::optional<std::vector<ScriptLine>> readCalls(Fields& step, std::string_view key, std::string_view name,
                                                   Role role) {
    const JSONArray* elements = step.list(key);
    if (!elements) return std::nullopt;
    std::vector<ScriptLine> lines;
    for (std::size_t k = 0; k < elements->size(); ++k) {
      std::string path = step.path() + ", " + std::string(name) + " " + std::to_string(k + 1);
      Fields c(element((*elements)[k], path, callExample), path);
      const std::pair<const char*, ScriptLine::Anchor::Kind> keys[] = {
          {"at", ScriptLine::Anchor::Kind::start},
          {"toGo", ScriptLine::Anchor::Kind::end},
          {"before", ScriptLine::Anchor::Kind::ahead}};
      std::optional<double> values[3];
      for (int a = 0; a < 3; ++a) values[a] = c.time(keys[a].first);
      int given = 0;
      ScriptLine line;
      for (int a = 0; a < 3; ++a) {
        if (!values[a]) continue;
        if (*values[a] < 0) c.fail(inQuotes(keys[a].first) + " can't be negative.");
        ++given;
        line.anchor = {keys[a].second, *values[a]};
      }
      if (given != 1)
        c.fail(
            "give exactly one of \"at\" (seconds after the step starts), \"toGo\" (before it ends) or "
            "\"before\" (before it starts).");
      CoachCall::Style style = WorkoutFile::defaultStyle(role, line.anchor);
      if (auto word = c.string("style")) {
        auto known = fromRawValue<CoachCall::Style>(*word);
        if (!known) c.fail("unknown style " + inQuotes(*word) + ". Use go, push, info, relax, done.");
        style = *known;
      }
      line.call = callWords(c, style);
      c.checkExtra();
      lines.push_back(std::move(line));
    }
    return lines;
  }

  std::vector<Template> readSetList(Fields& set, std::string_view key, std::string_view name) {
    std::vector<Template> out;
    const JSONArray* elements = set.list(key);
    if (!elements) return out;
    for (std::size_t j = 0; j < elements->size(); ++j) {
      std::string path = set.path() + ", " + std::string(name) + " " + std::to_string(j + 1);
      Fields f(element((*elements)[j], path, stepExample), path);
      if (f.string("type") == std::optional<std::string>("set")) f.fail("a set can't hold another set.");
      out.push_back(readTemplate(f, true));
      f.checkExtra();
    }
    return out;
  }

  void readSet(Fields& f, std::vector<WorkoutStep>& steps) {
    std::int64_t repeat = f.whole("repeat").value_or(1);
    if (repeat < 1 || repeat > WorkoutFile::mostReps) f.fail("\"repeat\" should be from 1 to 50.");
    const JSONArray* list = f.list("steps");
    if (!list || list->empty()) f.fail("a set needs \"steps\": what to ride each time round.");
    auto ridden = readSetList(f, "steps", "step");
    auto between = readSetList(f, "between", "between step");
    if (std::none_of(ridden.begin(), ridden.end(),
                     [](const Template& t) { return t.step.role == Role::work; }))
      f.fail("a set needs at least one \"work\" step.");
    std::int64_t set = nextSet_++;
    for (std::int64_t r = 1; r <= repeat; ++r) {
      for (const Template& t : ridden) steps.push_back(instance(t, r, repeat, set));
      if (r < repeat) {
        for (const Template& t : between) steps.push_back(instance(t, r, repeat, set, repeat - 1));
      }
    }
  }

  // One step of repetition r of `reps`; `lastRep` is the repetition whose
  // last calls apply (the one before the last for steps between repetitions).
  static WorkoutStep instance(const Template& t, std::int64_t r, std::int64_t reps,
                              std::optional<std::int64_t> set,
                              std::optional<std::int64_t> lastRep = std::nullopt) {
    WorkoutStep s = t.step;
    auto calls = r == 1 && t.first ? t.first : t.calls;
    if (r == lastRep.value_or(reps) && t.last) calls = t.last;
    if (calls) {
      auto fill = [&](std::string text) {
        return replaced(replaced(std::move(text), "{rep}", std::to_string(r)), "{reps}",
                        std::to_string(reps));
      };
      for (ScriptLine& line : *calls) {
        line.call.text = fill(line.call.text);
        if (line.call.detail) line.call.detail = fill(*line.call.detail);
        if (line.call.spoken) line.call.spoken = fill(*line.call.spoken);
      }
    }
    s.calls = std::move(calls);
    if (s.role == Role::work) s.set = set;
    return s;
  }

  bool allowRamp_;
  std::int64_t nextSet_ = 1;
  std::int64_t ramps_ = 0;
};

bool isID(std::string_view id) {
  if (id.empty() || id.front() == '-' || id.back() == '-') return false;
  char before = '-';
  for (char c : id) {
    bool word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!word && (c != '-' || before == '-')) return false;
    before = c;
  }
  return true;
}

JSONValue parsed(ByteView bytes) {
  try {
    return JSONValue::parse(bytes);
  } catch (const JSONParseError& error) {
    throw Problem("Not valid JSON (line " + std::to_string(error.line) +
                  "): check for a missing comma, quote or bracket.");
  } catch (const std::exception&) {
    throw Problem("Not valid JSON: check for a missing comma, quote or bracket.");
  }
}

}  // namespace

WorkoutFile::Entry WorkoutFile::decode(ByteView bytes, Workout::Origin origin) {
  JSONValue json = parsed(bytes);
  if (!json.asObject()) throw Problem("Should be one JSON object, { \u2026 }, holding a workout.");
  Fields f(*json.asObject(), "");
  if (f.string("format") != std::optional<std::string>(std::string(format)))
    f.fail("Not a Tavik workout: it needs \"format\": \"tavik-workout\".");
  auto fileVersion = f.whole("version");
  if (!fileVersion) f.fail("Needs \"version\": 1.");
  if (*fileVersion > version)
    f.fail("Written for a newer Tavik (version " + std::to_string(*fileVersion) +
           "); this one reads version " + std::to_string(version) + ".");
  if (*fileVersion < version)
    f.fail("Has \"version\": " + std::to_string(*fileVersion) + "; the first version is 1.");
  auto id = f.string("id");
  if (!id) f.fail("Needs an \"id\", like \"my-hill-repeats\".");
  if (unicode::graphemeCount(*id) > 60 || !isID(*id))
    f.fail("The id " + inQuotes(*id) +
           " won't do: use lowercase letters, digits and single hyphens, like \"my-hill-repeats\".");
  auto rawName = f.string("name");
  std::string name(textTrim::white(rawName.value_or("")));
  if (name.empty()) f.fail("Needs a \"name\", like \"My Hill Repeats\".");
  if (unicode::graphemeCount(name) > 60) f.fail("The name is over 60 characters.");
  auto test = f.string("test");
  if (test && *test != "ramp") f.fail("\"test\" can only be \"ramp\" (the FTP ramp test).");
  std::optional<Workout::Focus> focus;
  if (auto word = f.string("focus")) {
    focus = focusNamed(*word);
    if (!focus) {
      std::vector<std::string> names;
      for (auto c : allCases<Workout::Focus>()) names.push_back(focusName(c));
      f.fail("unknown focus " + inQuotes(*word) + ". Use one of: " + joined(names, ", ") + ".");
    }
  }
  auto summary = f.string("summary");
  auto note = f.string("note");
  auto order = f.whole("order");
  const JSONArray* list = f.list("steps");
  if (!list || list->empty()) f.fail("Needs \"steps\": a list of at least one step.");
  auto steps = StepReader(test.has_value()).read(*list);
  double total = 0;
  for (const auto& s : steps) total += s.seconds;
  if (total > longest) f.fail("It's " + Format::clock(total) + " long; a workout can be up to six hours.");
  std::optional<CoachCall> finish;
  if (const JSONObject* object = f.object("finish")) {
    Fields ff(*object, "finish");
    finish = callWords(ff, CoachCall::Style::done);
    ff.checkExtra();
  }
  f.checkExtra();
  if (test) {
    focus = Workout::Focus::test;
    origin = Workout::Origin::test;
  } else if (!focus) {
    focus = Workout::focusOf(steps);
  }
  Workout workout(*id, name, *focus, summary.value_or(""), Workout::numbered(std::move(steps)), origin, note,
                  finish);
  if (!summary) {
    workout = Workout(workout.id, workout.name, workout.focus, workout.described().summary, workout.steps(),
                      workout.origin, workout.note, workout.finish);
  }
  return {std::move(workout), order};
}

const std::vector<std::string>& WorkoutFile::stepTypes() {
  static const std::vector<std::string> types{"warmup", "work", "rest", "steady", "cooldown", "ramp", "set"};
  return types;
}

const std::vector<std::string>& WorkoutFile::cues() {
  static const std::vector<std::string> words{"effort", "sprint", "climb", "spin", "steady"};
  return words;
}

const std::vector<std::string>& WorkoutFile::fields(std::string_view kind) {
  static const std::vector<std::string> workout{"format", "version", "id",   "name",  "focus", "summary",
                                                "note",   "order",   "test", "steps", "finish"};
  static const std::vector<std::string> step{"type",  "duration",   "power",     "from",  "to",
                                             "cue",   "cadence",    "heartZone", "label", "free",
                                             "calls", "firstCalls", "lastCalls"};
  static const std::vector<std::string> set{"type", "repeat", "steps", "between"};
  static const std::vector<std::string> call{"at", "toGo", "before", "text", "detail", "say", "style"};
  static const std::vector<std::string> finish{"text", "detail", "say"};
  static const std::vector<std::string> none;
  if (kind == "workout") return workout;
  if (kind == "step") return step;
  if (kind == "set") return set;
  if (kind == "call") return call;
  if (kind == "finish") return finish;
  return none;
}

std::string WorkoutFile::focusName(Workout::Focus focus) {
  return focus == Workout::Focus::sweetSpot ? "sweet-spot" : std::string(rawValue(focus));
}

std::optional<Workout::Focus> WorkoutFile::focusNamed(std::string_view text) {
  for (auto focus : allCases<Workout::Focus>()) {
    if (focusName(focus) == text || rawValue(focus) == text) return focus;
  }
  return std::nullopt;
}

std::string WorkoutFile::number(double x) {
  double r = std::round(x * 100) / 100;
  if (r == std::round(r) && std::fabs(r) < 1e15) return std::to_string(static_cast<std::int64_t>(r));
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, r);
  return std::string(buffer, result.ptr);
}

std::string WorkoutFile::defaultLabel(Role role, WorkoutStep::Cue cue, std::int64_t ramp) {
  switch (role) {
    case Role::warmup:
      return cue == WorkoutStep::Cue::spin ? "Opener" : "Warm up";
    case Role::work:
      return "Effort";
    case Role::rest:
      return "Easy";
    case Role::steady:
      return "Steady";
    case Role::cooldown:
      return "Cool down";
    case Role::ramp:
      return "Step " + std::to_string(ramp);
  }
  return {};
}

CoachCall::Style WorkoutFile::defaultStyle(Role role, const ScriptLine::Anchor& anchor) {
  using Style = CoachCall::Style;
  if (anchor.kind == ScriptLine::Anchor::Kind::ahead) return Style::info;
  switch (role) {
    case Role::warmup:
    case Role::steady:
      return Style::info;
    case Role::rest:
    case Role::cooldown:
      return Style::relax;
    case Role::ramp:
      return Style::push;
    case Role::work:
      return anchor.kind == ScriptLine::Anchor::Kind::start && anchor.seconds == 0 ? Style::go : Style::push;
  }
  return Style::info;
}

}  // namespace tavik
