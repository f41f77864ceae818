#include <gtest/gtest.h>

#include "Tavik_Zaza/Look/LookPreset.h"

namespace tavik {
namespace {

JSONValue json(std::string_view text) {
  return JSONValue::parse(text);
}
JSONValue applyPreset(std::string_view id, const std::optional<JSONValue>& theme) {
  return LookPreset::named(id)->applied(theme);
}

TEST(LookPreset, TheTableInOrderWithUniqueIds) {
  std::vector<std::string> ids;
  for (const auto& p : LookPreset::all()) ids.push_back(p.id);
  EXPECT_EQ(ids,
            (std::vector<std::string>{"riders-choice", "sunny-day", "sunrise", "golden-hour", "misty-morning",
                                      "rain", "night", "neon-night", "red-planet", "hell", "pixel-retro"}));
  EXPECT_EQ(LookPreset::named("hell")->name, "Hell");
  EXPECT_EQ(LookPreset::named("hell")->swatch, (std::array<std::uint32_t, 3>{0x140404, 0x7A1A08, 0x3B2A22}));
  for (const char* missing : {"Hell", "", "sunset"}) EXPECT_FALSE(LookPreset::named(missing)) << missing;
  EXPECT_EQ(LookPreset::all()[0], *LookPreset::named("riders-choice"));
  EXPECT_NE(LookPreset::all()[0].hash(), LookPreset::all()[1].hash());
}

TEST(LookPreset, AppliedToNothingOrANonObjectGivesThePresetsOwnMembers) {
  const auto own = json(R"({"time": "any", "weather": "any", "music": "driving"})");
  EXPECT_EQ(applyPreset("riders-choice", std::nullopt), own);
  EXPECT_EQ(applyPreset("riders-choice", json("[1, 2]")), own);
  EXPECT_EQ(applyPreset("riders-choice", json("\"x\"")), own);
}

TEST(LookPreset, MoodIsClearedWhileTheAuthorsTexturesStay) {
  struct Case {
    const char* preset;
    const char* theme;
    const char* expected;
  } cases[] = {
      {"sunny-day",
       R"({"sky": {"zenith": "#0e0628", "texture": "stars"}, "fog": {"near": 10}, "zones": [1, 2]})",
       R"({"sky": {"texture": "stars"}, "zones": [1, 2], "time": "day", "weather": "clear", "music": "bright"})"},
      {"neon-night", R"({"road": {"texture": "tarmac", "tile": 4, "lines": "#ffffff", "edge": "#ffffff"}})",
       R"({"road": {"texture": "tarmac", "tile": 4, "lines": "#22e4ff", "edge": "#ff2e9a"},
           "sky": {"zenith": "#0e0628", "horizon": "#8c3b86"}, "fog": {"color": "#3a1653", "near": 200, "far": 2500},
           "time": "night", "weather": "clear", "music": "spacey"})"},
      {"red-planet", R"({"ground": {"texture": "sand", "blocks": {"a": 1}, "color": "#c8d0d6"}})",
       R"({"ground": {"texture": "sand", "blocks": {"a": 1}, "color": "#b0623a"},
           "sky": {"zenith": "#6b3a2a", "horizon": "#d9a07a"}, "fog": {"color": "#c98a60", "near": 150, "far": 3000},
           "time": "day", "weather": "clear", "music": "spacey"})"},
      // A reduced member that is not an object, or keeps nothing, goes.
      {"rain", R"({"sky": 3, "road": {"lines": "#fff"}, "pixelArt": true})",
       R"({"time": "day", "weather": "rain", "music": "driving"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(applyPreset(c.preset, json(c.theme)), json(c.expected)) << c.preset;
}

TEST(LookPreset, OnePresetAfterAnotherLeavesNothingOfTheFirst) {
  const auto base = json(R"({"sky": {"texture": "clouds", "height": 3}, "zones": []})");
  for (const auto& first : LookPreset::all())
    for (const auto& second : LookPreset::all())
      EXPECT_EQ(second.applied(first.applied(base)), second.applied(base))
          << first.id << " then " << second.id;
}

}  // namespace
}  // namespace tavik
