// The race log, the story told from it, and head-to-head rivals.
#include <gtest/gtest.h>

#include "TavikCore/Race/RaceLog.h"
#include "TavikCore/Race/RaceRivals.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

using S = RaceLog::Second;

// n entries that drafted, at full matches, in the leading group.
RaceLog steady(std::size_t n) {
  RaceLog log;
  for (std::size_t i = 0; i < n; ++i)
    log.add(S{double(i), 10.0 * double(i), 1, true, false, 5, 5, std::nullopt});
  return log;
}

Standing row(std::string id, std::int64_t position, std::optional<double> time, bool isYou = false) {
  Standing s;
  s.id = s.name = std::move(id);
  s.position = position;
  s.time = time;
  s.isYou = isYou;
  return s;
}

std::vector<std::string> symbols(const RaceStory::Telling& t) {
  std::vector<std::string> out;
  for (const auto& l : t.lines) out.push_back(l.symbol);
  return out;
}

TEST(RaceLog, StoredForm) {
  RaceLog log = steady(2);
  log.seconds[1].gapAhead = 4.5;
  EXPECT_EQ(RaceLog::read(JSONValue::parse(log.json().canonicalText())), log);
  EXPECT_THROW(RaceLog::read(JSONValue::parse(R"({"seconds": [{"t": 1}]})")), MapDecodeError);
}

TEST(RaceStory, ShortLogsAndTheDraft) {
  EXPECT_EQ(RaceStory::tell(steady(29), {}, "me"), RaceStory::Telling{});
  RaceLog log = steady(30);
  for (auto& s : log.seconds) s.drafting = false;
  const auto told = RaceStory::tell(log, {}, "me");
  EXPECT_EQ(symbols(told), (std::vector<std::string>{"person.3.fill", "wind"}));
  EXPECT_EQ(told.lines[1].text, "You sat in the draft for 0% of the race.");
  EXPECT_EQ(told.tip,
            "Find a wheel: you were out in the wind for most of it. Ride right behind someone and ease off "
            "until you hold the gap.");
}

TEST(RaceStory, TipForRidersOnTheFront) {
  RaceLog log = steady(100);
  for (std::size_t i = 0; i < 26; ++i) log.seconds[i].front = true;
  EXPECT_EQ(RaceStory::tell(log, {}, "me").tip,
            "Sit in more: you were on the front for 26% of the race. Let others do some of the work.");
}

TEST(RaceStory, Splits) {
  const auto split = [](std::size_t run, double matches, double gap = 3.5) {
    RaceLog log = steady(100);
    for (std::size_t i = 20; i < 20 + run; ++i) log.seconds[i].gapAhead = gap;
    log.seconds[20].matches = matches;
    return RaceStory::tell(log, {}, "me");
  };
  EXPECT_EQ(split(44, 1).lines[0].symbol, "wind");
  EXPECT_EQ(split(45, 1).lines[0].text, "The race split at 0.2 km and you were behind it.");
  EXPECT_EQ(split(45, 1, 3.0).lines[0].symbol, "wind");
  EXPECT_EQ(split(45, 0.19).lines[0].text,
            "The race split at 0.2 km and you were behind it, with your matches gone.");
  EXPECT_EQ(split(45, 0.2).lines[0].text, "The race split at 0.2 km and you were behind it.");
  EXPECT_EQ(split(45, 0.24).tip,
            "Save a match: you were empty when the group went. Sit in for longer before you spend it.");
  EXPECT_EQ(split(45, 0.25).tip,
            "Watch the front when the road changes: splits happen on climbs and after the sprints.");
  // Without a split the front-group line needs more than nine in ten entries in the leading group.
  RaceLog log = steady(100);
  for (std::size_t i = 0; i < 10; ++i) log.seconds[i].gapAhead = 1;
  EXPECT_NE(RaceStory::tell(log, {}, "me").lines[0].symbol, "person.3.fill");
  log.seconds[9].gapAhead.reset();
  EXPECT_EQ(RaceStory::tell(log, {}, "me").lines[0].symbol, "person.3.fill");
}

TEST(RaceStory, FrontAndMatches) {
  const auto front = [](std::size_t n, std::size_t early, std::size_t late) {
    RaceLog log = steady(n);
    for (std::size_t i = 0; i < early; ++i) log.seconds[i].front = true;
    for (std::size_t i = 0; i < late; ++i) log.seconds[n - 1 - i].front = true;
    for (const auto& l : RaceStory::tell(log, {}, "me").lines)
      if (l.symbol == "figure.outdoor.cycle") return l.text;
    return std::string();
  };
  EXPECT_EQ(front(700, 120, 0), "You were on the front for 2 of the first 10 minutes.");
  EXPECT_EQ(front(300, 150, 0), "You were on the front for 2 of the first 5 minutes.");
  EXPECT_EQ(front(2000, 0, 59), "");
  EXPECT_EQ(front(2000, 0, 60), "You did 1 minute on the front.");
  EXPECT_EQ(front(2000, 0, 120), "You did 2 minutes on the front.");

  const auto matches = [](std::vector<double> levels) {
    RaceLog log = steady(100);
    for (std::size_t i = 0; i < levels.size(); ++i)
      for (std::size_t k = 0; k < 10; ++k) log.seconds[i * 10 + k].matches = levels[i];
    for (const auto& l : RaceStory::tell(log, {}, "me").lines)
      if (l.symbol == "flame.fill") return l.text;
    return std::string();
  };
  EXPECT_EQ(matches({0.05, 0.3, 0.05}), "You emptied your matches once, at 0.0 km.");
  EXPECT_EQ(matches({0.05, 0.31, 0.05, 0.5, 0.05, 0.5, 0.05}),
            "You emptied your matches 4 times (0.0 km, 0.2 km, 0.4 km).");
  EXPECT_EQ(matches({}), "");
}

