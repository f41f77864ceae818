// Training plans: the model, every message of the plan file reader and the
// plan rules, and the catalogue with the plans that come with the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "TavikCore/Plans/PlanCatalog.h"
#include "TavikCore/Plans/PlanFile.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {
namespace {

using Origin = TrainingPlan::Origin;

// A valid six-week plan: tests in weeks 1 and 5, an easier fourth week.
JSONValue basePlan() {
  const char* text = R"({"format":"tavik-plan","version":1,"id":"base-six","name":"Base Six","goal":"base",
    "weeks":[
      {"phase":"Test","load":0.8,"sessions":[{"kind":"test"},{"kind":"endurance","long":true}]},
      {"phase":"Build","load":0.9,"sessions":[{"kind":"tempo"},{"kind":"sweet-spot","race":true}]},
      {"phase":"Build","load":1.0,"sessions":[{"kind":"tempo"},{"kind":"endurance"}]},
      {"phase":"Easy","load":0.6,"sessions":[{"kind":"recovery"}]},
      {"phase":"Test","load":0.9,"sessions":[{"kind":"test"}]},
      {"phase":"Build","load":1.0,"sessions":[{"kind":"threshold"}]}]})";
  return JSONValue::parse(text);
}

TrainingPlan decodeText(const std::string& text) {
  return PlanFile::decode(asBytes(text), Origin::imported);
}
TrainingPlan decodeJSON(const JSONValue& json) {
  return decodeText(json.canonicalText());
}

std::string problemOf(const std::string& text) {
  try {
    decodeText(text);
  } catch (const PlanFile::Problem& p) {
    return p.message();
  }
  return "";
}

// The plan's text with one key of an object set (or, with an empty value, removed).
std::string with(const std::vector<std::string>& path, const std::string& key, const std::string& value) {
  std::string text = basePlan().canonicalText();
  JSONValue root = JSONValue::parse(text);
  // Walk down by re-parsing: objects by key, lists by index.
  std::function<JSONValue(const JSONValue&, std::size_t)> edit = [&](const JSONValue& v, std::size_t depth) {
    if (depth == path.size()) {
      JSONObject o = *v.asObject();
      JSONObject out;
      for (const auto& m : o.members())
        if (m.key != key) out.set(m.key, m.value);
      if (!value.empty()) out.set(key, JSONValue::parse(value));
      return JSONValue::object(out);
    }
    if (const JSONArray* a = v.asArray()) {
      JSONArray copy = *a;
      const auto i = static_cast<std::size_t>(std::stoul(path[depth]));
      copy[i] = edit(copy[i], depth + 1);
      return JSONValue::array(copy);
    }
    JSONObject copy = *v.asObject();
    copy.set(path[depth], edit(*copy.find(path[depth]), depth + 1));
    return JSONValue::object(copy);
  };
  return edit(root, 0).canonicalText();
}

TEST(TrainingPlan, WeeksTestsAndKinds) {
  const TrainingPlan plan = decodeJSON(basePlan());
  EXPECT_EQ(plan.testWeeks(), (std::vector<std::size_t>{0, 4}));
  EXPECT_FALSE(plan.week(-1));
  EXPECT_FALSE(plan.week(6));
  EXPECT_EQ(plan.week(5)->phase, "Build");
  TrainingPlan round = plan;
  round.repeats = true;
  EXPECT_EQ(round.week(6), round.weeks[0]);
  EXPECT_FALSE(round.week(-1));
  EXPECT_FALSE(TrainingPlan{}.week(0));
  EXPECT_FALSE(fromRawValue<PlanKind>("sweetSpot"));
  EXPECT_EQ(fromRawValue<PlanKind>("sweet-spot"), PlanKind::sweetSpot);
  EXPECT_EQ(PlanKinds::focus(PlanKind::sweetSpot), Workout::Focus::sweetSpot);
  EXPECT_EQ(PlanKinds::focus(PlanKind::test), Workout::Focus::test);
  EXPECT_TRUE(PlanKinds::isHard(PlanKind::climbing));
  EXPECT_EQ(PlanKinds::range(PlanKind::endurance), (std::pair<std::int64_t, std::int64_t>{45, 300}));
  EXPECT_EQ(PlanKinds::fallbacks(PlanKind::mixed),
            (std::vector<PlanKind>{PlanKind::vo2, PlanKind::anaerobic, PlanKind::threshold}));
  EXPECT_EQ(PlanKinds::easier(PlanKind::anaerobic), PlanKind::threshold);
  EXPECT_FALSE(PlanKinds::easier(PlanKind::cadence));
  EXPECT_TRUE(PlanKinds::raceModes(PlanKind::climbing).count(RideMode::hillClimb));
}

