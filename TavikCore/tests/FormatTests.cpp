#include "TavikCore/Settings/Format.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <thread>

namespace tavik {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::nan("");
const std::string minus = "\u2212";

// A localiser on a German device, with English texts and no language chosen yet.
std::unique_ptr<Localizer> germanDevice(std::optional<std::string> chosen = std::nullopt) {
  auto localizer = std::make_unique<Localizer>(
      LocalizerEnvironment([](std::string_view name) -> std::optional<std::string> {
        return name == "LANG" ? std::optional<std::string>("de_DE.UTF-8") : std::nullopt;
      }),
      std::nullopt);
  if (chosen) localizer->setLanguage(AppLanguage::named(*chosen).value());
  return localizer;
}

TEST(FormatTests, NumbersArePlainASCIIUntilALanguageIsChosen) {
  auto device = germanDevice();
  EXPECT_EQ(Format::number(1234.56, 1, *device), "1234.6");
  EXPECT_EQ(Format::integer(1234567, *device), "1234567");
  EXPECT_EQ(Format::integer(std::numeric_limits<std::int64_t>::min(), *device), "-9223372036854775808");
  EXPECT_EQ(Format::number(nan, 2, *device), "0.00");
  EXPECT_EQ(Format::number(-inf, 0, *device), "0");
  EXPECT_EQ(Format::number(2.5, -3, *device), "2");
  EXPECT_EQ(Format::number(1e300, 0, *device).size(), 301u);
  EXPECT_EQ(Format::number(0.1, 5000, *device).size(), 1001u);

  auto german = germanDevice("de");
  EXPECT_EQ(Format::number(1234.56, 1, *german), "1234,6");
  EXPECT_EQ(Format::integer(1234567, *german), "1234567");
  EXPECT_EQ(Format::clock(3723, *german), "1:02:03");
  EXPECT_EQ(Format::number(0.1, 5000, *german).size(), 1001u);
  EXPECT_EQ(Format::number(nan, 1, *german), "0,0");
  auto arabic = germanDevice("ar");
  EXPECT_EQ(Format::integer(42, *arabic), "٤٢");
}

TEST(FormatTests, ClockAndGap) {
  auto device = germanDevice();
  const std::pair<double, const char*> clocks[] = {
      {0, "0:00"},       {5, "0:05"},       {59.6, "1:00"},      {754, "12:34"},
      {3599.4, "59:59"}, {3600, "1:00:00"}, {97200, "27:00:00"}, {-5, "0:00"},
      {inf, "0:00"},     {nan, "0:00"},     {1e9, "0:00"},       {999999999.4, "277777:46:39"},
  };
  for (auto [seconds, expected] : clocks) EXPECT_EQ(Format::clock(seconds, *device), expected) << seconds;

  const std::pair<double, std::string> gaps[] = {
      {0, "+0s"},      {12.4, "+12s"},        {-0.4, minus + "0s"},
      {59.5, "+1:00"}, {-75, minus + "1:15"}, {65, "+1:05"},
      {nan, "+0s"},    {-inf, "+0s"},         {1e300, "+153722867280912930:07"},
  };
  for (const auto& [seconds, expected] : gaps) EXPECT_EQ(Format::gap(seconds, *device), expected) << seconds;
}

TEST(FormatTests, DistancesSpeedsAndHeights) {
  auto device = germanDevice();
  struct Case {
    double metres;
    Units units;
    const char* expected;
  };
  const Case shortDistances[] = {
      {994, Units::metric, "990 m"},
      {995, Units::metric, "1000 m"},
      {999, Units::metric, "1000 m"},
      {1000, Units::metric, "1.0 km"},
      {12345, Units::metric, "12.3 km"},
      {321, Units::imperial, "350 yd"},
      {322, Units::imperial, "0.2 mi"},
      {nan, Units::metric, "0 m"},
      {-1e300, Units::metric, "-9223372036854775808 m"},
  };
  for (const Case& c : shortDistances)
    EXPECT_EQ(Format::shortDistance(c.metres, c.units, *device), c.expected) << c.metres;

  EXPECT_EQ(Format::elevation(100, Units::imperial, *device), "328 ft");
  EXPECT_EQ(Format::elevation(99.5, Units::metric, *device), "100 m");
  EXPECT_EQ(Format::elevation(inf, Units::imperial, *device), "0 ft");
  EXPECT_EQ(Format::distance(12345, Units::metric, 2, *device), "12.35");
  EXPECT_EQ(Format::distance(1609.344, Units::imperial, 1, *device), "1.0");
  EXPECT_EQ(Format::speed(10, Units::metric, *device), "36.0");
  EXPECT_EQ(Format::speed(10, Units::imperial, *device), "22.4");
  EXPECT_EQ(Format::distanceUnit(Units::imperial, *device), "mi");
  EXPECT_EQ(Format::speedUnit(Units::metric, *device), "km/h");
}

TEST(FormatTests, SpokenFormsAreEnglish) {
  const std::pair<double, const char*> seconds[] = {
      {1, "1 second"},      {0.4, "0 seconds"}, {45, "45 seconds"},    {60, "a minute"},
      {119, "a minute 59"}, {120, "2 minutes"}, {135, "2 minutes 15"}, {nan, "0 seconds"},
  };
  for (auto [value, expected] : seconds) EXPECT_EQ(Format::spokenSeconds(value), expected) << value;

  struct Case {
    double metres;
    Units units;
    const char* expected;
  };
  const Case distances[] = {
      {10, Units::metric, "50 metres"},        {980, Units::metric, "1000 metres"},
      {2500, Units::metric, "2.5 kilometres"}, {9960, Units::metric, "10.0 kilometres"},
      {10400, Units::metric, "10 kilometres"}, {100, Units::imperial, "100 yards"},
      {644, Units::imperial, "0.4 miles"},     {19795, Units::imperial, "12.3 miles"},
      {inf, Units::imperial, "50 yards"},      {1e300, Units::metric, "9223372036854775807 kilometres"},
  };
  for (const Case& c : distances)
    EXPECT_EQ(Format::spokenDistance(c.metres, c.units), c.expected) << c.metres;
}

TEST(FormatTests, Ordinals) {
  const std::pair<std::int64_t, const char*> english[] = {
      {1, "1st"},   {2, "2nd"},     {3, "3rd"},     {4, "4th"},     {11, "11th"}, {12, "12th"}, {13, "13th"},
      {21, "21st"}, {101, "101st"}, {111, "111th"}, {112, "112th"}, {0, "0th"},   {-1, "-1th"},
  };
  for (auto [number, expected] : english) EXPECT_EQ(Format::englishOrdinal(number), expected) << number;

  auto device = germanDevice();
  EXPECT_EQ(Format::ordinal(2, *device), "2nd");
  auto english_ = germanDevice("en");
  EXPECT_EQ(Format::ordinal(22, *english_), "22nd");
  auto german = germanDevice("de");
  EXPECT_EQ(Format::ordinal(2, *german), "2.");
  auto french = germanDevice("fr");
  EXPECT_EQ(Format::ordinal(1, *french), "1er");
}

TEST(FormatTests, BytesAndDatesUseTheDeviceLocaleUntilChosen) {
  auto device = germanDevice();
  EXPECT_EQ(Format::bytes(0, *device), "Null kB");
  EXPECT_EQ(Format::bytes(1234567, *device), "1,2 MB");
  auto english = germanDevice("en");
  EXPECT_EQ(Format::bytes(0, *english), "Zero kB");
  EXPECT_EQ(Format::bytes(1, *english), "1 byte");
  EXPECT_EQ(Format::bytes(999, *english), "999 bytes");
  EXPECT_EQ(Format::bytes(1500, *english), "2 kB");
  // English on a German device is en_DE, which writes a decimal comma.
  EXPECT_EQ(Format::bytes(1234567890, *english), "1,23 GB");

  Format::Date noon = std::chrono::sys_days{std::chrono::year{2026} / 3 / 5} + std::chrono::hours{12};
  EXPECT_NE(
      Format::date(noon, Format::DateStyle::long_, Format::TimeStyle::omitted, *device).find("März 2026"),
      std::string::npos);
  EXPECT_NE(Format::date(noon, Format::DateFormatStyle{"yMMMM"}, *english).find("March 2026"),
            std::string::npos);
  EXPECT_EQ(Format::relative(noon - std::chrono::hours{24}, *english, noon), "yesterday");
  EXPECT_EQ(Format::relative(noon + std::chrono::hours{3}, *english, noon), "in 3 hours");
  EXPECT_EQ(Format::relative(noon - std::chrono::hours{48}, *device, noon), "vorgestern");
  EXPECT_FALSE(Format::relative(Format::Date::max(), *english, Format::Date::min()).empty());
}

}  // namespace
}  // namespace tavik

namespace tavik {
namespace {

TEST(FormatTests, ThreadsFormatWithTheirOwnFormatters) {
  auto german = germanDevice("de");
  std::vector<std::thread> threads;
  std::atomic<int> wrong = 0;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        if (Format::number(1234.5 + t, 1, *german) != "123" + std::to_string(4 + t) + ",5") ++wrong;
        if (Format::clock(3723, *german) != "1:02:03") ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

TEST(UnitsTests, StoredFormsAndTitles) {
  EXPECT_EQ(allCases<Units>(), (std::array<Units, 2>{Units::metric, Units::imperial}));
  EXPECT_EQ(enumJSON(Units::imperial), JSONValue::string("imperial"));
  EXPECT_EQ(readEnum<Units>(JSONValue::string("metric"), "units"), Units::metric);
  EXPECT_THROW(readEnum<Units>(JSONValue::string("Metric"), "units"), MapDecodeError);
  EXPECT_THROW(readEnum<Units>(JSONValue::number(1), "units"), MapDecodeError);
  EXPECT_EQ(title(Units::metric), "Kilometres");
  EXPECT_EQ(title(Units::imperial), "Miles");
}

}  // namespace
}  // namespace tavik
