#include "TavikCore/Roster/BotProfile.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tavik {
namespace {

TEST(BotProfile, RosterOrderAndLookup) {
  const auto& roster = BotProfile::roster();
  ASSERT_EQ(roster.size(), 12u);
  std::vector<std::string> ids;
  for (const auto& p : roster) ids.push_back(p.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"mara", "sven", "rocco", "camille", "gus", "unit7", "nadia",
                                           "lotte", "dex", "yuki", "hal", "ines"}));
  EXPECT_EQ(BotProfile::find("rocco"), roster[2]);
  EXPECT_FALSE(BotProfile::find("Rocco"));
  EXPECT_FALSE(BotProfile::find(""));
}

TEST(BotProfile, GendersTeamsAndLeadOut) {
  for (const auto& p : BotProfile::roster()) {
    EXPECT_EQ(p.gender().has_value(), p.id != "unit7") << p.id;
    bool turbo = p.id == "rocco" || p.id == "dex";
    EXPECT_EQ(p.team, turbo ? std::optional<std::string>("Turbo") : std::nullopt) << p.id;
    EXPECT_EQ(p.leadsOut, p.id == "dex" ? std::optional<std::string>("rocco") : std::nullopt) << p.id;
  }
  EXPECT_EQ(BotProfile::find("yuki")->gender(), RiderGender::woman);
  EXPECT_EQ(BotProfile::find("hal")->gender(), RiderGender::man);
  EXPECT_EQ(BotProfile::genders().size(), 11u);
}

TEST(BotProfile, RowsAsTabled) {
  auto mara = *BotProfile::find("mara");
  EXPECT_EQ(mara.name, "Mara Kessel");
  EXPECT_EQ(mara.emoji, "\U0001F1E8\U0001F1ED");
  EXPECT_EQ(mara.colorHex, 0xFF4FD8u);
  EXPECT_EQ(mara.specialty, Specialty::climber);
  EXPECT_EQ(mara.personality, Personality::roaster);
  EXPECT_EQ(mara.voiceLanguage, "en-ZA");
  EXPECT_EQ(mara.voiceRate, 0.52f);
  EXPECT_TRUE(mara.preferredVoices.empty());
  EXPECT_EQ(mara.kokoroVoice, "bf_emma");
  EXPECT_EQ(mara.pattern, JerseyPattern::chevrons());
  auto hal = *BotProfile::find("hal");
  EXPECT_EQ(hal.emoji, "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F");
  auto ines = *BotProfile::find("ines");
  EXPECT_EQ(ines.name, "In\u00EAs Ferreira");
  EXPECT_EQ(ines.preferredVoices, (std::vector<std::string>{"Joana", "Allison"}));
  EXPECT_EQ(BotProfile::find("unit7")->preferredVoices.size(), 3u);
  EXPECT_EQ(BotProfile::find("gus")->strength, 0.98);
  EXPECT_EQ(BotProfile::find("unit7")->aggression, 0.0);
}

TEST(BotProfile, SignatureLinesAndMapOnlyFields) {
  const std::map<std::string, std::size_t> counts{{"mara", 4}, {"sven", 4},  {"rocco", 4}, {"camille", 5},
                                                  {"gus", 6},  {"unit7", 4}, {"nadia", 3}, {"lotte", 5},
                                                  {"dex", 3},  {"yuki", 4},  {"hal", 3},   {"ines", 3}};
  for (const auto& p : BotProfile::roster()) {
    EXPECT_EQ(p.signature.size(), counts.at(p.id)) << p.id;
    EXPECT_EQ(std::set<std::string>(p.signature.begin(), p.signature.end()).size(), p.signature.size())
        << p.id;
    EXPECT_TRUE(p.lines.empty() && p.attach.empty());
    EXPECT_FALSE(p.kit || p.jerseyTexture || p.jerseyTint || p.hides);
    EXPECT_FALSE(p.bio.empty() || p.openAIStyle.empty());
  }
  EXPECT_EQ(BotProfile::find("gus")->signature.front(), "I'm not slow. I'm historic.");
}

TEST(BotProfile, PersonalityAndSpecialtyTexts) {
  EXPECT_EQ(title(Personality::hype), "Show-off");
  EXPECT_EQ(title(Specialty::breakaway), "Breakaway artist");
  EXPECT_EQ(symbol(Specialty::allRounder), "circle.hexagongrid.fill");
  EXPECT_EQ(strength(Specialty::diesel), "Slow to start, strongest late on");
  EXPECT_EQ(promptDescription(Personality::deadpan),
            "a robot with dry, literal, statistical humour and no visible emotion");
  EXPECT_FALSE(fromRawValue<Personality>("Hype"));
  EXPECT_FALSE(fromRawValue<Specialty>("all-rounder"));
  EXPECT_EQ(fromRawValue<Specialty>("timeTrialist"), Specialty::timeTrialist);
  EXPECT_EQ(rawValue(Personality::philosopher), "philosopher");
  EXPECT_EQ(enumJSON(Specialty::allRounder), JSONValue::string("allRounder"));
}

}  // namespace
}  // namespace tavik
