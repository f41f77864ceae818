#include "TavikCore/Workouts/WorkoutImport.h"

#include <gtest/gtest.h>

#include <string>

namespace tavik {
namespace {

using Role = WorkoutStep::Role;
using Kind = WorkoutImport::Failure::Kind;

Bytes bytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

std::string zwo(const std::string& elements, const std::string& head = "<name>Hills</name>") {
  return "<workout_file>" + head + "<workout>" + elements + "</workout></workout_file>";
}

Workout readZWO(const std::string& elements) {
  return WorkoutImport::read(bytes(zwo(elements)), "a.zwo", 250);
}

std::optional<Kind> failure(const std::string& text, const std::string& name, double ftp = 250) {
  try {
    WorkoutImport::read(bytes(text), name, ftp);
  } catch (const WorkoutImport::Failure& f) {
    return f.kind;
  }
  return std::nullopt;
}

TEST(WorkoutImport, FileNamesChooseTheReader) {
  EXPECT_EQ(readZWO("<SteadyState Duration='600' Power='0.95'/>").name, "Hills");
  EXPECT_NO_THROW(
      WorkoutImport::read(bytes(zwo("<SteadyState Duration='600' Power='0.95'/>")), "A.ZWO", 250));
  EXPECT_NO_THROW(WorkoutImport::read(bytes("[COURSE DATA]\n0 50\n10 50\n"), "a.txt", 250));
  try {
    WorkoutImport::read(bytes(""), "ride.fit", 250);
    FAIL();
  } catch (const WorkoutImport::Failure& f) {
    EXPECT_EQ(f, WorkoutImport::Failure(Kind::unknownFormat, "fit"));
    EXPECT_EQ(f.message(), "Tavik reads its own .json workout files and .zwo, .erg and .mrc ones, not .fit.");
  }
  EXPECT_EQ(failure("", "noextension"), Kind::unknownFormat);
  EXPECT_EQ(WorkoutImport::Failure(Kind::tooLong).message(), "That workout is over six hours long.");
}

TEST(WorkoutImport, ZWOFailures) {
  EXPECT_EQ(failure("<workout_file><name>x</name></workout_file>", "a.zwo"), Kind::unreadable);
  EXPECT_EQ(failure("<workout_file><workout>", "a.zwo"), Kind::unreadable);
  EXPECT_EQ(failure(zwo("<textevent timeoffset='0' message='hi'/>"), "a.zwo"), Kind::empty);
  // Entity declarations are refused outright, internal or external.
  EXPECT_EQ(failure("<!DOCTYPE w [<!ENTITY a 'aaaa'>]><workout_file><workout><SteadyState Duration='60' "
                    "Power='1'/></workout></workout_file>",
                    "a.zwo"),
            Kind::unreadable);
  EXPECT_EQ(failure("<!DOCTYPE w [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><workout_file><name>&x;</name>"
                    "<workout><SteadyState Duration='60' Power='1'/></workout></workout_file>",
                    "a.zwo"),
            Kind::unreadable);
}

TEST(WorkoutImport, ZWOElements) {
  auto s = readZWO(
               "<SteadyState Duration='600' Power='0.95'/>"
               "<SteadyState Duration='4000' Power='0.95'/>"
               "<steadystate duration='600' power='0.55' Cadence='0'/>"
               "<Cooldown Duration='300' PowerLow='0.4' PowerHigh='0.7' Cadence='85.9'/>"
               "<MaxEffort Duration='20' Cadence='120'/>"
               "<FreeRide Duration='60' FlatRoad='1'/>"
               "<Ramp Duration='120' PowerLow='0.5' PowerHigh='1.3'/>"
               "<Unknown Duration='60'/>")
               .steps();
  ASSERT_EQ(s.size(), 7u);
  EXPECT_EQ(s[0].role, Role::work);
  EXPECT_EQ(s[0].cue, WorkoutStep::Cue::effort);
  EXPECT_EQ(s[0].label, "Threshold");
  EXPECT_EQ(s[1].role, Role::steady);
  EXPECT_EQ(s[2].role, Role::rest);
  EXPECT_EQ(s[2].label, "Easy");
  EXPECT_FALSE(s[2].cadence);
  EXPECT_EQ(s[3].role, Role::cooldown);
  EXPECT_EQ(s[3].from, 0.7);
  EXPECT_EQ(s[3].to, 0.4);
  EXPECT_EQ(s[3].cadence, 85);
  EXPECT_EQ(s[4].label, "Max effort");
  EXPECT_FALSE(s[4].cadence);
  EXPECT_EQ(s[4].free, true);
  EXPECT_EQ(s[4].from, 1.7);
  EXPECT_EQ(s[5].label, "Free ride");
  EXPECT_EQ(s[5].free, true);
  EXPECT_EQ(s[6].role, Role::work);
  EXPECT_EQ(s[6].label, "Anaerobic");
}

TEST(WorkoutImport, ZWOIntervals) {
  auto noRest = readZWO("<IntervalsT Repeat='3' OnDuration='30' OffDuration='0' OnPower='1.2'/>").steps();
  ASSERT_EQ(noRest.size(), 3u);
  for (const auto& s : noRest) {
    EXPECT_EQ(s.role, Role::work);
    EXPECT_EQ(s.set, 1);
    EXPECT_EQ(s.repCount, 3);
  }
  EXPECT_EQ(readZWO("<IntervalsT Repeat='500' OnDuration='10' OffDuration='10'/>").steps().size(), 200u);
  auto once = readZWO(
                  "<IntervalsT Repeat='0' Cadence='100' CadenceResting='85' PowerHigh='1.1' "
                  "PowerLow='0.4'/>"
                  "<SteadyState Duration='60' Power='0.7'/>")
                  .steps();
  ASSERT_EQ(once.size(), 3u);
  EXPECT_EQ(once[0].from, 1.1);
  EXPECT_EQ(once[0].cadence, 100);
  EXPECT_EQ(once[1].from, 0.4);
  EXPECT_EQ(once[1].cadence, 85);
}

TEST(WorkoutImport, NamesNotesAndStableIds) {
  std::string doc =
      "<workout_file><name>  First  </name><name>Second</name><description>"
      "  Why &amp; how \n</description><workout><SteadyState Duration='600' Power='0.95'/>"
      "</workout></workout_file>";
  Workout a = WorkoutImport::read(bytes(doc), "x.zwo", 250);
  EXPECT_EQ(a.name, "First");
  EXPECT_EQ(a.note, "Why & how");
  EXPECT_EQ(a.origin, Workout::Origin::imported);
  EXPECT_EQ(a.focus, Workout::Focus::threshold);
  EXPECT_EQ(a.summary, "1 effort of up to 10:00, to 95%");
  EXPECT_EQ(a.id.rfind("import-", 0), 0u);
  EXPECT_EQ(WorkoutImport::read(bytes(doc), "y.xml", 100).id, a.id);
  // The id is the FNV-1a digest of the name and "role|s|f|t" of each step.
  EXPECT_EQ(WorkoutImport::stableID("", {}), "cbf29ce484222325");
  WorkoutStep s;
  s.role = Role::work;
  s.seconds = 600.7;
  s.from = s.to = 0.5;
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (char c : std::string("Hwork|600|500|500")) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(h));
  EXPECT_EQ(WorkoutImport::stableID("H", {s}), hex);
  // Names fall back to the file name and are cut to 60 characters.
  EXPECT_EQ(WorkoutImport::read(bytes(zwo("<SteadyState Duration='60' Power='1'/>", "<name> </name>")),
                                "Over.Unders.zwo", 250)
                .name,
            "Over.Unders");
  auto longName = WorkoutImport::read(
      bytes(zwo("<SteadyState Duration='60' Power='1'/>", "<name>" + std::string(70, 'n') + "</name>")),
      "a.zwo", 250);
  EXPECT_EQ(longName.name, std::string(60, 'n'));
}

TEST(WorkoutImport, Tables) {
  // Watts with the file's own threshold: the two rows at minute 5 change the target at once.
  std::string erg =
      "[COURSE HEADER]\nFTP = 200\nMINUTES WATTS\n[END COURSE HEADER]\n[COURSE DATA]\r\n"
      "0 100\r\n5\t100\r\n5, 250\n10 250\n[END COURSE DATA]\n";
  auto w = WorkoutImport::read(bytes(erg), "Hills.erg", 300);
  ASSERT_EQ(w.steps().size(), 2u);
  EXPECT_EQ(w.name, "Hills");
  EXPECT_EQ(w.steps()[0].role, Role::warmup);
  EXPECT_EQ(w.steps()[0].label, "Warm up");
  EXPECT_EQ(w.steps()[0].from, 0.5);
  EXPECT_EQ(w.steps()[1].role, Role::work);
  EXPECT_EQ(w.steps()[1].cue, WorkoutStep::Cue::effort);
  EXPECT_EQ(w.steps()[1].from, 1.25);
  EXPECT_EQ(w.steps()[1].seconds, 300);

  auto percent = WorkoutImport::read(bytes("[COURSE HEADER]\nMINUTES PERCENT\nDESCRIPTION = Hill repeats\n"
                                           "[END COURSE HEADER]\n[COURSE DATA]\n0 50\n10 50\n"),
                                     "Hills.mrc", 999);
  ASSERT_EQ(percent.steps().size(), 1u);
  EXPECT_EQ(percent.steps()[0].from, 0.5);
  EXPECT_EQ(percent.steps()[0].seconds, 600);
  EXPECT_EQ(percent.name, "Hill repeats");

  // Watts without a threshold of the file's: at least 50 W, so 40 W riders get 1/50.
  auto low = WorkoutImport::read(bytes("FILE NAME = other.erg\n[COURSE DATA]\n0 50\n10 50\n"), "x.erg", 40);
  EXPECT_EQ(low.steps()[0].from, 1.0);
  EXPECT_EQ(low.name, "other");

  // Latin-1 text reads too; a single row is no workout.
  std::string latin = "DESCRIPTION = Caf\xe9\n[COURSE DATA]\n0 100\n10 100\n";
  EXPECT_EQ(WorkoutImport::read(bytes(latin), "a.erg", 200).name, "Caf\u00e9");
  EXPECT_EQ(failure("[COURSE DATA]\n0 100\n", "a.erg"), Kind::empty);
  EXPECT_EQ(failure("[COURSE DATA]\n0 100\nten 5\n", "a.mrc"), Kind::empty);
}

TEST(WorkoutImport, TablesGroupLikeEfforts) {
  std::string erg =
      "MINUTES PERCENT\n[COURSE DATA]\n0 100\n2 100\n2 50\n3 50\n3 100.5\n5 100.5\n5 120\n7 120\n";
  auto steps = WorkoutImport::read(bytes(erg), "a.erg", 200).steps();
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].set, 1);
  EXPECT_EQ(steps[2].set, 1);
  EXPECT_EQ(steps[3].set, 2);
}

