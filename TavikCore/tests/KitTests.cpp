#include "TavikCore/Racing/Kit.h"

#include <gtest/gtest.h>

#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikCore/Racing/JerseyDesign.h"

namespace tavik {
namespace {

Kit read(std::string_view text) {
  return Kit::fromJSON(JSONValue::parse(text));
}

TEST(Kit, DefaultsComeFromThePalettes) {
  Kit kit;
  EXPECT_EQ(kit.colorHex, Kit::colors()[0]);
  EXPECT_EQ(kit.accentHex, Kit::colors()[6]);
  EXPECT_EQ(kit.shortsHex, Kit::neutrals()[0]);
  EXPECT_EQ(kit.bikeHex, Kit::neutrals()[1]);
  EXPECT_EQ(kit.shoesHex, Kit::neutrals()[4]);
  EXPECT_EQ(kit.skinHex, Kit::skins()[2]);
  EXPECT_EQ(kit.pattern, JerseyPattern::solid());
  EXPECT_EQ(Kit::colors().size(), 16u);
  EXPECT_EQ(Kit::neutrals().size(), 6u);
  EXPECT_EQ(Kit::skins().size(), 8u);
  EXPECT_EQ(read("{}"), kit);
  EXPECT_EQ(*kit.toJSON().asObject()->find("colorHex")->asNumber(), 2286847);
}

TEST(Kit, PatternsReadLeniently) {
  EXPECT_EQ(read(R"({"pattern": "polka"})"), Kit());
  EXPECT_EQ(read(R"({"pattern": "flames"})").pattern, JerseyPattern::flames());
  Kit odd = read(R"({"pattern": "Stripes!", "helmetHex": 255})");
  EXPECT_EQ(odd.pattern, JerseyPattern::solid());
  EXPECT_EQ(odd.helmetHex, 255u);
  for (const auto* retired : {&JerseyPattern::neon(), &JerseyPattern::rainbow(), &JerseyPattern::green()}) {
    EXPECT_EQ(Kit::migrated(*retired), JerseyPattern::solid());
  }
  EXPECT_EQ(Kit::migrated(JerseyPattern::checker()), JerseyPattern::checker());
}

TEST(Kit, ColoursThatAreNotUnsigned32BitKeepTheirDefaults) {
  Kit k = read(R"({"colorHex": "red", "accentHex": -1, "helmetHex": 4294967296, "shortsHex": 1.5,
                   "socksHex": 4294967295, "shoesHex": 0, "bikeHex": 1e300})");
  Kit d;
  EXPECT_EQ(k.colorHex, d.colorHex);
  EXPECT_EQ(k.accentHex, d.accentHex);
  EXPECT_EQ(k.helmetHex, d.helmetHex);
  EXPECT_EQ(k.shortsHex, d.shortsHex);
  EXPECT_EQ(k.socksHex, 4294967295u);
  EXPECT_EQ(k.shoesHex, 0u);
  EXPECT_EQ(k.bikeHex, d.bikeHex);
}

TEST(Kit, WritesAndReadsBack) {
  Kit k;
  k.pattern = JerseyPattern::lightning();
  k.colorHex = 0x123456;
  k.skinHex = 0x5A3624;
  EXPECT_EQ(Kit::fromJSON(k.toJSON()), k);
  EXPECT_EQ(k.toJSON().asObject()->size(), 9u);
  k.pattern = JerseyPattern::polka();
  EXPECT_EQ(Kit::fromJSON(k.toJSON()).pattern, JerseyPattern::solid());
  EXPECT_THROW(read("[]"), MapDecodeError);
  EXPECT_THROW(read("7"), MapDecodeError);
}

TEST(JerseyPattern, IdRule) {
  for (const char* valid : {"cadence-cola", "solid", "a", "2024", "a1-b2-c3"}) {
    EXPECT_TRUE(JerseyPattern::isID(valid)) << valid;
  }
  EXPECT_TRUE(JerseyPattern::isID(std::string(40, 'x')));
  for (const char* invalid :
       {"", "Solid", "double--hyphen", "-lead", "trail-", "under_score", "with space", "caf\u00E9"}) {
    EXPECT_FALSE(JerseyPattern::isID(invalid)) << invalid;
  }
  EXPECT_FALSE(JerseyPattern::isID(std::string(41, 'x')));
  EXPECT_FALSE(JerseyPattern::make("Solid"));
  EXPECT_EQ(JerseyPattern::make("solid"), JerseyPattern::solid());
  EXPECT_EQ(JerseyPattern::classic().size(), 6u);
  EXPECT_EQ(JerseyPattern::known090().back(), JerseyPattern::green());
}

TEST(JerseyPattern, DecodingFailsWithTheQuotedText) {
  auto failure = [](const std::string& text) {
    try {
      JerseyPattern::fromJSON(JSONValue::string(text));
    } catch (const MapDecodeError& e) {
      return e.message;
    }
    return std::string("no failure");
  };
  EXPECT_EQ(failure("Solid"), "\u201CSolid\u201D isn't a jersey's id");
  std::string sixty(60, 'Q');
  EXPECT_EQ(failure(sixty), "\u201C" + std::string(48, 'Q') + "\u201D isn't a jersey's id");
  // Characters, not bytes: 50 accented letters keep 48 whole ones.
  std::string accented;
  for (int i = 0; i < 50; ++i) accented += "\u00E9";
  std::string kept;
  for (int i = 0; i < 48; ++i) kept += "\u00E9";
  EXPECT_EQ(failure(accented), "\u201C" + kept + "\u201D isn't a jersey's id");
  EXPECT_EQ(JerseyPattern::fromJSON(JSONValue::string("flames")), JerseyPattern::flames());
  EXPECT_THROW(JerseyPattern::fromJSON(JSONValue::number(3)), MapDecodeError);
}

TEST(JerseyDesign, PlainAndChoosable) {
  JerseyDesign d{JerseyPattern::stripes(), "Stripes", std::nullopt, std::nullopt, JerseyUnlock::level(3)};
  EXPECT_TRUE(d.isPlain());
  d.art = "stripes.png";
  EXPECT_FALSE(d.isPlain());
  d.art.reset();
  d.tint = "tint.png";
  EXPECT_FALSE(d.isPlain());
  EXPECT_TRUE(d.isChoosable());
  d.unlock = JerseyUnlock::feat(JerseyFeat::firstWin);
  EXPECT_TRUE(d.isChoosable());
  d.unlock = JerseyUnlock::worn(JerseyWorn::worlds);
  EXPECT_FALSE(d.isChoosable());
  EXPECT_NE(JerseyUnlock::level(3), JerseyUnlock::level(4));
  EXPECT_EQ(JerseyUnlock::feat(JerseyFeat::everest), JerseyUnlock::feat(JerseyFeat::everest));
  EXPECT_EQ(JerseyUnlock::level(7).levelNumber(), 7);
  EXPECT_FALSE(JerseyUnlock::feat(JerseyFeat::everest).levelNumber());
  EXPECT_EQ(fromRawValue<JerseyFeat>("first-win"), JerseyFeat::firstWin);
  EXPECT_FALSE(fromRawValue<JerseyFeat>("firstWin"));
}

}  // namespace
}  // namespace tavik
