#include "TavikCore/Workouts/WorkoutZWO.h"

#include <gtest/gtest.h>

#include "TavikCore/Workouts/WorkoutImport.h"

namespace tavik {
namespace {

using Role = WorkoutStep::Role;

WorkoutStep step(Role role, double seconds, double from, double to = -1) {
  WorkoutStep s;
  s.role = role;
  s.seconds = seconds;
  s.from = from;
  s.to = to < 0 ? from : to;
  s.cue = role == Role::work ? WorkoutStep::Cue::effort : WorkoutStep::Cue::steady;
  s.label = "L";
  return s;
}

Workout make(std::vector<WorkoutStep> steps, std::string name = "W") {
  return Workout("w", std::move(name), Workout::Focus::sweetSpot, "", Workout::numbered(std::move(steps)),
                 Workout::Origin::built);
}

std::vector<std::string> tags(const Workout& w) {
  std::vector<std::string> out;
  for (const auto& e : WorkoutZWO::elements(w)) out.push_back(e.tag);
  return out;
}

std::string text(const Bytes& b) {
  return std::string(b.begin(), b.end());
}

TEST(WorkoutZWO, IntervalsAreFoundInRuns) {
  std::vector<WorkoutStep> steps{step(Role::warmup, 600, 0.5, 0.75)};
  for (int i = 0; i < 5; ++i) {
    steps.push_back(step(Role::work, 60, 1.2));
    steps.push_back(step(Role::rest, 60, 0.5));
  }
  steps.push_back(step(Role::cooldown, 300, 0.7, 0.4));
  auto elements = WorkoutZWO::elements(make(steps));
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[0].tag, "Warmup");
  EXPECT_EQ(elements[1], (WorkoutZWO::Element{"IntervalsT",
                                              {{"Repeat", "5"},
                                               {"OnDuration", "60"},
                                               {"OffDuration", "60"},
                                               {"OnPower", "1.2"},
                                               {"OffPower", "0.5"}},
                                              600,
                                              600}));
  EXPECT_EQ(elements[2].attributes[1], (std::pair<std::string, std::string>{"PowerLow", "0.7"}));
  EXPECT_EQ(elements[2].attributes[2], (std::pair<std::string, std::string>{"PowerHigh", "0.4"}));

  EXPECT_EQ(tags(make({step(Role::work, 60, 1.2), step(Role::rest, 60, 0.5)})),
            (std::vector<std::string>{"SteadyState", "SteadyState"}));
  EXPECT_EQ(tags(make({step(Role::work, 60, 1.0, 1.2), step(Role::rest, 60, 0.5),
                       step(Role::work, 60, 1.0, 1.2), step(Role::rest, 60, 0.5)})),
            (std::vector<std::string>{"Ramp", "SteadyState", "Ramp", "SteadyState"}));
  WorkoutStep zone = step(Role::work, 60, 1.2);
  zone.heartZone = 4;
  EXPECT_EQ(tags(make({zone, step(Role::rest, 60, 0.5), zone, step(Role::rest, 60, 0.5)})).size(), 4u);
  // 60, 60.4 and 61 s: the first two pairs repeat, the third is its own.
  auto uneven = make({step(Role::work, 60, 1.2), step(Role::rest, 60, 0.5), step(Role::work, 60.4, 1.2),
                      step(Role::rest, 60, 0.5), step(Role::work, 61, 1.2), step(Role::rest, 60, 0.5)});
  EXPECT_EQ(tags(uneven), (std::vector<std::string>{"IntervalsT", "SteadyState", "SteadyState"}));
  EXPECT_EQ(WorkoutZWO::elements(uneven)[0].attributes[0].second, "2");
}

TEST(WorkoutZWO, ElementsOfSingleSteps) {
  WorkoutStep free20 = step(Role::work, 20, 1.7), free40 = step(Role::work, 40, 1.7);
  free20.free = free40.free = true;
  WorkoutStep cadence = step(Role::warmup, 300, 0.6);
  cadence.cadence = 90;
  EXPECT_EQ(WorkoutZWO::element(free20, 0).tag, "MaxEffort");
  EXPECT_EQ(WorkoutZWO::element(free40, 0).tag, "FreeRide");
  EXPECT_EQ(WorkoutZWO::element(cadence, 0),
            (WorkoutZWO::Element{
                "SteadyState", {{"Duration", "300"}, {"Power", "0.6"}, {"Cadence", "90"}}, 0, 300}));
  EXPECT_EQ(WorkoutZWO::element(step(Role::steady, 60, 0.5, 0.7), 0).tag, "Ramp");
  EXPECT_EQ(WorkoutZWO::seconds(0.4), "1");
  EXPECT_EQ(WorkoutZWO::seconds(90.5), "91");
  EXPECT_EQ(WorkoutZWO::power(0.8999), "0.9");
  EXPECT_EQ(WorkoutZWO::power(1.0), "1.0");
  EXPECT_EQ(WorkoutZWO::power(0.3333), "0.333");
  EXPECT_EQ(WorkoutZWO::power(1.05), "1.05");
}

TEST(WorkoutZWO, EscapesTextAndControlCharacters) {
  EXPECT_EQ(WorkoutZWO::escape("a&b<c>\"d'\r\n\te"), "a&amp;b&lt;c&gt;&quot;d&apos;   e");
  // Other control characters have no place in XML: they are written as spaces.
  EXPECT_EQ(WorkoutZWO::escape(std::string("x\x01y\x1f", 4)), "x y ");
  Workout w = make({step(Role::steady, 60, 0.6)}, std::string("A & B\nC\x02", 8));
  std::string doc = text(WorkoutZWO::encode(w, "Tavik"));
  EXPECT_NE(doc.find("<name>A &amp; B C </name>"), std::string::npos);
  EXPECT_NO_THROW(WorkoutImport::zwo(WorkoutZWO::encode(w, "Tavik")));
}

TEST(WorkoutZWO, TextEvents) {
  WorkoutStep hr = step(Role::steady, 300, 0.6);
  hr.heartZone = 2;
  auto events = WorkoutZWO::textEvents(make({step(Role::warmup, 300, 0.5), hr}));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], (WorkoutZWO::TextEvent{300, "Heart rate zone 2"}));

  WorkoutStep four = step(Role::work, 4, 1.0), ten = step(Role::work, 10, 1.0),
              first = step(Role::steady, 60, 0.5);
  four.calls = std::vector<ScriptLine>{ScriptLine::toGo(2, CoachCall::go("X"))};
  ten.calls = std::vector<ScriptLine>{ScriptLine::at(10, CoachCall::go("X")),
                                      ScriptLine::at(0, CoachCall::go("Y", ""))};
  first.calls = std::vector<ScriptLine>{ScriptLine::ahead(30, CoachCall::go("X"))};
  auto skipped = WorkoutZWO::textEvents(make({first, four, ten}));
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped[0], (WorkoutZWO::TextEvent{64, "Y"}));
}

