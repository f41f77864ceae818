// The race simulator's report and its console summary.
#include <gtest/gtest.h>

#include "TavikCore/Bots/RaceSim.h"

namespace tavik {
namespace {

RaceSim::Finisher finisher(std::string name, std::int64_t place, std::optional<double> time) {
  RaceSim::Finisher f;
  f.name = std::move(name);
  f.place = place;
  f.time = time;
  f.wkg = 3.456;
  return f;
}

TEST(RaceSimReport, SummaryLines) {
  RaceSim::Report report;
  RaceSim::Finisher first = finisher("Marguerite Bot", 7, 59.6);
  first.archetype = BotArchetype::diesel;
  RaceSim::Finisher second = finisher("Ana", 12, std::nullopt);
  second.isPerson = true;
  second.wkg = 3;
  report.finishers = {first, second, finisher("Örjan", 13, 3725)};
  report.tactics = {{RaceTactic::sitIn, 2}, {RaceTactic::attack, 5}, {RaceTactic::tempo, 2}};
  report.finishGroups = 2;
  report.wonAlone = true;
  report.strongestWon = false;
  report.aloneSeconds = {{"Zed", 10.2}, {"Ana", 59.9}};
  const std::string expected =
      "   7. Marguerite B 3.46 W/kg  1:00  " + BotArchetypes::title(BotArchetype::diesel) +
      "\n"
      "  12. Ana          3.00 W/kg  DNF  \u2190 person\n"
      "  13. Örjan        3.46 W/kg  1:02:05\n"
      "  tactics: attack 5, sitIn 2, tempo 2\n"
      "  groups at the finish: 2 \u00B7 won alone: true \u00B7 strongest bot won: false\n"
      "  Ana rode alone for 59 s\n"
      "  Zed rode alone for 10 s";
  EXPECT_EQ(report.summary(), expected);
  EXPECT_EQ(report.attacks(), 5);
}

TEST(RaceSimReport, AnEmptyReportAndLongFields) {
  RaceSim::Report empty;
  EXPECT_EQ(empty.summary(),
            "  tactics: \n  groups at the finish: 0 \u00B7 won alone: false \u00B7 strongest bot won: false");
  EXPECT_EQ(empty.attacks(), 0);

  RaceSim::Report many;
  for (int i = 1; i <= 20; ++i) many.finishers.push_back(finisher("Rider " + std::to_string(i), i, 100 + i));
  const std::string text = many.summary();
  EXPECT_NE(text.find("14. Rider 14"), std::string::npos);
  EXPECT_EQ(text.find("Rider 15"), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 15);
}

}  // namespace
}  // namespace tavik
