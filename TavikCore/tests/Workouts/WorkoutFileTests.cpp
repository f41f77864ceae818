#include "TavikCore/Workouts/WorkoutFile.h"

#include <gtest/gtest.h>

#include <string>

namespace tavik {
namespace {

using Role = WorkoutStep::Role;

Bytes bytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}
std::string text(const Bytes& b) {
  return std::string(b.begin(), b.end());
}

std::string file(const std::string& steps, const std::string& extra = "") {
  return R"({"format": "tavik-workout", "version": 1, "id": "w-1", "name": "W")" + extra + R"(, "steps": )" +
         steps + "}";
}

WorkoutFile::Entry decode(const std::string& json, Workout::Origin origin = Workout::Origin::imported) {
  return WorkoutFile::decode(bytes(json), origin);
}

std::string problem(const std::string& json) {
  try {
    decode(json);
  } catch (const WorkoutFile::Problem& p) {
    return p.message;
  }
  return "(no problem)";
}

TEST(WorkoutFile, RefusesFilesWithOneSentence) {
  const std::pair<std::string, std::string> cases[] = {
      {"{\n\"format\": 1,\n  oops}", "Not valid JSON (line 3): check for a missing comma, quote or bracket."},
      {"[1]", "Should be one JSON object, { \u2026 }, holding a workout."},
      {R"({"version": 1})", "Not a Tavik workout: it needs \"format\": \"tavik-workout\"."},
      {R"({"format": 5})", "\"format\" should be text in quotes."},
      {R"({"format": "tavik-workout"})", "Needs \"version\": 1."},
      {R"({"format": "tavik-workout", "version": 2})",
       "Written for a newer Tavik (version 2); this one reads version 1."},
      {R"({"format": "tavik-workout", "version": 0})", "Has \"version\": 0; the first version is 1."},
      {R"({"format": "tavik-workout", "version": 1})", "Needs an \"id\", like \"my-hill-repeats\"."},
      {R"({"format": "tavik-workout", "version": 1, "id": "w", "name": "   "})",
       "Needs a \"name\", like \"My Hill Repeats\"."},
      {R"({"format": "tavik-workout", "version": 1, "id": "w", "name": null})",
       "Needs a \"name\", like \"My Hill Repeats\"."},
      {R"({"format": "tavik-workout", "version": 1, "id": "w", "name": ")" + std::string(61, 'n') + "\"}",
       "The name is over 60 characters."},
      {file("[]", R"(, "test": "yes")"), "\"test\" can only be \"ramp\" (the FTP ramp test)."},
      {file("[]", R"(, "focus": "Tempo")"),
       "unknown focus \"Tempo\". Use one of: recovery, endurance, tempo, sweet-spot, threshold, vo2, "
       "anaerobic, "
       "sprint, cadence, climbing, mixed, test."},
      {file("[]"), "Needs \"steps\": a list of at least one step."},
      {file("[1]"), "step 1 should be an object, { \"type\": \u2026 }."},
      {file(R"([{"duration": 60, "power": 50}])"),
       "step 1: needs a \"type\": warmup, work, rest, steady, cooldown, ramp, set."},
      {file(R"([{"type": "sprint"}])"),
       "step 1: unknown type \"sprint\". Use warmup, work, rest, steady, cooldown, ramp, set."},
      {file(R"([{"type": "ramp", "duration": 60, "power": 50}])"),
       "step 1: \"ramp\" steps belong to the ramp test (\"test\": \"ramp\")."},
      {file(R"([{"type": "work", "duration": 0, "power": 90}])"),
       "step 1: needs a \"duration\": seconds (90) or minutes and seconds (\"1:30\")."},
      {file(R"([{"type": "work", "duration": "0:00", "power": 90}])"),
       "step 1: needs a \"duration\": seconds (90) or minutes and seconds (\"1:30\")."},
      {file(R"([{"type": "work", "duration": 60, "power": "95"}])"), "step 1: \"power\" should be a number."},
      {file(R"([{"type": "work", "duration": 60, "power": true}])"), "step 1: \"power\" should be a number."},
      {file(R"([{"type": "work", "duration": 60, "power": 2e9}])"), "step 1: \"power\" is out of range."},
      {file(R"([{"type": "work", "duration": 60}])"),
       "step 1: give either \"power\" (one target) or \"from\" and \"to\" (a ramp), as a percentage of FTP."},
      {file(R"([{"type": "work", "duration": 60, "power": 90, "from": 80}])"),
       "step 1: give either \"power\" (one target) or \"from\" and \"to\" (a ramp), as a percentage of FTP."},
      {file(R"([{"type": "work", "duration": 60, "power": 0.95}])"),
       "step 1: a target of 0.95% is out of range: use 20 to 300 (percent of FTP, so 95 not 0.95)."},
      {file(R"([{"type": "work", "duration": 60, "from": 50, "to": 300.5}])"),
       "step 1: a target of 300.5% is out of range: use 20 to 300 (percent of FTP, so 95 not 0.95)."},
      {file(R"([{"type": "work", "duration": 60, "power": 90, "cue": "hard"}])"),
       "step 1: unknown cue \"hard\". Use effort, sprint, climb, spin, steady."},
      {file(R"([{"type": "work", "duration": 60, "power": 90, "cadence": 90.5}])"),
       "step 1: \"cadence\" should be a whole number."},
      {file(R"([{"type": "work", "duration": 60, "power": 90, "cadence": 201}])"),
       "step 1: a cadence of 201 rpm is out of range (30 to 200)."},
      {file(R"([{"type": "work", "duration": 60, "power": 90, "heartZone": 6}])"),
       "step 1: \"heartZone\" should be a heart-rate zone from 1 to 5."},
      {file(R"([{"type": "work", "duration": 60, "power": 90, "free": 1}])"),
       "step 1: \"free\" should be true or false."},
      {file(R"([{"type": "work", "duration": 60, "power": 90, "label": 3}])"),
       "step 1: \"label\" should be text in quotes."},
      {file(R"([{"type": "work", "duration": 60, "power": 90, "calls": {}}])"),
       "step 1: \"calls\" should be a list, [ \u2026 ]."},
      {file(R"([{"type": "work", "duration": 60, "power": 90, "firstCalls": []}])"),
       "step 1: \"firstCalls\" and \"lastCalls\" belong to steps in a set."},
      {file(R"([{"type": "work", "duration": 60, "power": 90, "zone": 2, "note": 1}])"),
       "step 1: unknown fields \"note\", \"zone\"."},
      {file(
           R"([{"type": "work", "duration": 60, "power": 90}, {"type": "rest", "duration": 60, "power": 50, "x": 1}])"),
       "step 2: unknown field \"x\"."},
      {file(R"([{"type": "work", "duration": 60, "power": 90}])", R"(, "colour": "red")"),
       "unknown field \"colour\"."},
      {file(R"([{"type": "work", "duration": 60, "power": 90, "calls": [5]}])"),
       "step 1, call 1 should be an object, { \"at\": 0, \"text\": \u2026 }."},
      {file(
           R"([{"type": "work", "duration": 60, "power": 90, "calls": [{"at": 0, "toGo": 5, "text": "GO"}]}])"),
       "step 1, call 1: give exactly one of \"at\" (seconds after the step starts), \"toGo\" (before it "
       "ends) or "
       "\"before\" (before it starts)."},
      {file(R"([{"type": "work", "duration": 60, "power": 90, "calls": [{"text": "GO"}]}])"),
       "step 1, call 1: give exactly one of \"at\" (seconds after the step starts), \"toGo\" (before it "
       "ends) or "
       "\"before\" (before it starts)."},
      {file(R"([{"type": "work", "duration": 60, "power": 90, "calls": [{"toGo": -1, "text": "GO"}]}])"),
       "step 1, call 1: \"toGo\" can't be negative."},
      {file(
           R"([{"type": "work", "duration": 60, "power": 90, "calls": [{"at": 0, "text": "GO", "style": "loud"}]}])"),
       "step 1, call 1: unknown style \"loud\". Use go, push, info, relax, done."},
      {file(
           R"([{"type": "work", "duration": 60, "power": 90, "calls": [{"at": 0}, {"at": 1, "text": " "}]}])"),
       "step 1, call 1: needs \"text\": the big words on screen."},
      {file(R"([{"type": "work", "duration": 60, "power": 90, "calls": [{"at": 0, "text": ")" +
            std::string(41, 'A') + R"("}]}])"),
       "step 1, call 1: \"text\" is 41 characters; keep it to about 22 (40 at most)."},
      {file(
           R"([{"type": "work", "duration": 60, "power": 90, "calls": [{"at": 0, "text": "GO", "detail": ")" +
           std::string(101, 'a') + R"("}]}])"),
       "step 1, call 1: \"detail\" is 101 characters; keep it to about 48 (100 at most)."},
      {file(R"([{"type": "work", "duration": 60, "power": 90, "calls": [{"at": 0, "text": "GO", "say": ")" +
            std::string(241, 'a') + R"("}]}])"),
       "step 1, call 1: \"say\" is 241 characters; keep it to a sentence or two."},
      {file(R"([{"type": "set", "repeat": 51, "steps": [{"type": "work", "duration": 60, "power": 90}]}])"),
       "step 1: \"repeat\" should be from 1 to 50."},
      {file(R"([{"type": "set", "repeat": 0, "steps": [{"type": "work", "duration": 60, "power": 90}]}])"),
       "step 1: \"repeat\" should be from 1 to 50."},
      {file(R"([{"type": "set", "steps": []}])"),
       "step 1: a set needs \"steps\": what to ride each time round."},
      {file(R"([{"type": "set", "steps": [{"type": "rest", "duration": 60, "power": 50}]}])"),
       "step 1: a set needs at least one \"work\" step."},
      {file(
           R"([{"type": "work", "duration": 60, "power": 90}, {"type": "set", "steps": [{"type": "set"}]}])"),
       "step 2, step 1: a set can't hold another set."},
      {file(
           R"([{"type": "set", "steps": [{"type": "work", "duration": 60, "power": 90}], "between": [{"type": "rest", "duration": 60, "power": 50, "calls": [{"at": 0}]}]}])"),
       "step 1, between step 1, call 1: needs \"text\": the big words on screen."},
      {file(
           R"([{"type": "set", "steps": [{"type": "work", "duration": 60, "power": 90, "lastCalls": [{"before": 1, "text": "X", "y": 1}]}]}])"),
       "step 1, step 1, lastCalls 1: unknown field \"y\"."},
      {file(R"([{"type": "steady", "duration": "6:00:01", "power": 50}])"),
       "It's 6:00:01 long; a workout can be up to six hours."},
      {file(R"([{"type": "work", "duration": 60, "power": 90}])",
            R"(, "finish": {"text": "DONE", "style": "go"})"),
       "finish: unknown field \"style\"."},
      {file(R"([{"type": "work", "duration": 60, "power": 90}])", R"(, "finish": "DONE")"),
       "\"finish\" should be an object, { \u2026 }."},
  };
  for (const auto& [json, message] : cases) EXPECT_EQ(problem(json), message) << json;
}