TEST(PlanFile, ReadsAWellFormedPlan) {
  const TrainingPlan plan = decodeJSON(basePlan());
  EXPECT_EQ(plan.id, "base-six");
  EXPECT_EQ(plan.origin, Origin::imported);
  EXPECT_EQ(plan.hours, (std::pair<double, double>{3, 12}));
  EXPECT_EQ(plan.days, (std::pair<std::int64_t, std::int64_t>{3, 6}));
  EXPECT_FALSE(plan.repeats);
  EXPECT_EQ(plan.summary, "");
  EXPECT_EQ(plan.weeks[0].sessions[1].isLong, true);
  EXPECT_EQ(plan.weeks[0].sessions[0].share, 1);
  EXPECT_FALSE(plan.weeks[0].sessions[0].minutes);
  EXPECT_EQ(plan.weeks[1].sessions[1].race, true);
  EXPECT_EQ(decodeText(with({}, "version", "1.0")).id, "base-six");
  EXPECT_EQ(decodeText(with({}, "name", "\"  Base Six \\n\"")).name, "Base Six");
  EXPECT_EQ(decodeText(with({}, "note", "null")).note, std::nullopt);
  EXPECT_EQ(decodeText(with({}, "hours", "[4, 4]")).hours, (std::pair<double, double>{4, 4}));
  EXPECT_EQ(decodeText(with({}, "id", "\"" + std::string(60, 'a') + "\"")).id.size(), 60u);
  EXPECT_EQ(decodeText(with({}, "name", "\"" + std::string(40, 'n') + "\"")).name.size(), 40u);
  EXPECT_EQ(
      decodeText(with({"weeks", "1", "sessions", "0"}, "minutes", "[45, 90]")).weeks[1].sessions[0].minutes,
      (std::pair<std::int64_t, std::int64_t>{45, 90}));
}