TEST(WorkoutImport, TidyAndLimits) {
  auto w = readZWO(
      "<SteadyState Duration='600' Power='0.1'/><SteadyState Duration='60' Power='4.0'/>"
      "<SteadyState Duration='0.5' Power='1'/><SteadyState Duration='600' Power='0.5'/>");
  ASSERT_EQ(w.steps().size(), 3u);
  EXPECT_EQ(w.steps()[0].from, 0.3);
  EXPECT_EQ(w.steps()[0].label, "Warm up");
  EXPECT_EQ(w.steps()[1].from, 2.5);
  EXPECT_EQ(w.steps()[2].role, Role::cooldown);
  EXPECT_EQ(w.steps()[2].label, "Cool down");
  auto one = readZWO("<SteadyState Duration='600' Power='0.5'/>");
  EXPECT_EQ(one.steps()[0].role, Role::warmup);
  EXPECT_EQ(readZWO("<SteadyState Duration='21600' Power='0.7'/>").duration(), 21600);
  EXPECT_EQ(failure(zwo("<SteadyState Duration='21601' Power='0.7'/>"), "a.zwo"), Kind::tooLong);
}

TEST(WorkoutImport, Numbers) {
  EXPECT_EQ(WorkoutImport::number(" 1.5\t"), 1.5);
  EXPECT_EQ(WorkoutImport::number("+2e3"), 2000);
  EXPECT_EQ(WorkoutImport::number("1000000"), 1e6);
  EXPECT_FALSE(WorkoutImport::number("1000001"));
  EXPECT_FALSE(WorkoutImport::number("inf"));
  EXPECT_FALSE(WorkoutImport::number("nan"));
  EXPECT_FALSE(WorkoutImport::number("1,5"));
  EXPECT_FALSE(WorkoutImport::number("1.5\n"));
  EXPECT_FALSE(WorkoutImport::number(""));
}

}  // namespace
}  // namespace tavik