TEST(WorkoutZWO, WholeDocument) {
  std::vector<WorkoutStep> steps{step(Role::warmup, 120, 0.5, 0.7)};
  for (int i = 0; i < 3; ++i) {
    steps.push_back(step(Role::work, 60, 1.2));
    steps.push_back(step(Role::rest, 60, 0.5));
  }
  steps[5].calls = std::vector<ScriptLine>{ScriptLine::at(45, CoachCall::push("HOLD", "last one"))};
  Workout w("w", "Over", Workout::Focus::sweetSpot, "Summary", Workout::numbered(steps),
            Workout::Origin::built, "Note");
  const std::string expected =
      "<workout_file>\n"
      "    <author>Tavik</author>\n"
      "    <name>Over</name>\n"
      "    <description>Summary. Note</description>\n"
      "    <sportType>bike</sportType>\n"
      "    <tags>\n"
      "        <tag name=\"SWEET-SPOT\"/>\n"
      "    </tags>\n"
      "    <workout>\n"
      "        <Warmup Duration=\"120\" PowerLow=\"0.5\" PowerHigh=\"0.7\"/>\n"
      "        <IntervalsT Repeat=\"3\" OnDuration=\"60\" OffDuration=\"60\" OnPower=\"1.2\" "
      "OffPower=\"0.5\">\n"
      "            <textevent timeoffset=\"285\" message=\"HOLD \u00b7 last one\"/>\n"
      "        </IntervalsT>\n"
      "    </workout>\n"
      "</workout_file>\n";
  EXPECT_EQ(text(WorkoutZWO::encode(w, "Tavik")), expected);
  Workout bare("w", "B", Workout::Focus::vo2, "", {step(Role::steady, 60, 0.6)}, Workout::Origin::built);
  EXPECT_NE(text(WorkoutZWO::encode(bare, "")).find("<description></description>"), std::string::npos);
  EXPECT_NE(text(WorkoutZWO::encode(bare, "")).find("<tag name=\"VO2\"/>"), std::string::npos);
}

TEST(WorkoutZWO, RoundTripThroughTheImporter) {
  std::string source =
      "<workout_file><name>Trip</name><workout>"
      "<Warmup Duration=\"600\" PowerLow=\"0.45\" PowerHigh=\"0.75\"/>"
      "<IntervalsT Repeat=\"4\" OnDuration=\"120\" OffDuration=\"60\" OnPower=\"1.1\" OffPower=\"0.5\" "
      "Cadence=\"95\"/>"
      "<SteadyState Duration=\"900\" Power=\"0.9\"/>"
      "<MaxEffort Duration=\"15\"/>"
      "<SteadyState Duration=\"300\" Power=\"0.65\"/>"
      "<Cooldown Duration=\"300\" PowerLow=\"0.65\" PowerHigh=\"0.4\"/>"
      "</workout></workout_file>";
  Workout first = WorkoutImport::read(Bytes(source.begin(), source.end()), "t.zwo", 250);
  Bytes written = WorkoutZWO::encode(first, "Tavik");
  Workout second = WorkoutImport::read(written, "t.zwo", 250);
  EXPECT_EQ(second.steps(), first.steps());
  EXPECT_EQ(second.id, first.id);
  // The description comes back as the note, so only the workout element repeats exactly.
  auto body = [](const Bytes& b) {
    std::string t(b.begin(), b.end());
    return t.substr(t.find("    <workout>"));
  };
  EXPECT_EQ(body(WorkoutZWO::encode(second, "Tavik")), body(written));
  EXPECT_EQ(second.note, first.summary);
}

TEST(WorkoutZWO, FileNames) {
  auto named = [](std::string id) {
    return WorkoutZWO::fileName(
        Workout(std::move(id), "n", Workout::Focus::mixed, "", {}, Workout::Origin::built));
  };
  EXPECT_EQ(named("my-hills"), "my-hills.zwo");
  EXPECT_EQ(named("import-1a2b"), "import-1a2b.zwo");
  EXPECT_EQ(named("../../etc/x"), "-..-etc-x.zwo");
  EXPECT_EQ(named(".."), "workout.zwo");
  EXPECT_EQ(named(""), "workout.zwo");
}

}  // namespace
}  // namespace tavik