TEST(RaceStory, WinsPlacesAndSprintTip) {
  const auto told = [](std::vector<Standing> standings) {
    return RaceStory::tell(steady(100), standings, "me");
  };
  auto t = told({row("me", 1, 100, true)});
  EXPECT_EQ(t.lines[2].text, "You won the sprint from a group of 1.");
  EXPECT_EQ(t.lines[3].text, "You finished 1st of 1.");
  t = told({row("a", 1, 100), row("me", 2, 103, true)});
  EXPECT_EQ(t.lines[2].text, "a won alone, 3 s clear.");
  t = told({row("a", 1, 100), row("b", 2, 101.9), row("me", 3, 101.95, true), row("c", 4, 102)});
  EXPECT_EQ(t.lines[2].text, "a won the sprint from a group of 3.");
  EXPECT_EQ(t.tip, "You were close in the sprint: try going a few seconds earlier, from a wheel, next time.");
  t = told({row("a", 1, 100), row("b", 2, 100), row("c", 3, 100), row("d", 4, 100), row("e", 5, 100),
            row("me", 6, 101, true)});
  EXPECT_FALSE(t.tip);
  t = told({row("a", 1, std::nullopt), row("me", 2, std::nullopt, true)});
  EXPECT_EQ(symbols(t), (std::vector<std::string>{"person.3.fill", "wind", "flag.checkered"}));
  EXPECT_FALSE(t.tip);
}

TEST(RaceRivals, IdsOutcomesPicksAndLines) {
  EXPECT_EQ(RaceRivals::id(std::nullopt, "k1"), "race:k1");
  EXPECT_EQ(RaceRivals::id("c7", "k1"), "race:cast:c7");
  EXPECT_EQ(RaceRivals::id("", "k1"), "race:cast:");
  const auto noCast = [](const std::string&) { return std::optional<std::string>(); };
  EXPECT_TRUE(RaceRivals::outcomes({row("a", 1, 10)}, "me", noCast).empty());
  EXPECT_TRUE(RaceRivals::outcomes({row("a", 1, 10), row("me", 2, std::nullopt)}, "me", noCast).empty());
  const std::vector<Standing> race{
      row("ahead", 1, 10),         row("dnfAhead", 2, std::nullopt), row("me", 3, 12),
      row("behind", 4, 13),        row("dnf", 5, std::nullopt),      row("bot1", 6, 20),
      row("bot2", 7, std::nullopt)};
  const auto cast = [](const std::string& id) {
    return id.starts_with("bot") ? std::optional<std::string>("c7") : std::nullopt;
  };
  EXPECT_EQ(RaceRivals::outcomes(race, "me", cast),
            (std::map<std::string, bool>{
                {"race:ahead", false}, {"race:behind", true}, {"race:dnf", true}, {"race:cast:c7", true}}));
  const std::map<std::string, HeadToHead> records{{"race:a", {3, 3}},  {"race:b", {2, 1}},
                                                  {"race:c", {5, 4}},  {"race:d", {1, 0}},
                                                  {"other:e", {3, 3}}, {"race:f", {1, 2}}};
  EXPECT_EQ(RaceRivals::pick(records, 9), (std::vector<std::string>{"race:a", "race:c", "race:b", "race:f"}));
  EXPECT_EQ(RaceRivals::pick(records, 2), (std::vector<std::string>{"race:a", "race:c"}));
  EXPECT_TRUE(RaceRivals::pick(records, 0).empty());
  EXPECT_EQ(RaceRivals::line({0, 0}, "Blue"), "All square with Blue, 0\u20130");
  EXPECT_EQ(RaceRivals::line({3, 1}, "Blue"), "You lead Blue 3\u20131");
  EXPECT_EQ(RaceRivals::line({1, 3}, "Blue"), "Blue leads you 3\u20131");
  EXPECT_EQ(HeadToHead::read(HeadToHead{4, 2}.json()), (HeadToHead{4, 2}));
  EXPECT_THROW(HeadToHead::read(JSONValue::parse(R"({"wins": 1})")), MapDecodeError);
}

}  // namespace
}  // namespace tavik
