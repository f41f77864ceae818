// Race places, who keeps a place, which places open, device turns and fill claims;
// and how a bot looks to others.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "TavikCore/Bots/BotLook.h"
#include "TavikCore/Bots/FieldFill.h"

namespace tavik {
namespace {

EventSpec race(std::optional<RiderCategory> category = std::nullopt, RideMode mode = RideMode::scratch) {
  EventSpec e;
  e.mode = mode;
  e.mapID = "coast";
  e.laps = 3;
  e.start = 1767225600;
  e.category = category;
  return e;
}

Bytes key(std::uint8_t first) {
  Bytes k(32, 0x55);
  k[0] = first;
  return k;
}

FieldFill::PenRider person(std::uint8_t k) {
  return {key(k), true, std::nullopt, std::nullopt};
}
FieldFill::PenRider bot(std::uint8_t k, std::int64_t slot, std::string cast) {
  return {key(k), false, slot, std::move(cast)};
}

TEST(FieldFill, PlacesAreFixedByTheRace) {
  const EventSpec open = race();
  const auto places = FieldFill::slots(open);
  ASSERT_EQ(places.size(), 40u);
  EXPECT_EQ(places, FieldFill::deal(open.race64(), std::nullopt, BotCast::all()));
  std::set<std::string> characters;
  for (std::size_t j = 0; j < places.size(); ++j) {
    const auto& p = places[j];
    EXPECT_EQ(p.index, static_cast<std::int64_t>(j + 1));
    EXPECT_GE(p.wkg, 1.8);
    EXPECT_LE(p.wkg, 4.6);
    EXPECT_DOUBLE_EQ(p.wkg, std::round(p.wkg * 100) / 100);
    const RiderCategory expected = p.wkg >= 4     ? RiderCategory::a
                                   : p.wkg >= 3.2 ? RiderCategory::b
                                   : p.wkg >= 2.5 ? RiderCategory::c
                                                  : RiderCategory::d;
    EXPECT_EQ(p.category, expected);
    characters.insert(p.member.id);
  }
  EXPECT_EQ(characters.size(), 40u);
  for (const auto& p : FieldFill::slots(race(RiderCategory::b))) {
    EXPECT_EQ(p.category, RiderCategory::b);
    EXPECT_GE(p.wkg, 3.22);
    EXPECT_LE(p.wkg, 3.94);
  }
  const std::vector<CastMember> few(BotCast::all().begin(), BotCast::all().begin() + 5);
  EXPECT_EQ(FieldFill::deal(1, std::nullopt, few).size(), 5u);
  EXPECT_TRUE(FieldFill::deal(1, std::nullopt, {}).empty());
  EXPECT_EQ(FieldFill::tag(0xab), "00000000000000ab");
}

TEST(FieldFill, TheCacheIsClearedPastTwoHundredRaces) {
  EventSpec e = race();
  for (std::uint32_t n = 0; FieldFill::cachedRaces() < 201; ++n) {
    e.nonce = 1000 + n;
    FieldFill::slots(e);
  }
  e.nonce = 99999;
  FieldFill::slots(e);
  EXPECT_EQ(FieldFill::cachedRaces(), 1u);
}

TEST(FieldFill, KeptPlaces) {
  const EventSpec open = race();
  EXPECT_TRUE(FieldFill::kept({bot(1, 1, "sara"), bot(2, 2, "rosa")}, open).empty())
      << "no person, nobody kept";

  std::vector<FieldFill::PenRider> humans;
  for (std::uint8_t i = 0; i < 30; ++i) humans.push_back(person(100 + i));
  auto full = humans;
  full.push_back(bot(1, 5, "sara"));
  EXPECT_TRUE(FieldFill::kept(full, open).empty());
  full.erase(full.begin());
  full.push_back(bot(2, 3, "rosa"));
  const auto kept = FieldFill::kept(full, open);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].slot, 3);

  const std::vector<FieldFill::PenRider> clash{person(200), bot(2, 3, "rosa"), bot(1, 3, "lena")};
  const auto winner = FieldFill::kept(clash, open);
  ASSERT_EQ(winner.size(), 1u);
  EXPECT_EQ(winner[0].key, key(1));
  EXPECT_TRUE(FieldFill::keeps(key(1), 3, clash, open));
  EXPECT_FALSE(FieldFill::keeps(key(2), 3, clash, open));
  for (const auto& p : FieldFill::open(open, clash, true)) {
    EXPECT_NE(p.member.id, "rosa") << "a bot's character is never opened again";
    EXPECT_NE(p.index, 3);
  }
}

