#include <gtest/gtest.h>

#include "ProgressTestSupport.h"
#include "TavikApp/Progress/Progress.h"
#include "TavikApp/Progress/RacingBook.h"
#include "TavikApp/Progress/WorldsBook.h"

namespace tavik {
namespace {

LaunchFlags flags(std::vector<std::string> args) {
  args.insert(args.begin(), "tavik");
  return LaunchFlags(std::move(args));
}

TEST(WorldsBook, TestTitlesOverrideTheWonTitles) {
  test::ScratchFolder folder;
  UserDefaults defaults(folder / "defaults.json");
  EXPECT_EQ(*WorldsBook(flags({"-tavik-titles", "2026-03-B,,2026-02-A"}), defaults).testTitles(),
            (std::vector<std::string>{"2026-03-B", "2026-02-A"}));
  RacingBook::publish({{}, {}, {{"2026-03-B", {}}}});
  WorldsBook empty(flags({"-tavik-titles", ""}), defaults);
  EXPECT_TRUE(empty.testTitles()->empty());
  EXPECT_EQ(empty.myWorn(1'775'000'000), WornTitles::mine({}, 1'775'000'000));
  WorldsBook won(flags({}), defaults);
  EXPECT_FALSE(won.testTitles());
  EXPECT_EQ(won.myWorn(1'775'000'000), WornTitles::mine({"2026-03-B"}, 1'775'000'000));
  RacingBook::publish({});
}

TEST(WorldsBook, TheWitnessIsStoredAtEveryNote) {
  test::ScratchFolder folder;
  UserDefaults defaults(folder / "defaults.json");
  EXPECT_TRUE(WorldsBook(flags({}), defaults).witness().winners.empty());
  defaults.set(WorldsBook::witnessKey, JSONValue::string("garbage"));
  WorldsBook book(flags({}), defaults);
  EXPECT_TRUE(book.witness().winners.empty());
  auto title = *WorldTitle::fromCode("2026-03-B");
  book.note(title, "AB");
  book.note(title, "CD");
  EXPECT_EQ(WorldsBook(flags({}), defaults).witness().winners.at("2026-03-B"), "cd");
}

TEST(JerseyTesting, PreviewFlagsRaiseButNeverLowerTheFacts) {
  auto t =
      JerseyTesting::from(flags({"-tavik-feats", "everest,first-win,flying", "-tavik-level", "+12",
                                 "-tavik-kit", "Not_Valid", "-tavik-kit-angle", "30.5", "-tavik-kit-try"}));
  EXPECT_EQ(t.level, 12);
  EXPECT_EQ(t.feats.size(), 2u);
  EXPECT_FALSE(t.pattern);
  EXPECT_EQ(t.angle, 30.5);
  EXPECT_TRUE(t.tryOn);
  JerseyFacts climber;
  climber.climbed = 9000;
  auto facts = t.facts(climber);
  EXPECT_EQ(facts.climbed, 9000);
  EXPECT_EQ(facts.raceWins, 1);
  EXPECT_EQ(facts.level, 12);

  auto plain =
      JerseyTesting::from(flags({"-tavik-level", "twelve", "-tavik-kit", "stripes", "-tavik-kit-angle"}));
  EXPECT_FALSE(plain.level);
  EXPECT_FALSE(plain.angle);  // the last argument has no value
  EXPECT_FALSE(plain.tryOn);
  EXPECT_EQ(plain.kit(Kit()).pattern, JerseyPattern::stripes());
  EXPECT_EQ(plain.facts(climber), climber);
}

TEST(JerseyTesting, ARaceWinCountsOnceFromTheBadge) {
  Progress p;
  p.badges["first_win"] = {};
  p.headToHead["x"] = {40, 0};
  EXPECT_EQ(p.jerseyFacts().raceWins, 1);
}

}  // namespace
}  // namespace tavik