TEST(WorkoutFile, Ids) {
  for (const std::string& bad :
       std::vector<std::string>{"my--repeats", "-x", "x-", "My-Repeats", "", std::string(61, 'a')}) {
    std::string json = R"({"format": "tavik-workout", "version": 1.0, "id": ")" + bad + R"("})";
    EXPECT_EQ(problem(json), "The id \"" + bad +
                                 "\" won't do: use lowercase letters, digits and single hyphens, like "
                                 "\"my-hill-repeats\".")
        << bad;
  }
  auto good = R"({"format": "tavik-workout", "version": 1, "id": "a1-b2", "name": " \t Hills \n",
                  "steps": [{"type": "work", "duration": 60, "power": 90}]})";
  EXPECT_EQ(decode(good).workout.name, "Hills");
  EXPECT_EQ(decode(good).workout.id, "a1-b2");
}

TEST(WorkoutFile, Times) {
  auto seconds = [](const std::string& duration) {
    return decode(file(R"([{"type": "steady", "duration": )" + duration + R"(, "power": 60}])"))
        .workout.steps()[0]
        .seconds;
  };
  EXPECT_EQ(seconds("90"), 90);
  EXPECT_EQ(seconds("\"1:30\""), 90);
  EXPECT_EQ(seconds("\" 1 : 30 \""), 90);
  EXPECT_EQ(seconds("\"90:00\""), 5400);
  EXPECT_EQ(seconds("\"1:00:00\""), 3600);
  EXPECT_EQ(seconds("90.25"), 90.25);
  for (std::string bad : {"\"90\"", "\"1:60\"", "\"1::30\"", "\"-1:30\"", "\"1:2:3:4\"", "\"a:30\"", "[]"}) {
    EXPECT_EQ(problem(file(R"([{"type": "steady", "duration": )" + bad + R"(, "power": 60}])")),
              "step 1: \"duration\" should be seconds (90) or minutes and seconds (\"1:30\").")
        << bad;
  }
  EXPECT_EQ(problem(file(R"([{"type": "steady", "duration": "99999999999:00", "power": 60}])")),
            "step 1: \"duration\" is out of range.");
  auto at =
      decode(
          file(R"([{"type": "work", "duration": 600, "power": 90, "calls": [{"at": "1:30", "text": "X"}]}])"))
          .workout.steps()[0]
          .calls->at(0)
          .anchor;
  EXPECT_EQ(at, (ScriptLine::Anchor{ScriptLine::Anchor::Kind::start, 90}));
}

