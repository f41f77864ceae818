#include "TavikCore/Peer/RaceEntrants.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

Bytes rider(std::uint8_t n) {
  return Bytes(32, n);
}
NetEvent crossing(std::uint8_t from, std::uint64_t race, std::int64_t lap = 1) {
  return NetEvent{NetEvent::Crossing{rider(from), CrossingMsg{race, CrossingMsg::Kind::lap, 0, lap, 10}}};
}
NetEvent start(std::uint8_t from, std::uint64_t race) {
  return NetEvent{NetEvent::Start{rider(from), StartMsg{race, 1.7e9}}};
}
NetEvent result(std::uint8_t from, std::uint64_t race) {
  return NetEvent{NetEvent::Result{rider(from), [&] {
                                     ResultMsg r;
                                     r.race = race;
                                     return r;
                                   }()}};
}
PeerSnapshot entrant(std::uint8_t key, std::optional<std::uint64_t> race, bool card = true) {
  PeerSnapshot p;
  p.key = rider(key);
  if (card) p.card = PeerCard();
  if (race) {
    p.state = RiderState();
    p.state->map = 1;
    p.state->race = *race;
  }
  return p;
}

TEST(RaceEntrants, OtherEventsAndOtherRacesPassAtOnce) {
  RaceEntrants e;
  for (const auto& event :
       {NetEvent{NetEvent::Thumbs{rider(1), {"ab", 8}}}, NetEvent{NetEvent::Lap{rider(1), LapMsg{}, {}}},
        NetEvent{NetEvent::Rating{rider(1), RatingMsg{}, {}, 0}}, start(1, 7)}) {
    EXPECT_TRUE(e.admit(event, 8));
  }
  EXPECT_EQ(e.waitingCount, 0);
  RaceEntrants none;
  EXPECT_TRUE(none.admit(crossing(1, 0), 0));
  EXPECT_TRUE(none.admit(crossing(1, 5), 0));
}

TEST(RaceEntrants, HeldUntilTheSenderShowsUpThenReleasedInOrder) {
  RaceEntrants e;
  EXPECT_FALSE(e.admit(start(1, 8), 8));
  EXPECT_FALSE(e.admit(crossing(2, 8), 8));
  EXPECT_FALSE(e.admit(crossing(1, 8, 2), 8));
  EXPECT_FALSE(e.admit(result(1, 8), 8));
  EXPECT_EQ(e.waitingCount, 4);

  // Another race's state, or a state without a card, makes nobody seen.
  EXPECT_TRUE(e.note({entrant(1, 9), entrant(2, 8, false), entrant(3, std::nullopt)}, 8).empty());
  EXPECT_FALSE(e.contains(rider(1)) || e.contains(rider(2)));

  auto released = e.note({entrant(2, 8), entrant(1, 8)}, 8);
  EXPECT_EQ(released, (std::vector<NetEvent>{crossing(2, 8), start(1, 8), crossing(1, 8, 2), result(1, 8)}));
  EXPECT_EQ(e.waitingCount, 0);
  EXPECT_TRUE(e.note({entrant(2, 8), entrant(1, 8)}, 8).empty());
  EXPECT_TRUE(e.contains(rider(1)));
  EXPECT_TRUE(e.admit(crossing(1, 8, 3), 8));
}

TEST(RaceEntrants, LimitsAndANewRaceForgetEverything) {
  RaceEntrants e;
  for (int i = 0; i < 70; ++i) e.admit(crossing(1, 8, i), 8);
  EXPECT_EQ(e.waitingCount, 64);
  for (std::uint8_t r = 2; r < 20; ++r)
    for (int i = 0; i < 64; ++i) e.admit(crossing(r, 8, i), 8);
  EXPECT_EQ(e.waitingCount, 512);
  EXPECT_EQ(e.note({entrant(1, 8)}, 8).size(), 64u);
  EXPECT_EQ(e.waitingCount, 448);

  EXPECT_FALSE(e.admit(crossing(30, 9), 9));
  EXPECT_EQ(e.race, 9u);
  EXPECT_EQ(e.waitingCount, 1);
  EXPECT_FALSE(e.contains(rider(1)));
  EXPECT_TRUE(e.note({entrant(1, 8)}, 10).empty());
  EXPECT_EQ(e.waitingCount, 0);
  EXPECT_TRUE(e.waiting.empty());
}

}  // namespace
}  // namespace tavik
