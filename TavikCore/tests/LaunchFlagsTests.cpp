#include "TavikCore/Setup/LaunchFlags.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

LaunchFlags flags(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "/usr/bin/tavik");
  return LaunchFlags(std::move(arguments));
}

TEST(LaunchFlagsTests, NumberKinds) {
  const std::pair<const char*, std::optional<std::uint64_t>> seeds[] = {
      {"42", 42},
      {"+7", 7},
      {"-0", 0},
      {"-000", 0},
      {"-1", std::nullopt},
      {"4.5", std::nullopt},
      {"18446744073709551615", UINT64_MAX},
      {"18446744073709551616", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"+-1", std::nullopt},
      {" 1", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (auto [text, expected] : seeds) EXPECT_EQ(flags({"-tavik-seed", text}).seed(), expected) << text;

  const std::pair<const char*, std::optional<std::int64_t>> wholes[] = {
      {"-5", -5},
      {"+5", 5},
      {"3.0", std::nullopt},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", std::nullopt},
      {"--5", std::nullopt},
      {"-", std::nullopt},
      {"5 ", std::nullopt},
  };
  for (auto [text, expected] : wholes) EXPECT_EQ(flags({"-tavik-hrcap", text}).heartCap(), expected) << text;

  const std::pair<const char*, std::optional<double>> numbers[] = {
      {"4", 4.0},
      {"+2.5", 2.5},
      {"-1e3", -1000.0},
      {".5", 0.5},
      {" 4", std::nullopt},
      {"4 ", std::nullopt},
      {"fast", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e999", std::nullopt},
      {"0x1p3", std::nullopt},
      {"+-2", std::nullopt},
      {"4,5", std::nullopt},
  };
  for (auto [text, expected] : numbers) EXPECT_EQ(flags({"-tavik-skip", text}).skipTo(), expected) << text;
}

TEST(LaunchFlagsTests, TimeScaleFallsBackToOne) {
  EXPECT_EQ(flags({}).timeScale(), 1);
  EXPECT_EQ(flags({"-tavik-timescale"}).timeScale(), 1);
  EXPECT_EQ(flags({"-tavik-timescale", "fast"}).timeScale(), 1);
  EXPECT_EQ(flags({"-tavik-timescale", " 4"}).timeScale(), 1);
  EXPECT_EQ(flags({"-tavik-timescale", "4"}).timeScale(), 4);
}

TEST(LaunchFlagsTests, MacWindowAndSnapshots) {
  using Window = std::optional<std::vector<double>>;
  const std::pair<const char*, Window> windows[] = {
      {"1280x800", std::vector<double>{1280, 800}},
      {"1280x800+10+20", std::vector<double>{1280, 800, 10, 20}},
      {"1280", std::nullopt},
      {"1280x800+10", std::nullopt},
      {"1280xx800", std::vector<double>{1280, 800}},
      {"1280xwidex800", std::vector<double>{1280, 800}},
  };
  for (const auto& [text, expected] : windows)
    EXPECT_EQ(flags({"-tavik-mac-window", text}).macWindow(), expected) << text;
  EXPECT_EQ(flags({}).macWindow(), std::nullopt);

  LaunchFlags shots = flags(
      {"-tavik-snapshot", "a.png", "2", "-tavik-snapshot", "b.png", "soon", "-tavik-snapshot", "c.png"});
  EXPECT_EQ(shots.snapshots(), (std::vector<LaunchFlags::Snapshot>{{"a.png", 2}}));
  EXPECT_EQ(flags({"-tavik-snapshot", "a", "1", "-tavik-snapshot", "b", "2.5"}).snapshots(),
            (std::vector<LaunchFlags::Snapshot>{{"a", 1}, {"b", 2.5}}));
}

TEST(LaunchFlagsTests, TextAndSwitchValues) {
  LaunchFlags mapThenDemo = flags({"-tavik-map", "-tavik-demo"});
  EXPECT_EQ(mapThenDemo.map(), "-tavik-demo");
  EXPECT_TRUE(mapThenDemo.demoBike());

  LaunchFlags startupThenDemo = flags({"-tavik-startup", "-tavik-demo"});
  EXPECT_EQ(startupThenDemo.startup(), "show");
  EXPECT_TRUE(startupThenDemo.demoBike());
  EXPECT_EQ(flags({"-tavik-startup", "hold"}).startup(), "hold");
  EXPECT_EQ(flags({"-tavik-startup"}).startup(), "show");
  EXPECT_EQ(flags({}).startup(), std::nullopt);

  EXPECT_EQ(flags({"-tavik-voices", "YES"}).voices(), true);
  EXPECT_EQ(flags({"-tavik-voices", "Kokoro"}).voices(), true);
  EXPECT_EQ(flags({"-tavik-voices", "off"}).voices(), false);
  EXPECT_EQ(flags({}).voices(), std::nullopt);
  EXPECT_EQ(flags({"-tavik-metalfx", "on"}).metalFX(), true);
  EXPECT_EQ(flags({"-tavik-metalfx", "off"}).metalFX(), false);
  EXPECT_EQ(flags({"-tavik-metalfx", "ON"}).metalFX(), std::nullopt);

  LaunchFlags twice = flags({"-tavik-mp-name", "Ana", "-tavik-mp-name", "Bo"});
  EXPECT_EQ(twice.mpName(), "Ana");
  EXPECT_EQ(flags({"-tavik-mp-name"}).mpName(), std::nullopt);
}

TEST(LaunchFlagsTests, Enumerations) {
  EXPECT_EQ(flags({"-tavik-graphics", "balanced"}).graphics(), GraphicsQuality::balanced);
  EXPECT_EQ(flags({"-tavik-graphics", "batterySaver"}).graphics(), GraphicsQuality::balanced);
  EXPECT_EQ(flags({"-tavik-graphics", "ultra"}).graphics(), GraphicsQuality::ultra);
  EXPECT_EQ(flags({"-tavik-graphics", "shiny"}).graphics(), std::nullopt);
  EXPECT_EQ(flags({"-tavik-mode", "workout"}).soloMode(), SoloMode::workout);
  EXPECT_EQ(flags({"-tavik-race-format", "points"}).raceFormat(), RaceFormat::points);
  EXPECT_EQ(flags({"-tavik-course", "timeTrial"}).courseType(), CourseType::timeTrial);
  EXPECT_EQ(flags({"-tavik-course", "timetrial"}).courseType(), std::nullopt);
  EXPECT_EQ(flags({"-tavik-world", "alpine"}).world(), WorldChoice::alpine);
  EXPECT_EQ(flags({"-tavik-time", "night"}).time(), TimeChoice::night);
  EXPECT_EQ(flags({"-tavik-weather", "rain"}).weather(), WeatherChoice::rain);
}

TEST(LaunchFlagsTests, ScriptedRunsAndCapitals) {
  LaunchFlags none = flags({"--verbose", "tavik-demo"});
  EXPECT_FALSE(none.scripted());
  EXPECT_EQ(none.timeScale(), 1);
  EXPECT_FALSE(none.demoBike());
  EXPECT_FALSE(none.mute());
  EXPECT_EQ(none.seed(), std::nullopt);
  EXPECT_EQ(none.graphics(), std::nullopt);
  EXPECT_TRUE(none.snapshots().empty());

  LaunchFlags capitals = flags({"-TAVIK-DEMO"});
  EXPECT_FALSE(capitals.demoBike());
  EXPECT_FALSE(capitals.scripted());
  EXPECT_TRUE(flags({"-tavik-no-chooser"}).scripted());
  EXPECT_TRUE(LaunchFlags({"-tavik-odd-program-name"}).scripted());
  EXPECT_FALSE(LaunchFlags::shared().arguments().empty());
}

}  // namespace
}  // namespace tavik