TEST(WorkoutFile, ReadsStepsWithTheirDefaults) {
  auto entry = decode(file(R"([
      {"type": "warmup", "duration": "10:00", "from": 50, "to": 75, "cue": "spin"},
      {"type": "work", "duration": 60, "power": 95, "cadence": 90, "heartZone": null, "free": false,
       "calls": []},
      {"type": "rest", "duration": 60, "power": 50, "heartZone": 2,
       "calls": [{"at": 0, "text": " EASY\t"}, {"before": 5, "text": "NEXT"}]},
      {"type": "work", "duration": 60, "power": 100,
       "calls": [{"at": 0, "text": "GO"}, {"at": 1, "text": "PUSH", "detail": "d", "say": "s", "style": "info"}]}
    ])",
                           R"(, "focus": "sweetSpot", "order": 3, "note": "why")"));
  const Workout& w = entry.workout;
  EXPECT_EQ(entry.order, 3);
  EXPECT_EQ(w.focus, Workout::Focus::sweetSpot);
  EXPECT_EQ(w.note, "why");
  EXPECT_EQ(w.origin, Workout::Origin::imported);
  ASSERT_EQ(w.steps().size(), 4u);
  const auto& s = w.steps();
  EXPECT_EQ(s[0].label, "Opener");
  EXPECT_EQ(s[0].cue, WorkoutStep::Cue::spin);
  EXPECT_EQ(s[0].from, 0.5);
  EXPECT_EQ(s[0].to, 0.75);
  EXPECT_FALSE(s[0].calls);
  EXPECT_EQ(s[1].label, "Effort");
  EXPECT_EQ(s[1].cue, WorkoutStep::Cue::effort);
  EXPECT_EQ(s[1].cadence, 90);
  EXPECT_FALSE(s[1].heartZone);
  EXPECT_EQ(s[1].free, false);
  ASSERT_TRUE(s[1].calls);
  EXPECT_TRUE(s[1].calls->empty());
  EXPECT_EQ(s[2].label, "Easy");
  EXPECT_EQ(s[2].heartZone, 2);
  EXPECT_EQ(s[2].calls->at(0).call, CoachCall::relax("EASY"));
  EXPECT_EQ(s[2].calls->at(1).call.style, CoachCall::Style::info);
  EXPECT_EQ(s[3].calls->at(0).call, CoachCall::go("GO"));
  EXPECT_EQ(s[3].calls->at(1).call, CoachCall::info("PUSH", "d", "s"));
  // Lone work steps are sets of their own; the summary is written for the workout.
  EXPECT_EQ(s[3].set, 2);
  EXPECT_EQ(s[3].setCount, 2);
  EXPECT_EQ(w.summary, "2 efforts of up to 1:00, to 100%");
  EXPECT_EQ(decode(file(R"([{"type": "work", "duration": 60, "power": 90}])", R"(, "summary": "")"))
                .workout.summary,
            "");
  EXPECT_EQ(decode(file(R"([{"type": "work", "duration": 60, "power": 90}])"), Workout::Origin::library)
                .workout.origin,
            Workout::Origin::library);
}

