#include "TavikCore/Roster/BanterLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace tavik {
namespace {

using B = BanterEvent;
using P = Personality;

bool has(P p, B e, std::string_view line) {
  const auto& lines = BanterLines::lines(p, e);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(BanterLines, CountsPerPersonalityAndEvent) {
  // Rows: warmup … lostToYou; columns in personality order.
  const int counts[18][8] = {{3, 3, 3, 3, 3, 3, 3, 3}, {2, 2, 2, 2, 2, 2, 2, 2}, {4, 3, 3, 2, 3, 3, 3, 2},
                             {4, 3, 3, 2, 3, 3, 3, 2}, {3, 3, 3, 3, 2, 3, 2, 2}, {2, 2, 2, 2, 2, 2, 1, 2},
                             {2, 2, 2, 2, 1, 2, 1, 2}, {3, 2, 2, 2, 2, 2, 2, 2}, {4, 2, 2, 2, 2, 2, 2, 2},
                             {2, 2, 2, 2, 2, 1, 1, 2}, {3, 2, 2, 1, 1, 2, 1, 2}, {2, 2, 2, 1, 1, 2, 2, 2},
                             {3, 3, 2, 3, 2, 2, 2, 2}, {1, 1, 1, 1, 1, 1, 1, 2}, {2, 2, 2, 2, 2, 2, 1, 2},
                             {3, 2, 3, 1, 2, 3, 3, 2}, {3, 2, 2, 2, 2, 2, 1, 2}, {3, 2, 2, 2, 2, 2, 1, 2}};
  std::size_t total = 0;
  for (auto p : allCases<P>()) {
    for (auto e : allCases<B>()) {
      auto n = BanterLines::lines(p, e).size();
      auto row = static_cast<int>(e);
      std::size_t expected = row < 18 ? counts[row][static_cast<int>(p)] : 2;
      EXPECT_EQ(n, expected) << rawValue(p) << " " << rawValue(e);
      total += n;
    }
  }
  EXPECT_EQ(total, 483u);
  EXPECT_EQ(BanterLines::lines(P::coach, B::leading).size(), 1u);
  EXPECT_EQ(BanterLines::lines(P::philosopher, B::halfway).size(), 2u);
}

TEST(BanterLines, PlaceholdersAreTheKnownOnesInTheirCounts) {
  std::map<std::string, int> uses;
  std::set<std::string_view> distinct;
  const std::regex placeholder(R"(\{(\w+)\})");
  for (auto p : allCases<P>()) {
    for (auto e : allCases<B>()) {
      for (auto line : BanterLines::lines(p, e)) {
        std::string text(line);
        std::set<std::string> inLine;
        for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) {
          inLine.insert((*it)[1]);
        }
        for (const auto& name : inLine) ++uses[name];
        distinct.insert(line);
      }
    }
  }
  EXPECT_EQ(uses, (std::map<std::string, int>{{"user", 58},
                                              {"gap", 4},
                                              {"grade", 7},
                                              {"len", 4},
                                              {"left", 2},
                                              {"route", 18},
                                              {"seg", 32},
                                              {"boost", 16},
                                              {"pr", 16},
                                              {"cad", 6}}));
  EXPECT_EQ(distinct.size(), 483u);
}

TEST(BanterLines, QuotedLinesStandAsWritten) {
  EXPECT_TRUE(has(P::roaster, B::warmup, "Morning, {user}. I've had an espresso and a grudge. You?"));
  EXPECT_TRUE(has(P::deadpan, B::start, "Race mode engaged. Probability of your victory: low."));
  EXPECT_TRUE(has(P::deadpan, B::passedYou, "You have been passed by a toaster with ambition."));
  EXPECT_TRUE(has(P::roaster, B::youPassed, "Enjoy it, {user}. I'm just letting you feel something."));
  EXPECT_TRUE(has(P::roaster, B::climbAhead, "{grade} percent ahead. This is where I say goodbye."));
  EXPECT_TRUE(has(P::friendly, B::climbAhead, "{grade} percent? That's not for big lads like me."));
  EXPECT_TRUE(has(P::coach, B::effortStart, "Effort starting. Settle in for the first thirty seconds."));
  EXPECT_TRUE(
      has(P::philosopher, B::effortEnd, "It is finished. Breathe. It was never as heavy as you thought."));
  EXPECT_TRUE(has(P::friendly, B::harder, "More power! You're a machine!"));
  EXPECT_TRUE(has(P::roaster, B::easier, "Dialling it back? Your legs have filed a formal complaint."));
  EXPECT_TRUE(has(P::coach, B::lowCadence, "Cadence is {cad}. Try a little faster, it spares the legs."));
  EXPECT_TRUE(has(P::deadpan, B::leading, "Gap: {gap}. Margin: comfortable. Emotion: none."));
  EXPECT_TRUE(has(P::chaotic, B::trailing, "I'm not slow, I'm conserving content."));
  EXPECT_TRUE(has(P::coach, B::idle, "Drink every ten minutes or so. Your future self will thank you."));
  EXPECT_TRUE(has(P::philosopher, B::halfway, "Half done, half to do. Both are now."));
  EXPECT_TRUE(has(P::deadpan, B::finalKm, "{left} remaining. Initiating finishing subroutine."));
  EXPECT_TRUE(has(P::rival, B::attack, "Sting time!"));
  EXPECT_TRUE(has(P::hype, B::start, "Lights, camera, Rocco!"));
  EXPECT_TRUE(has(P::hype, B::beatYou, "And the winner is... Rocco! Who saw that coming? Me."));
  EXPECT_TRUE(has(P::deadpan, B::lostToYou, "Defeat registered. Requesting firmware update."));
  EXPECT_TRUE(has(P::coach, B::forkAhead, "Route choice coming. Hills build strength, flats build speed."));
  EXPECT_TRUE(has(P::roaster, B::routeChoice, "{route}? Brave. Daft, but brave."));
  EXPECT_TRUE(has(P::roaster, B::turnAround, "Unbelievable. Wrong way, lads. Follow the tourist."));
  EXPECT_TRUE(has(P::rival, B::coverAttack, "There you go! I'm with you, {user}, let's race!"));
  EXPECT_TRUE(has(P::chaotic, B::cracked, "My legs have left the chat."));
  EXPECT_TRUE(has(P::roaster, B::segmentTaken, "{seg}? Mine now. Try not to cry."));
  EXPECT_TRUE(has(P::friendly, B::segmentLost, "You smashed {seg}! Brilliant riding."));
  EXPECT_TRUE(has(P::deadpan, B::powerUp, "{boost} deployed."));
  EXPECT_TRUE(has(P::philosopher, B::leadOut, "I carry the wind for another. This is service."));
  EXPECT_TRUE(has(P::coach, B::yourPR, "New {pr} record. That's real fitness, {user}."));
  EXPECT_TRUE(has(P::rival, B::jerseyYou, "Leader's jersey suits you. Shame."));
}

TEST(BanterLines, EventTextFormsAndSituations) {
  EXPECT_EQ(allCases<B>().size(), 29u);
  EXPECT_EQ(fromRawValue<B>("warmup"), B::warmup);
  EXPECT_FALSE(fromRawValue<B>("Warmup"));
  EXPECT_FALSE(fromRawValue<B>("warm-up"));
  EXPECT_EQ(situation(B::warmup), "You're both rolling out in the neutral warm-up before the race starts.");
  EXPECT_EQ(situation(B::jerseyYou), "The human is wearing the leader's jersey for climbs or sprints.");
  EXPECT_EQ(situation(B::turnAround),
            "The human took the other road at a fork, so you had to turn round and chase.");
}

}  // namespace
}  // namespace tavik