TEST(PlanFile, EveryMessageOfTheReader) {
  const std::string idRule =
      " won't do: use lowercase letters, digits and single hyphens, like \"my-build\".";
  const std::string goals = "ftp, base, climbing, sportive, comeback, race, maintain";
  const std::string kinds =
      "recovery, endurance, tempo, sweet-spot, threshold, vo2, anaerobic, sprint, cadence, climbing, mixed, "
      "test";
  const std::vector<std::string> s10{"weeks", "1", "sessions", "0"};  // week 2, session 1
  const std::vector<std::string> w3{"weeks", "2"};
  struct Case {
    std::string text, message;
  };
  const Case cases[] = {
      {"[1]", "Should be one JSON object, { \u2026 }, holding a plan."},
      {"{\n\"a\":1,\n\"b\" 2}", "Not valid JSON (line 3): check for a missing comma, quote or bracket."},
      {"3", "Not valid JSON: check for a missing comma, quote or bracket."},
      {with({}, "format", "3"), "\"format\" should be text in quotes."},
      {with({}, "format", ""), "Not a Tavik plan: it needs \"format\": \"tavik-plan\"."},
      {with({}, "format", "\"tavik-plans\""), "Not a Tavik plan: it needs \"format\": \"tavik-plan\"."},
      {with({}, "version", ""), "Needs \"version\": 1."},
      {with({}, "version", "true"), "\"version\" should be a number."},
      {with({}, "version", "1e10"), "\"version\" is out of range."},
      {with({}, "version", "1.5"), "\"version\" should be a whole number."},
      {with({}, "version", "0"), "Has \"version\": 0; the first version is 1."},
      {with({}, "version", "2"), "Written for a newer Tavik (version 2); this one reads version 1."},
      {with({}, "id", "null"), "Needs an \"id\", like \"my-build\"."},
      {with({}, "id", "\"" + std::string(61, 'a') + "\""),
       "The id \"" + std::string(61, 'a') + "\"" + idRule},
      {with({}, "id", "\"My-plan\""), "The id \"My-plan\"" + idRule},
      {with({}, "id", "\"-a\""), "The id \"-a\"" + idRule},
      {with({}, "id", "\"a--b\""), "The id \"a--b\"" + idRule},
      {with({}, "id", "\"a\\n\""), "The id \"a\n\"" + idRule},
      {with({}, "name", "\"   \""), "Needs a \"name\", like \"My Build\"."},
      {with({}, "name", "\"" + std::string(41, 'n') + "\""), "The name is over 40 characters."},
      {with({}, "summary", "\"" + std::string(121, 's') + "\""),
       "The summary is over 120 characters: keep it to one line."},
      {with({}, "note", "\"" + std::string(601, 's') + "\""), "The note is over 600 characters."},
      {with({}, "goal", ""), "Needs a \"goal\": one of " + goals + "."},
      {with({}, "goal", "\"speed\""), "unknown goal \"speed\". Use one of: " + goals + "."},
      {with({}, "order", "1.5"), "\"order\" should be a whole number."},
      {with({}, "hours", "[10, 4]"), "\"hours\" should give the lower number first."},
      {with({}, "hours", "[0.5, 4]"),
       "\"hours\" should be two numbers of hours a week, each from 1 to 30, like [4, 10]."},
      {with({}, "hours", "[4]"), "\"hours\" should be two numbers, the lower first, like [3, 6]."},
      {with({}, "hours", "[4, 5, 6]"), "\"hours\" should be two numbers, the lower first, like [3, 6]."},
      {with({}, "days", "[3.5, 5]"),
       "\"days\" should be two whole numbers of days a week, each from 1 to 7, like [3, 6]."},
      {with({}, "days", "[0, 5]"),
       "\"days\" should be two whole numbers of days a week, each from 1 to 7, like [3, 6]."},
      {with({}, "repeat", "1"), "\"repeat\" should be true or false."},
      {with({}, "weeks", "[]"), "Needs \"weeks\": a list of at least one week."},
      {with({}, "weeks", "{}"), "\"weeks\" should be a list, [ \u2026 ]."},
      {with({}, "weeks", "[3]"), "week 1: should be an object, { \u2026 }."},
      {with({}, "repeats", "true"),
       "unknown field \"repeats\". Check its spelling against docs/agents/writing-plans.md."},
      {with(w3, "phase", "\" \""), "week 3: needs a \"phase\", like \"Build\" or \"Recovery\"."},
      {with(w3, "phase", "\"" + std::string(25, 'p') + "\""), "week 3: the phase is over 24 characters."},
      {with(w3, "load", ""), "week 3: needs a \"load\": the share of the rider's hours, like 0.9."},
      {with(w3, "load", "1.6"), "week 3: \"load\" should be from 0.3 to 1.5 (1 is all the rider's hours)."},
      {with(w3, "note", "\"" + std::string(301, 'n') + "\""), "week 3: the note is over 300 characters."},
      {with(w3, "sessions", "[]"), "week 3: needs \"sessions\": a list of one to seven."},
      {with(w3, "sessions", "[{},{},{},{},{},{},{},{}]"), "week 3: has 8 sessions; a week has at most 7."},
      {with(w3, "sessions", "[7]"), "week 3: session 1 should be an object, { \u2026 }."},
      {with(w3, "sessions", R"([{"kind":"endurance","long":true},{"kind":"endurance","long":true}])"),
       "week 3: has more than one long ride."},
      {with(w3, "sessions", R"([{"kind":"test"},{"kind":"test"}])"), "week 3: has more than one test."},
      {with(w3, "colour", "1"),
       "week 3: unknown field \"colour\". Check its spelling against docs/agents/writing-plans.md."},
      {with(s10, "kind", ""), "week 2, session 1: needs a \"kind\": one of " + kinds + "."},
      {with(s10, "kind", "\"sweetSpot\""),
       "week 2, session 1: unknown kind \"sweetSpot\". Use one of: " + kinds + "."},
      {with(s10, "share", "5.5"),
       "week 2, session 1: \"share\" should be from 0.1 to 5 (1 is an even share)."},
      {with(s10, "long", "true"), "week 2, session 1: only an endurance session can be the long ride."},
      {with(s10, "minutes", "[10, 60]"),
       "week 2, session 1: \"minutes\" should be two whole numbers of minutes, each from 15 to 360, like "
       "[45, 90]."},
      {with(s10, "workout", "\"SS 60\""),
       "week 2, session 1: \"workout\" should be a workout's id, like \"ss-60\"."},
      {with(s10, "day", "\"First\""), "week 2, session 1: \"day\" should be \"first\" or \"last\"."},
      {with(s10, "note", "\"" + std::string(201, 'n') + "\""),
       "week 2, session 1: the note is over 200 characters."},
      {with(s10, "zz", "1"),
       "week 2, session 1: unknown field \"zz\". Check its spelling against docs/agents/writing-plans.md."},
      {with({"weeks", "0", "sessions", "0"}, "race", "true"), "week 1, session 1: a test can't be a race."},
  };
  for (const auto& c : cases) EXPECT_EQ(problemOf(c.text), c.message) << c.text;
  // Of two misspelt keys only the first in order is named.
  EXPECT_EQ(problemOf(with({}, "zeta", "1").insert(1, "\"alpha\":1,")),
            "unknown field \"alpha\". Check its spelling against docs/agents/writing-plans.md.");
}