TEST(WorkoutFile, SetsExpandWithTheirCalls) {
  auto w = decode(file(R"([
      {"type": "warmup", "duration": 60, "power": 50},
      {"type": "set", "repeat": 3,
       "steps": [{"type": "work", "duration": 60, "power": 100,
                  "calls": [{"at": 0, "text": "REP {rep} OF {reps}"}],
                  "firstCalls": [{"at": 0, "text": "FIRST"}],
                  "lastCalls": [{"at": 0, "text": "LAST {rep}"}]},
                 {"type": "rest", "duration": 30, "power": 50}],
       "between": [{"type": "steady", "duration": 20, "power": 60,
                    "firstCalls": [{"at": 0, "text": "B1"}], "lastCalls": [{"at": 0, "text": "B{rep}"}]}]},
      {"type": "set", "steps": [{"type": "work", "duration": 45, "power": 110}]}
    ])"))
               .workout;
  std::vector<Role> roles;
  for (const auto& s : w.steps()) roles.push_back(s.role);
  EXPECT_EQ(roles, (std::vector<Role>{Role::warmup, Role::work, Role::rest, Role::steady, Role::work,
                                      Role::rest, Role::steady, Role::work, Role::rest, Role::work}));
  const auto& s = w.steps();
  EXPECT_EQ(s[1].calls->at(0).call.text, "FIRST");
  EXPECT_EQ(s[4].calls->at(0).call.text, "REP 2 OF 3");
  EXPECT_EQ(s[7].calls->at(0).call.text, "LAST 3");
  EXPECT_EQ(s[3].calls->at(0).call.text, "B1");
  EXPECT_EQ(s[6].calls->at(0).call.text, "B2");
  EXPECT_EQ(s[7].set, 1);
  EXPECT_EQ(s[7].rep, 3);
  EXPECT_EQ(s[7].repCount, 3);
  EXPECT_EQ(s[9].set, 2);
  EXPECT_EQ(s[9].work, 4);
  EXPECT_EQ(w.focus, Workout::Focus::threshold);

  // With one repetition the last calls win over the first ones.
  auto once = decode(file(R"([{"type": "set", "steps": [{"type": "work", "duration": 60, "power": 90,
      "firstCalls": [{"at": 0, "text": "F"}], "lastCalls": [{"at": 0, "text": "L"}]}]}])"))
                  .workout;
  EXPECT_EQ(once.steps()[0].calls->at(0).call.text, "L");
}