TEST(FieldFill, OpeningPlaces) {
  std::vector<FieldFill::PenRider> pen;
  for (std::uint8_t i = 0; i < 10; ++i) pen.push_back(person(100 + i));
  pen.push_back(bot(1, 2, "sara"));
  EXPECT_EQ(FieldFill::open(race(), pen, false).size(), 1u);
  EXPECT_EQ(FieldFill::open(race(RiderCategory::c), pen, true).size(), 13u);

  EventSpec privateRace = race();
  privateRace.isPrivate = true;
  EXPECT_TRUE(FieldFill::open(privateRace, pen, true).empty());
  privateRace.nonce = EventSpec::practiceNonce;
  EXPECT_FALSE(FieldFill::open(privateRace, pen, true).empty());
  EXPECT_TRUE(FieldFill::open(race(std::nullopt, RideMode::groupRide), pen, true).empty());
  EXPECT_TRUE(FieldFill::open(race(), {bot(1, 2, "sara")}, true).empty());
}

TEST(FieldFill, DeviceTurns) {
  std::vector<Bytes> hosts;
  for (std::uint8_t i = 7; i > 0; --i) hosts.push_back(key(i));
  EXPECT_EQ(FieldFill::deviceTurn(key(1), hosts), 25);
  EXPECT_EQ(FieldFill::deviceTurn(key(2), hosts), 19);
  EXPECT_EQ(FieldFill::deviceTurn(key(6), hosts), 3);
  EXPECT_EQ(FieldFill::deviceTurn(key(9), hosts), std::nullopt);
}

TEST(FieldFill, FillClaims) {
  const EventSpec e = race(RiderCategory::b);
  const auto place = FieldFill::slots(e).at(4);
  const std::string tag = FieldFill::tag(e.race64());
  const std::string style(BotStyles::id(place.member.style));
  auto genuine = [&](std::optional<std::string> fill, std::optional<std::int64_t> slot,
                     std::optional<std::string> cast, std::optional<std::string> s, std::optional<double> w,
                     bool isBot) { return FieldFill::isGenuine(fill, slot, cast, s, w, isBot, e); };
  EXPECT_TRUE(genuine(tag, place.index, place.member.id, style, place.wkg, true));
  EXPECT_TRUE(genuine(std::nullopt, 99, "nobody", "walker", 9.0, false)) << "no claim, nothing to check";
  EXPECT_FALSE(genuine(tag, place.index, place.member.id, style, place.wkg, false));
  EXPECT_FALSE(genuine("0000000000000000", place.index, place.member.id, style, place.wkg, true));
  EXPECT_FALSE(genuine(tag, 41, place.member.id, style, place.wkg, true));
  EXPECT_FALSE(genuine(tag, place.index, "nobody", style, place.wkg, true));
  EXPECT_FALSE(genuine(tag, place.index, place.member.id, "walker", place.wkg, true));
  EXPECT_FALSE(genuine(tag, place.index, place.member.id, style, std::nullopt, true));
  EXPECT_TRUE(genuine(tag, place.index, place.member.id, style, place.wkg - 0.005, true));
  EXPECT_TRUE(genuine(tag, place.index, place.member.id, style, place.wkg + 0.005, true));
  EXPECT_FALSE(genuine(tag, place.index, place.member.id, style, place.wkg + 0.01, true));

  struct Card {
    std::optional<bool> bot;
    std::optional<std::string> botFill, botCast, botStyle;
    std::optional<std::int64_t> botSlot;
    std::optional<double> botWkg;
  };
  const Card card{true, tag, place.member.id, style, place.index, place.wkg};
  EXPECT_TRUE(FieldFill::isGenuine(card, e));
  Card notBot = card;
  notBot.bot.reset();
  EXPECT_FALSE(FieldFill::isGenuine(notBot, e));
}

TEST(BotLook, StatesAndReserveColours) {
  using F = RiderState::Flags;
  using S = BotLook::State;
  EXPECT_EQ(BotLook::state(100, 250.0, {F::sprinting}, 0), S::sprinting);
  EXPECT_EQ(BotLook::state(300, 250.0, {}, 0.03), S::attacking);
  EXPECT_EQ(BotLook::state(260, 250.0, {}, 0.03), S::onFront);
  EXPECT_EQ(BotLook::state(200, 250.0, {}, 0.03), S::cracked);
  EXPECT_EQ(BotLook::state(200, 40.0, {}, 0.5), S::attacking);
  EXPECT_EQ(BotLook::state(500, std::nullopt, {}, 0.5), S::riding);
  EXPECT_EQ(BotLook::state(500, std::nullopt, {}, 0.05), S::cracked);
  EXPECT_EQ(BotLook::state(240, 250.0, {F::sittingIn}, 0.5), S::sittingIn);
  EXPECT_EQ(BotLook::state(240, 250.0, {F::drafting}, 0.5), S::riding);
  EXPECT_EQ(BotLook::reserveColor(0.25), 0xFF7945u);
  EXPECT_EQ(BotLook::reserveColor(0.75), 0x9EE26Cu);
  EXPECT_EQ(BotLook::reserveColor(2), BotLook::reserveColor(1));
  EXPECT_EQ(BotLook::reserveColor(-1), 0xFF2E4Du);
  EXPECT_EQ(fromRawValue<S>("sittingIn"), S::sittingIn);
  EXPECT_EQ(BotLook::title(S::onFront), "On the front");
}

}  // namespace
}  // namespace tavik