TEST(PlanFile, TheRulesOfTraining) {
  const auto loads = [](std::vector<double> values, bool repeat = false) {
    TrainingPlan plan = decodeJSON(basePlan());
    plan.weeks.resize(values.size(), plan.weeks.back());
    for (std::size_t i = 0; i < values.size(); ++i) plan.weeks[i].load = values[i];
    plan.repeats = repeat;
    try {
      PlanFile::check(plan);
    } catch (const PlanFile::Problem& p) {
      return p.message();
    }
    return std::string();
  };
  EXPECT_EQ(loads({0.8, 0.9, 1.0, 0.6, 0.9, 1.0}), "");
  EXPECT_EQ(
      loads({0.8, 0.9, 1.0, 0.9, 0.9, 1.0}),
      "Weeks 2 to 5 are all hard: make one week in every four easier (a load at most 85% of the hardest).");
  EXPECT_EQ(loads({1.0, 1.0, 1.0}), "");  // three weeks are not held to it

  TrainingPlan plan = decodeJSON(basePlan());
  const auto problem = [&] {
    for (std::size_t i = 0; i < plan.weeks.size(); ++i) plan.weeks[i].load = i % 4 == 3 ? 0.5 : 1;
    try {
      PlanFile::check(plan);
    } catch (const PlanFile::Problem& p) {
      return p.message();
    }
    return std::string();
  };
  const PlanWeek easy{"Easy", 0.5, std::nullopt, {{PlanKind::recovery}}};
  const PlanWeek tested{"Test", 0.5, std::nullopt, {{PlanKind::test}}};
  plan.weeks = std::vector<PlanWeek>(6, easy);
  EXPECT_EQ(problem(), "");  // six weeks may go without a test
  plan.weeks.push_back(easy);
  EXPECT_EQ(
      problem(),
      "A plan this long needs an FTP test (\"kind\": \"test\") in week 1 or 2 and then every 4 to 6 weeks.");
  plan.weeks[2] = tested;
  EXPECT_EQ(problem(), "The first FTP test should be in week 1 or 2, not week 3.");
  plan.weeks[2] = easy;
  plan.weeks[0] = tested;
  plan.weeks[3] = tested;
  EXPECT_EQ(problem(), "The tests in weeks 1 and 4 should be 4 to 6 weeks apart.");
  plan.weeks[3] = easy;
  EXPECT_EQ(problem(), "The last test, in week 1, is more than 6 weeks before the end: add another.");
  plan.weeks.resize(8, easy);
  plan.repeats = true;
  EXPECT_EQ(problem(),
            "Going round again, the test in week 1 and the next in week 1 should be 4 to 6 weeks apart.");
  plan.weeks[4] = tested;
  EXPECT_EQ(problem(), "");
}