TEST(WorkoutFile, RampTestsAndLengths) {
  auto ramp =
      decode(
          file(
              R"([{"type": "ramp", "duration": 60, "power": 60}, {"type": "ramp", "duration": 60, "power": 66, "label": "Step 2"}])",
              R"(, "test": "ramp", "focus": "endurance")"))
          .workout;
  EXPECT_EQ(ramp.focus, Workout::Focus::test);
  EXPECT_EQ(ramp.origin, Workout::Origin::test);
  EXPECT_EQ(ramp.steps()[0].label, "Step 1");
  EXPECT_EQ(decode(file(R"([{"type": "steady", "duration": "6:00:00", "power": 50}])")).workout.duration(),
            21600);
  EXPECT_EQ(WorkoutFile::focusNamed("sweet-spot"), Workout::Focus::sweetSpot);
  EXPECT_EQ(WorkoutFile::focusNamed("sweetSpot"), Workout::Focus::sweetSpot);
  EXPECT_FALSE(WorkoutFile::focusNamed("Tempo"));
  EXPECT_EQ(WorkoutFile::focusName(Workout::Focus::vo2), "vo2");
}

TEST(WorkoutFile, NumbersLabelsAndStyles) {
  EXPECT_EQ(WorkoutFile::number(95), "95");
  EXPECT_EQ(WorkoutFile::number(87.5), "87.5");
  EXPECT_EQ(WorkoutFile::number(0.95), "0.95");
  EXPECT_EQ(WorkoutFile::number(33.333333), "33.33");
  EXPECT_EQ(WorkoutFile::number(95.5), "95.5");
  EXPECT_EQ(WorkoutFile::number(-0.001), "0");
  EXPECT_EQ(WorkoutFile::defaultLabel(Role::ramp, WorkoutStep::Cue::steady, 7), "Step 7");
  EXPECT_EQ(WorkoutFile::defaultLabel(Role::cooldown, WorkoutStep::Cue::steady, 0), "Cool down");
  using K = ScriptLine::Anchor::Kind;
  using S = CoachCall::Style;
  EXPECT_EQ(WorkoutFile::defaultStyle(Role::work, {K::start, 0}), S::go);
  EXPECT_EQ(WorkoutFile::defaultStyle(Role::work, {K::start, 1}), S::push);
  EXPECT_EQ(WorkoutFile::defaultStyle(Role::work, {K::ahead, 0}), S::info);
  EXPECT_EQ(WorkoutFile::defaultStyle(Role::ramp, {K::end, 5}), S::push);
  EXPECT_EQ(WorkoutFile::defaultStyle(Role::cooldown, {K::start, 0}), S::relax);
  EXPECT_EQ(WorkoutFile::defaultStyle(Role::steady, {K::start, 0}), S::info);
}

