#include <gtest/gtest.h>

#include "TavikCore/Courses/RouteDesign.h"

namespace tavik {
namespace {

MapCastRider castRider(const std::string& id, Personality personality = Personality::coach,
                       std::optional<std::string> skin = std::nullopt) {
  MapCastRider r;
  r.id = id;
  r.name = "Rider " + id;
  r.emoji = "\U0001F680";
  r.specialty = Specialty::sprinter;
  r.personality = personality;
  r.skin = std::move(skin);
  r.strength = 1.1;
  r.aggression = 0.2;
  r.chattiness = 0.9;
  r.bio = "Fast.";
  r.lines = {{"start", {"Go {user}"}}};
  return r;
}

MapSkin skinOf(const std::string& id, std::uint32_t color,
               std::optional<std::uint32_t> accent = std::nullopt) {
  MapSkin s;
  s.id = id;
  s.name = "Skin " + id;
  s.color = color;
  s.accent = accent;
  return s;
}

TEST(CastBotsTest, OneRiderWithoutASkin) {
  const BotProfile p = castRider("red-rocket", Personality::rival).bot(std::nullopt, 17);
  const BotProfile& voice =
      *std::find_if(BotProfile::roster().begin(), BotProfile::roster().end(),
                    [](const BotProfile& b) { return b.personality == Personality::rival; });
  EXPECT_EQ(p.id, "cast-red-rocket");
  EXPECT_EQ(p.name, "Rider red-rocket");
  EXPECT_EQ(p.shortName, p.name);
  EXPECT_EQ(p.emoji, "\U0001F680");
  EXPECT_EQ(p.colorHex, Kit::colors()[1]);  // the 18th rider takes the second colour again
  EXPECT_EQ(p.specialty, Specialty::sprinter);
  EXPECT_EQ(p.personality, Personality::rival);
  EXPECT_EQ(p.bio, "Fast.");
  EXPECT_EQ(p.strength, 1.1);
  EXPECT_EQ(p.aggression, 0.2);
  EXPECT_EQ(p.chattiness, 0.9);
  EXPECT_EQ(p.voiceLanguage, voice.voiceLanguage);
  EXPECT_EQ(p.voicePitch, voice.voicePitch);
  EXPECT_EQ(p.voiceRate, voice.voiceRate);
  EXPECT_EQ(p.preferredVoices, voice.preferredVoices);
  EXPECT_EQ(p.elevenVoice, voice.elevenVoice);
  EXPECT_EQ(p.openAIVoice, voice.openAIVoice);
  EXPECT_EQ(p.openAIStyle, voice.openAIStyle);
  EXPECT_EQ(p.kokoroVoice, voice.kokoroVoice);
  EXPECT_EQ(p.kokoroSpeed, voice.kokoroSpeed);
  EXPECT_TRUE(p.signature.empty());
  EXPECT_EQ(p.pattern, JerseyPattern::solid());
  EXPECT_FALSE(p.team);
  EXPECT_FALSE(p.leadsOut);
  EXPECT_EQ(p.lines, castRider("x").lines);
  EXPECT_FALSE(p.kit);
  EXPECT_FALSE(p.jerseyTexture);
  EXPECT_FALSE(p.jerseyTint);
  EXPECT_TRUE(p.attach.empty());
  EXPECT_FALSE(p.hides);
}

TEST(CastBotsTest, OneRiderInASkin) {
  MapSkin skin = skinOf("red", 0x101010, 0xFFFFFF);
  skin.pattern = JerseyPattern::stripes();
  skin.jerseyTexture = "crest";
  skin.jerseyTint = "tint";
  skin.attach = {{MapSkin::Part::helmet, "visor"}};
  skin.hides = MapSkin::Hides::rider;
  const BotProfile p = castRider("aa").bot(skin, 0);
  EXPECT_EQ(p.colorHex, 0xFFFFFFu);  // a dark jersey with a brighter accent: the accent
  EXPECT_EQ(p.pattern, JerseyPattern::stripes());
  EXPECT_EQ(p.kit, skin.kit());
  EXPECT_EQ(p.jerseyTexture, "crest");
  EXPECT_EQ(p.jerseyTint, "tint");
  EXPECT_EQ(p.attach, skin.attach);
  EXPECT_EQ(p.hides, MapSkin::Hides::rider);
  EXPECT_EQ(castRider("aa").bot(skinOf("plain", 0xE0203A), 5).colorHex, 0xE0203Au);  // no accent: the jersey
}

TEST(CastBotsTest, TheRidersOfARoute) {
  RouteDesign design;
  for (const char* id : {"a1", "a2", "a3", "a4", "a5"}) design.cast.push_back(castRider(id));
  design.cast[1].skin = "red";
  design.cast[2].skin = "missing";
  design.skins = {skinOf("red", 0xFFFFFF), skinOf("red", 0x000000)};
  const auto bots = design.castBots(3);
  ASSERT_EQ(bots.size(), 3u);
  EXPECT_EQ(bots[0].id, "cast-a1");
  EXPECT_EQ(bots[0].colorHex, Kit::colors()[0]);
  EXPECT_EQ(bots[1].colorHex, 0xFFFFFFu);  // the first skin of an id wins
  EXPECT_TRUE(bots[1].kit);
  EXPECT_EQ(bots[2].colorHex, Kit::colors()[2]);  // a skin the design lacks: none
  EXPECT_FALSE(bots[2].kit);
  EXPECT_EQ(bots[2].pattern, JerseyPattern::solid());
  EXPECT_EQ(design.castBots(50).size(), 5u);
  EXPECT_TRUE(design.castBots(0).empty());
  EXPECT_TRUE(design.castBots(-2).empty());
  EXPECT_TRUE(design.ridersKeepKit());
}

TEST(CastBotsTest, SkinsWithoutACast) {
  RouteDesign design;
  EXPECT_FALSE(design.ridersKeepKit());
  design.skins = {skinOf("red", 0xFF0000)};
  EXPECT_TRUE(design.ridersKeepKit());
  EXPECT_TRUE(design.castBots(4).empty());
}

}  // namespace
}  // namespace tavik
