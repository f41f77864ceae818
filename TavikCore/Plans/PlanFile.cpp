#include "TavikCore/Plans/PlanFile.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "TavikCore/Workouts/TextTrim.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik {

namespace {

using Pair = std::pair<double, double>;

std::size_t characters(std::string_view text) {
  return unicode::graphemeCount(text);
}

bool isID(std::string_view id) {
  bool afterHyphen = true;
  for (char c : id) {
    const bool hyphen = c == '-';
    if (hyphen ? afterHyphen : !((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    afterHyphen = hyphen;
  }
  return !id.empty() && !afterHyphen;
}

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

template <class E>
std::string joinedCases() {
  std::string out;
  for (const auto& c : EnumTraits<E>::cases) out += (out.empty() ? "" : ", ") + std::string(c.text);
  return out;
}

bool inRange(double x) {
  return std::isfinite(x) && std::fabs(x) <= 1e9;
}

// Reads the keys of one object, remembering which were taken, and words
// every problem with the object's place.
class Fields {
 public:
  Fields(const JSONObject& object, std::string place) : object_(object), place_(std::move(place)) {}

  [[noreturn]] void fail(const std::string& message) const {
    throw PlanFile::Problem(place_.empty() ? message : place_ + ": " + message);
  }

  const JSONValue* take(std::string_view key) {
    taken_.insert(std::string(key));
    const JSONValue* v = object_.find(key);
    return v && !v->isNull() ? v : nullptr;
  }

  std::optional<std::string> string(std::string_view key) {
    const JSONValue* v = take(key);
    if (!v) return std::nullopt;
    if (!v->asString()) wrong(key, " should be text in quotes.");
    return *v->asString();
  }

  std::optional<double> number(std::string_view key) {
    const JSONValue* v = take(key);
    if (!v) return std::nullopt;
    if (!v->asNumber()) wrong(key, " should be a number.");
    if (!inRange(*v->asNumber())) wrong(key, " is out of range.");
    return *v->asNumber();
  }

  std::optional<std::int64_t> integer(std::string_view key) {
    const auto n = number(key);
    if (!n) return std::nullopt;
    if (std::floor(*n) != *n) wrong(key, " should be a whole number.");
    return static_cast<std::int64_t>(*n);
  }

  std::optional<bool> flag(std::string_view key) {
    const JSONValue* v = take(key);
    if (!v) return std::nullopt;
    if (!v->asBool()) wrong(key, " should be true or false.");
    return *v->asBool();
  }

  const JSONArray* list(std::string_view key) {
    const JSONValue* v = take(key);
    if (!v) return nullptr;
    if (!v->asArray()) wrong(key, " should be a list, [ \u2026 ].");
    return v->asArray();
  }

  std::optional<Pair> pair(std::string_view key) {
    const JSONValue* v = take(key);
    if (!v) return std::nullopt;
    const JSONArray* list = v->asArray();
    const bool two = list && list->size() == 2 && (*list)[0].asNumber() && (*list)[1].asNumber() &&
                     inRange(*(*list)[0].asNumber()) && inRange(*(*list)[1].asNumber());
    if (!two) wrong(key, " should be two numbers, the lower first, like [3, 6].");
    const Pair p{*(*list)[0].asNumber(), *(*list)[1].asNumber()};
    if (p.first > p.second) wrong(key, " should give the lower number first.");
    return p;
  }

  void finish() const {
    std::vector<std::string> unknown;
    for (const auto& member : object_.members())
      if (!taken_.count(member.key)) unknown.push_back(member.key);
    if (unknown.empty()) return;
    std::sort(unknown.begin(), unknown.end());
    fail("unknown field " + quoted(unknown.front()) +
         ". Check its spelling against docs/agents/writing-plans.md.");
  }

 private:
  [[noreturn]] void wrong(std::string_view key, const char* text) const { fail(quoted(key) + text); }

  const JSONObject& object_;
  std::string place_;
  std::set<std::string> taken_;
};

bool wholeIn(double x, double least, double most) {
  return std::floor(x) == x && x >= least && x <= most;
}

PlanSessionSpec session(const JSONObject& object, const std::string& place) {
  Fields f(object, place);
  PlanSessionSpec s;
  const std::string kinds = joinedCases<PlanKind>();
  const auto kind = f.string("kind");
  if (!kind) f.fail("needs a \"kind\": one of " + kinds + ".");
  const auto parsed = fromRawValue<PlanKind>(*kind);
  if (!parsed) f.fail("unknown kind " + quoted(*kind) + ". Use one of: " + kinds + ".");
  s.kind = *parsed;
  s.share = f.number("share").value_or(1);
  if (s.share < 0.1 || s.share > 5) f.fail("\"share\" should be from 0.1 to 5 (1 is an even share).");
  s.isLong = f.flag("long").value_or(false);
  if (s.isLong && s.kind != PlanKind::endurance) f.fail("only an endurance session can be the long ride.");
  if (const auto m = f.pair("minutes")) {
    if (!wholeIn(m->first, 15, 360) || !wholeIn(m->second, 15, 360))
      f.fail("\"minutes\" should be two whole numbers of minutes, each from 15 to 360, like [45, 90].");
    s.minutes = std::pair{static_cast<std::int64_t>(m->first), static_cast<std::int64_t>(m->second)};
  }
  s.workout = f.string("workout");
  if (s.workout && !isID(*s.workout)) f.fail("\"workout\" should be a workout's id, like \"ss-60\".");
  s.race = f.flag("race").value_or(false);
  if (s.race && s.kind == PlanKind::test) f.fail("a test can't be a race.");
  if (const auto day = f.string("day")) {
    s.day = fromRawValue<PlanSessionSpec::Day>(*day);
    if (!s.day) f.fail("\"day\" should be \"first\" or \"last\".");
  }
  s.note = f.string("note");
  if (s.note && characters(*s.note) > 200) f.fail("the note is over 200 characters.");
  f.finish();
  return s;
}

PlanWeek week(const JSONObject& object, const std::string& place) {
  Fields f(object, place);
  PlanWeek w;
  w.phase = std::string(textTrim::white(f.string("phase").value_or("")));
  if (w.phase.empty()) f.fail("needs a \"phase\", like \"Build\" or \"Recovery\".");
  if (characters(w.phase) > 24) f.fail("the phase is over 24 characters.");
  const auto load = f.number("load");
  if (!load) f.fail("needs a \"load\": the share of the rider's hours, like 0.9.");
  if (*load < 0.3 || *load > 1.5) f.fail("\"load\" should be from 0.3 to 1.5 (1 is all the rider's hours).");
  w.load = *load;
  w.note = f.string("note");
  if (w.note && characters(*w.note) > 300) f.fail("the note is over 300 characters.");
  const JSONArray* sessions = f.list("sessions");
  if (!sessions || sessions->empty()) f.fail("needs \"sessions\": a list of one to seven.");
  if (sessions->size() > 7)
    f.fail("has " + std::to_string(sessions->size()) + " sessions; a week has at most 7.");
  for (std::size_t i = 0; i < sessions->size(); ++i) {
    const JSONObject* entry = (*sessions)[i].asObject();
    if (!entry) f.fail("session " + std::to_string(i + 1) + " should be an object, { \u2026 }.");
    w.sessions.push_back(session(*entry, place + ", session " + std::to_string(i + 1)));
  }
  const auto count = [&](auto test) { return std::count_if(w.sessions.begin(), w.sessions.end(), test); };
  if (count([](const PlanSessionSpec& s) { return s.isLong; }) > 1) f.fail("has more than one long ride.");
  if (count([](const PlanSessionSpec& s) { return s.kind == PlanKind::test; }) > 1)
    f.fail("has more than one test.");
  f.finish();
  return w;
}

JSONValue parsed(ByteView bytes) {
  const std::string invalid = "Not valid JSON";
  const std::string hint = ": check for a missing comma, quote or bracket.";
  JSONValue json;
  try {
    json = JSONValue::parse(bytes, JSONValue::ParseLimits{64, 1'000'000, 1 << 20});
  } catch (const JSONParseError& e) {
    throw PlanFile::Problem(invalid + " (line " + std::to_string(e.line) + ")" + hint);
  }
  if (!json.asObject() && !json.asArray()) throw PlanFile::Problem(invalid + hint);
  return json;
}

void readHeader(Fields& f) {
  const auto format = f.string("format");
  if (format != PlanFile::format) f.fail("Not a Tavik plan: it needs \"format\": \"tavik-plan\".");
  const auto version = f.integer("version");
  if (!version) f.fail("Needs \"version\": 1.");
  if (*version > PlanFile::version)
    f.fail("Written for a newer Tavik (version " + std::to_string(*version) + "); this one reads version 1.");
  if (*version < 1) f.fail("Has \"version\": " + std::to_string(*version) + "; the first version is 1.");
}

void readAbout(Fields& f, TrainingPlan& plan) {
  const auto id = f.string("id");
  if (!id) f.fail("Needs an \"id\", like \"my-build\".");
  if (characters(*id) > 60 || !isID(*id))
    f.fail("The id " + quoted(*id) +
           " won't do: use lowercase letters, digits and single hyphens, like \"my-build\".");
  plan.id = *id;
  plan.name = std::string(textTrim::white(f.string("name").value_or("")));
  if (plan.name.empty()) f.fail("Needs a \"name\", like \"My Build\".");
  if (characters(plan.name) > 40) f.fail("The name is over 40 characters.");
  plan.summary = f.string("summary").value_or("");
  if (characters(plan.summary) > 120) f.fail("The summary is over 120 characters: keep it to one line.");
  plan.note = f.string("note");
  if (plan.note && characters(*plan.note) > 600) f.fail("The note is over 600 characters.");
  const std::string goals = joinedCases<TrainingPlan::Goal>();
  const auto goal = f.string("goal");
  if (!goal) f.fail("Needs a \"goal\": one of " + goals + ".");
  const auto g = fromRawValue<TrainingPlan::Goal>(*goal);
  if (!g) f.fail("unknown goal " + quoted(*goal) + ". Use one of: " + goals + ".");
  plan.goal = *g;
  plan.order = f.integer("order");
}

void readSpan(Fields& f, TrainingPlan& plan) {
  plan.hours = f.pair("hours").value_or(Pair{3, 12});
  if (plan.hours.first < 1 || plan.hours.second > 30)
    f.fail("\"hours\" should be two numbers of hours a week, each from 1 to 30, like [4, 10].");
  const Pair days = f.pair("days").value_or(Pair{3, 6});
  if (!wholeIn(days.first, 1, 7) || !wholeIn(days.second, 1, 7))
    f.fail("\"days\" should be two whole numbers of days a week, each from 1 to 7, like [3, 6].");
  plan.days = {static_cast<std::int64_t>(days.first), static_cast<std::int64_t>(days.second)};
  plan.repeats = f.flag("repeat").value_or(false);
}

void checkEasierWeeks(const TrainingPlan& plan) {
  const std::size_t n = plan.weeks.size();
  if (n < 4) return;
  const std::size_t last = plan.repeats ? n - 1 : n - 4;
  for (std::size_t s = 0; s <= last; ++s) {
    double hardest = 0;
    for (std::size_t k = 0; k < 4; ++k) hardest = std::max(hardest, plan.weeks[(s + k) % n].load);
    bool easier = false;
    for (std::size_t k = 0; k < 4; ++k)
      easier = easier || plan.weeks[(s + k) % n].load <= 0.85 * hardest + 1e-9;
    if (!easier)
      throw PlanFile::Problem("Weeks " + std::to_string(s + 1) + " to " + std::to_string(s + 4) +
                              " are all hard: make one week in every four easier (a load at most 85% of the "
                              "hardest).");
  }
}

void checkTests(const TrainingPlan& plan) {
  const auto tests = plan.testWeeks();
  const auto n = static_cast<std::int64_t>(plan.weeks.size());
  const auto gapOK = [](std::int64_t gap) {
    return gap >= PlanFile::testGapLeast && gap <= PlanFile::testGapMost;
  };
  if (tests.empty()) {
    if (n > 6 || plan.repeats)
      throw PlanFile::Problem(
          "A plan this long needs an FTP test (\"kind\": \"test\") in week 1 or 2 and then every 4 to 6 "
          "weeks.");
    return;
  }
  const auto first = static_cast<std::int64_t>(tests.front());
  const auto last = static_cast<std::int64_t>(tests.back());
  if (first > 1)
    throw PlanFile::Problem("The first FTP test should be in week 1 or 2, not week " +
                            std::to_string(first + 1) + ".");
  for (std::size_t i = 1; i < tests.size(); ++i)
    if (!gapOK(static_cast<std::int64_t>(tests[i] - tests[i - 1])))
      throw PlanFile::Problem("The tests in weeks " + std::to_string(tests[i - 1] + 1) + " and " +
                              std::to_string(tests[i] + 1) + " should be 4 to 6 weeks apart.");
  if (plan.repeats) {
    if (!gapOK(n - last + first))
      throw PlanFile::Problem("Going round again, the test in week " + std::to_string(last + 1) +
                              " and the next in week " + std::to_string(first + 1) +
                              " should be 4 to 6 weeks apart.");
  } else if (n - last > PlanFile::testGapMost) {
    throw PlanFile::Problem("The last test, in week " + std::to_string(last + 1) +
                            ", is more than 6 weeks before the end: add another.");
  }
}

}  // namespace

TrainingPlan PlanFile::decode(ByteView bytes, TrainingPlan::Origin origin) {
  const JSONValue json = parsed(bytes);
  const JSONObject* object = json.asObject();
  if (!object) throw Problem("Should be one JSON object, { \u2026 }, holding a plan.");
  Fields f(*object, "");
  TrainingPlan plan;
  readHeader(f);
  readAbout(f, plan);
  readSpan(f, plan);
  const JSONArray* weeks = f.list("weeks");
  if (!weeks || weeks->empty()) f.fail("Needs \"weeks\": a list of at least one week.");
  if (weeks->size() > mostWeeks)
    f.fail("Has " + std::to_string(weeks->size()) + " weeks; a plan is at most " + std::to_string(mostWeeks) +
           ".");
  for (std::size_t i = 0; i < weeks->size(); ++i) {
    const std::string place = "week " + std::to_string(i + 1);
    const JSONObject* entry = (*weeks)[i].asObject();
    if (!entry) f.fail(place + ": should be an object, { \u2026 }.");
    plan.weeks.push_back(week(*entry, place));
  }
  f.finish();
  plan.origin = origin;
  check(plan);
  return plan;
}

void PlanFile::check(const TrainingPlan& plan) {
  checkEasierWeeks(plan);
  checkTests(plan);
}

}  // namespace tavik