WorkoutStep step(Role role, double seconds, double from, double to, std::string label) {
  WorkoutStep s;
  s.role = role;
  s.seconds = seconds;
  s.from = from;
  s.to = to;
  s.cue = role == Role::work ? WorkoutStep::Cue::effort : WorkoutStep::Cue::steady;
  s.label = std::move(label);
  return s;
}

TEST(WorkoutFile, WritesForPeople) {
  std::vector<WorkoutStep> steps{
      step(Role::warmup, 600, 0.5, 0.75, "Warm up"), step(Role::work, 240, 0.955, 0.955, "Effort"),
      step(Role::rest, 45, 0.5, 0.5, "Easy"), step(Role::work, 240, 0.955, 0.955, "Effort"),
      step(Role::cooldown, 3600, 0.6, 0.4, "Cool \"down\"\t\x01")};
  steps[1].set = steps[3].set = 4;
  steps[2].cue = WorkoutStep::Cue::spin;
  steps[2].calls = std::vector<ScriptLine>{};
  steps[3].calls = std::vector<ScriptLine>{ScriptLine::at(0, CoachCall::go("GO")),
                                           ScriptLine::at(0, CoachCall::push("HARD", "d", "say it")),
                                           ScriptLine::toGo(90, CoachCall::push("ALMOST"))};
  Workout w("my-w", "Mine", Workout::Focus::sweetSpot, "", Workout::numbered(steps), Workout::Origin::built,
            "because", CoachCall::done("DONE", std::nullopt, "well done"));
  const std::string expected =
      "{\n"
      "  \"format\": \"tavik-workout\",\n"
      "  \"version\": 1,\n"
      "  \"id\": \"my-w\",\n"
      "  \"name\": \"Mine\",\n"
      "  \"focus\": \"sweet-spot\",\n"
      "  \"note\": \"because\",\n"
      "  \"order\": 2,\n"
      "  \"steps\": [\n"
      "    { \"type\": \"warmup\", \"duration\": \"10:00\", \"from\": 50, \"to\": 75 },\n"
      "    {\n"
      "      \"type\": \"set\",\n"
      "      \"steps\": [\n"
      "        { \"type\": \"work\", \"duration\": \"4:00\", \"power\": 95.5 },\n"
      "        { \"type\": \"rest\", \"duration\": \"0:45\", \"power\": 50, \"cue\": \"spin\", \"calls\": [] "
      "},\n"
      "        {\n"
      "          \"type\": \"work\", \"duration\": \"4:00\", \"power\": 95.5,\n"
      "          \"calls\": [\n"
      "            { \"at\": 0, \"text\": \"GO\" },\n"
      "            { \"at\": 0, \"style\": \"push\", \"text\": \"HARD\", \"detail\": \"d\", \"say\": \"say "
      "it\" },\n"
      "            { \"toGo\": \"1:30\", \"text\": \"ALMOST\" }\n"
      "          ]\n"
      "        }\n"
      "      ]\n"
      "    },\n"
      "    { \"type\": \"cooldown\", \"duration\": \"1:00:00\", \"from\": 60, \"to\": 40, \"label\": \"Cool "
      "\\\"down\\\"\\t\\u0001\" }\n"
      "  ],\n"
      "  \"finish\": { \"text\": \"DONE\", \"say\": \"well done\" }\n"
      "}\n";
  EXPECT_EQ(text(WorkoutFile::encode(w, 2)), expected);

  // Reading it back gives the same workout, with the summary written for it.
  auto back = WorkoutFile::decode(WorkoutFile::encode(w, 2), Workout::Origin::built);
  EXPECT_EQ(back.order, 2);
  Workout expectedBack = w.described();
  expectedBack.finish->style = CoachCall::Style::done;
  EXPECT_EQ(back.workout, expectedBack);
}