TEST(PlanFile, WeekAndSessionLimits) {
  std::string weeks = "[";
  for (int i = 0; i < 25; ++i)
    weeks += std::string(i ? "," : "") + R"({"phase":"W","load":)" + (i % 4 == 3 ? "0.5" : "1") +
             R"(,"sessions":[{"kind":")" + (i % 5 == 0 ? "test" : "endurance") + R"("}]})";
  EXPECT_EQ(problemOf(with({}, "weeks", weeks + "]")), "Has 25 weeks; a plan is at most 24.");
  const std::string trimmed = weeks.substr(0, weeks.rfind(",{")) + "]";
  EXPECT_EQ(problemOf(with({}, "weeks", trimmed)), "");
  std::string seven = "[";
  for (int i = 0; i < 7; ++i) seven += std::string(i ? "," : "") + R"({"kind":"tempo"})";
  EXPECT_EQ(decodeText(with({"weeks", "2"}, "sessions", seven + "]")).weeks[2].sessions.size(), 7u);
}

class PlanFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("tavik-plans-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
  std::string planWith(const std::string& id, std::optional<int> order = {}) {
    std::string text = with({}, "id", "\"" + id + "\"");
    return order
               ? JSONValue::parse(text).canonicalText().insert(1, "\"order\":" + std::to_string(*order) + ",")
               : text;
  }
  std::filesystem::path folder;
};

TEST_F(PlanFolder, ReadsEveryUsableFileAndReportsTheRest) {
  write("b.json", planWith("same"));
  write("a.json", planWith("same"));
  write("C.JSON", planWith("loud"));
  write("d.json.bak", planWith("skipped"));
  write("notes.txt", "hello");
  write("e.json", with({}, "name", "\"" + std::string(41, 'n') + "\""));
  write("f.json", std::string(PlanFile::mostBytes + 1, ' '));
  std::filesystem::create_directory(folder / "g.json");
  const auto read = PlanCatalog::read(folder, Origin::imported);
  ASSERT_EQ(read.plans.size(), 2u);
  EXPECT_EQ(read.plans[0].id, "loud");  // "C.JSON" sorts before lower-case names
  EXPECT_EQ(read.plans[1].id, "same");
  EXPECT_EQ(read.plans[1].origin, Origin::imported);
  EXPECT_EQ(read.problems,
            (std::vector<std::string>{"b.json: the id \"same\" is already taken by another plan.",
                                      "e.json: The name is over 40 characters.", "f.json: Couldn't be read.",
                                      "g.json: Couldn't be read."}));
  const auto none = PlanCatalog::read(folder / "missing", Origin::imported);
  EXPECT_TRUE(none.plans.empty());
  EXPECT_TRUE(none.problems.empty());
}

TEST_F(PlanFolder, TheProgramsPlansGoByOrderThenID) {
  write("1.json", planWith("b-plan"));
  write("2.json", planWith("two", 2));
  write("3.json", planWith("a-plan"));
  write("4.json", planWith("one", 1));
  const auto bundle = PlanCatalog::bundle({folder / "absent", folder});
  std::vector<std::string> ids;
  for (const auto& plan : bundle.plans) ids.push_back(plan.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"one", "two", "a-plan", "b-plan"}));
  EXPECT_EQ(bundle.plans[0].origin, Origin::library);
  EXPECT_EQ(PlanCatalog::bundle({folder / "absent"}).problems,
            std::vector<std::string>{"There's no Plans folder in the app."});
}

TEST(PlanCatalog, ShippedPlansAllPassTheChecks) {
  const auto& bundled = PlanCatalog::bundled();
  EXPECT_TRUE(bundled.problems.empty()) << bundled.problems.front();
  ASSERT_GE(bundled.plans.size(), 4u);
  for (const auto& plan : bundled.plans) {
    EXPECT_EQ(plan.origin, Origin::library);
    EXPECT_NO_THROW(PlanFile::check(plan)) << plan.id;
    EXPECT_TRUE(plan.order) << plan.id;
  }
  // The source tree's copy holds the same plans as the one beside the program.
  const auto source = PlanCatalog::bundle({PlanCatalog::sources().back()});
  EXPECT_EQ(source.plans, bundled.plans);
  TrainingPlan mine = bundled.plans.front();
  mine.origin = Origin::imported;
  EXPECT_EQ(PlanCatalog::find(mine.id, {mine})->origin, Origin::library);
  mine.id = "mine";
  EXPECT_EQ(PlanCatalog::find("mine", {mine}), mine);
  EXPECT_FALSE(PlanCatalog::find("nobody", {mine}));
}

}  // namespace
}  // namespace tavik
