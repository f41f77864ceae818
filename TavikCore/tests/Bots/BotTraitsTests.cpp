// Traits from codes and keys, archetypes, the cast and bot names.
#include <gtest/gtest.h>

#include "TavikCore/Bots/BotCast.h"
#include "TavikCore/Bots/BotNames.h"
#include "TavikCore/Bots/BotTraits.h"
#include "TavikCore/Community/NameRules.h"

namespace tavik {
namespace {

Bytes key(std::uint8_t fill) {
  return Bytes(32, fill);
}

TEST(BotTraits, FromCodes) {
  const BotTraits t = BotTraits::fromCode("656387");
  EXPECT_DOUBLE_EQ(t.aggression, 6.0 / 9);
  EXPECT_DOUBLE_EQ(t.craft, 7.0 / 9);
  EXPECT_EQ(t.archetype(), BotArchetype::opportunist);
  EXPECT_EQ(BotTraits::fromCode("555555").archetype(), BotArchetype::opportunist);
  EXPECT_EQ(BotTraits::fromCode("0"), BotTraits(0, 0.5, 0.5, 0.5, 0.5, 0.5));
  EXPECT_EQ(BotTraits::fromCode(""), BotTraits());
  EXPECT_EQ(BotTraits::fromCode("9x9"), BotTraits(1, 1, 0.5, 0.5, 0.5, 0.5));
  EXPECT_EQ(BotTraits::fromCode("036636").aggression, 0);
}

TEST(BotTraits, ArchetypeRulesApplyInOrder) {
  struct Case {
    BotTraits traits;
    BotArchetype archetype;
  };
  const Case cases[] = {
      {{0.7, 0.3, 0.8, 0.5, 0.5, 0.3}, BotArchetype::terrier},
      {{0.5, 0.5, 0.7, 0.5, 0.5, 0.44}, BotArchetype::gambler},
      {{0.5, 0.5, 0.5, 0.29, 0.5, 0.6}, BotArchetype::wheelSucker},
      {{0.19, 0.5, 0.5, 0.5, 0.5, 0.5}, BotArchetype::metronome},
      {{0.4, 0.5, 0.5, 0.75, 0.5, 0.5}, BotArchetype::workhorse},
      {{0.5, 0.75, 0.55, 0.5, 0.5, 0.5}, BotArchetype::diesel},
      {{0.5, 0.6, 0.5, 0.5, 0.5, 0.7}, BotArchetype::schemer},
      {{0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, BotArchetype::opportunist},
  };
  for (const Case& c : cases) EXPECT_EQ(BotArchetypes::of(c.traits), c.archetype) << rawValue(c.archetype);
  EXPECT_EQ(BotArchetypes::visor(BotArchetype::schemer), 0x22E4FFu);
  EXPECT_EQ(BotArchetypes::title(BotArchetype::wheelSucker), "Wheel-sucker");
}

TEST(BotTraits, SeededTraitsAreStableBoundedAndShareTheirDraws) {
  for (std::uint8_t fill = 0; fill < 40; ++fill) {
    const BotTraits climber = BotTraits::seeded(key(fill), BotStyle::climber);
    EXPECT_EQ(climber, BotTraits::seeded(key(fill), BotStyle::climber));
    for (double v : {climber.aggression, climber.patience, climber.nerve, climber.workRate, climber.grudge,
                     climber.craft}) {
      EXPECT_GE(v, 0.02);
      EXPECT_LE(v, 0.98);
    }
    // The same draws around other centres: the jitter of each trait is the same.
    const BotTraits sprinter = BotTraits::seeded(key(fill), BotStyle::sprinter);
    EXPECT_NEAR(sprinter.grudge, climber.grudge, 1e-12);
    const BotTraits pace = BotTraits::seeded(key(fill), BotStyle::pace);
    EXPECT_EQ(pace.aggression, 0);
    EXPECT_EQ(pace.archetype(), BotArchetype::metronome);
  }
}

TEST(BotTraits, StoredForm) {
  const BotTraits t(0.1, 0.2, 0.3, 0.4, 0.5, 0.6);
  EXPECT_EQ(BotTraits::read(JSONValue::parse(t.json().canonicalText()), "traits"), t);
  EXPECT_THROW(BotTraits::read(JSONValue::parse(R"({"aggression":0.1})"), "traits"), MapDecodeError);
  const auto loose = BotTraits::read(
      JSONValue::parse(
          R"({"aggression":1.4,"patience":0,"nerve":0,"workRate":0,"grudge":0,"craft":0,"x":1})"),
      "t");
  EXPECT_EQ(loose.aggression, 1.4);
}

TEST(BotCast, TablesAndLookups) {
  const auto& all = BotCast::all();
  ASSERT_EQ(all.size(), BotProfile::roster().size() + 52);
  EXPECT_EQ(all.front().profile, BotProfile::roster().front().id);
  EXPECT_EQ(all[BotProfile::roster().size()].id, "sara");
  EXPECT_EQ(all.back().id, "dora");
  EXPECT_EQ(BotCast::member("sara")->name(), "Sara Bot");
  EXPECT_EQ(BotCast::findName("Sara Bot")->id, "sara");
  EXPECT_FALSE(BotCast::findName("Sara"));
  const CastMember zoe = *BotCast::member("zoe");
  EXPECT_EQ(zoe.personality, Personality::philosopher);
  EXPECT_EQ(zoe.traits.aggression, 0);
  EXPECT_EQ(BotCast::member("dora")->personality, Personality::coach);
  EXPECT_EQ(BotCast::member("mara")->traits, BotTraits::fromCode("656387"));
  for (const CastMember& m : all) {
    EXPECT_NE(m.style, BotStyle::pace);
    EXPECT_FALSE(NameRules::check(m.name())) << m.name();
    EXPECT_TRUE(JerseyPattern::make(m.pattern)) << m.id;
  }
}

TEST(BotCast, TraitsVoicesAndProfiles) {
  EXPECT_EQ(BotCast::traits(std::string("hugo"), key(1), BotStyle::climber), BotCast::member("hugo")->traits);
  EXPECT_EQ(BotCast::traits(std::string("nobody"), key(1), BotStyle::climber),
            BotTraits::seeded(key(1), BotStyle::climber));
  const CastMember sara = *BotCast::member("sara");
  const BotProfile voice = sara.voice();
  EXPECT_EQ(voice.id, "cast-sara");
  EXPECT_EQ(voice.shortName, "Sara");
  EXPECT_EQ(voice.kokoroSpeed, 0.92f + 0.16f * static_cast<float>(sara.traits.aggression));
  const std::string kokoro = sara.kokoroVoice();
  EXPECT_TRUE(kokoro.starts_with("af_") || kokoro.starts_with("bf_"));
  const CastMember sam = *BotCast::member("sam");
  EXPECT_EQ(sam.gender, std::nullopt);
  const std::string samVoice = sam.kokoroVoice();
  EXPECT_TRUE(samVoice.starts_with("am_") || samVoice.starts_with("bm_"));
  const CastMember mara = *BotCast::member("mara");
  EXPECT_EQ(mara.voice(), *BotProfile::find("mara"));
}

TEST(BotNames, TablePassFollowsGenderAndTakenNames) {
  const std::vector<CastMember> noCast;
  using Taken = std::set<std::string, std::less<>>;
  EXPECT_EQ(BotNames::next(BotStyle::pace, RiderGender::woman, {}, noCast),
            (BotNames::Pick{"Ava Bot", "GB-ENG", std::nullopt, std::nullopt}));
  EXPECT_EQ(BotNames::next(BotStyle::pace, RiderGender::woman, Taken{"Ava Bot"}, noCast).name, "Cleo Bot");
  EXPECT_EQ(BotNames::next(BotStyle::pace, RiderGender::woman, Taken{"Ava Bot"}, noCast).flag, "GB-WLS");
  EXPECT_EQ(BotNames::next(BotStyle::pace, RiderGender::man, {}, noCast).flag, "GB-SCT");
  Taken everyone;
  for (const auto& first : BotNames::firstNames()) everyone.insert(BotNames::name(first));
  const auto second = BotNames::next(BotStyle::pace, std::nullopt, everyone, noCast);
  EXPECT_EQ(second.name, "Ava Bot 2");
  EXPECT_EQ(second.flag, "GB-SCT");
  for (int i = 0; i < 40; ++i) {
    const auto man = BotNames::next(BotStyle::pace, RiderGender::man, everyone, noCast);
    const std::string first = man.name.substr(0, man.name.find(' '));
    EXPECT_TRUE(BotNames::mensNames().contains(first)) << man.name;
    everyone.insert(man.name);
  }
}

TEST(BotNames, CastComesFirstThenTheTables) {
  std::set<std::string, std::less<>> taken;
  const auto first = BotNames::next(BotStyle::sprinter, RiderGender::man, taken);
  ASSERT_TRUE(first.cast);
  EXPECT_EQ(BotCast::member(*first.cast)->style, BotStyle::sprinter);
  EXPECT_EQ(BotCast::member(*first.cast)->gender, RiderGender::man);
  // Taking each sprinting man of the cast in turn, the tables follow, skipping cast names.
  for (int i = 0; i < 40; ++i) {
    const auto pick = BotNames::next(BotStyle::sprinter, RiderGender::man, taken);
    taken.insert(pick.name);
    if (!pick.cast) {
      EXPECT_FALSE(BotCast::findName(pick.name)) << pick.name;
      EXPECT_EQ(pick.profile, std::nullopt);
    }
  }
  // Pace riders never play the cast; the cast's names are skipped.
  EXPECT_EQ(BotNames::next(BotStyle::pace, RiderGender::woman, {}).name, "Xena Bot");
}

TEST(BotNames, GenderOfAName) {
  EXPECT_EQ(BotNames::gender("Hans Bot 3"), RiderGender::man);
  EXPECT_EQ(BotNames::gender("  Tove Bot"), RiderGender::woman);
  EXPECT_EQ(BotNames::gender("Sam Bot"), std::nullopt);
  EXPECT_EQ(BotNames::gender(""), std::nullopt);
  EXPECT_EQ(BotNames::gender("Sara Bot"), RiderGender::woman);
  BotProfile nowhere = BotProfile::roster().front();
  nowhere.emoji = "x";
  EXPECT_EQ(BotNames::flagCode(nowhere), "CHEQUERED");
}

}  // namespace
}  // namespace tavik