TEST(WorkoutFile, RoundTripsEveryBuiltInKindOfStep) {
  const std::string source = file(R"([
      {"type": "ramp", "duration": 90.5, "power": 60, "label": "Step 1"},
      {"type": "ramp", "duration": 60, "power": 66, "label": "Second"},
      {"type": "set", "repeat": 2,
       "steps": [{"type": "rest", "duration": 30, "power": 50},
                 {"type": "work", "duration": 30, "power": 33.33, "cue": "sprint", "free": true, "cadence": 120,
                  "calls": [{"toGo": 10, "text": "{rep}"}]}]},
      {"type": "set", "steps": [{"type": "work", "duration": 60, "power": 90, "heartZone": 3}]}
    ])",
                                  R"(, "test": "ramp", "summary": "S")");
  Workout first = decode(source).workout;
  std::string written = text(WorkoutFile::encode(first));
  Workout second = WorkoutFile::decode(bytes(written), first.origin).workout;
  EXPECT_EQ(second, first);
  EXPECT_EQ(text(WorkoutFile::encode(second)), written);
  EXPECT_NE(written.find("\"test\": \"ramp\""), std::string::npos);
  EXPECT_EQ(written.find("\"focus\""), std::string::npos);
  EXPECT_EQ(written.find("\"label\": \"Step 1\""), std::string::npos);
  EXPECT_NE(written.find("\"duration\": 90.5"), std::string::npos);
  // The lone work step of a set of one is written as a plain step.
  EXPECT_EQ(second.steps().back().set, 2);

  Workout focusTest("t", "T", Workout::Focus::test, "x", {step(Role::work, 60, 1, 1, "Effort")},
                    Workout::Origin::imported);
  EXPECT_NE(text(WorkoutFile::encode(focusTest)).find("\"focus\": \"test\""), std::string::npos);
}

}  // namespace
}  // namespace tavik
