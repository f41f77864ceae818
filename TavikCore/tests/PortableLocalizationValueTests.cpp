#include "TavikCore/Settings/PortableLocalizationValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TavikCore/Settings/StringsTable.h"

namespace tavik {
namespace {

using Value = PortableLocalizationValue;

TEST(PortableLocalizationValueTests, FormatSubstitutesAndKeepsWhatItCannotRead) {
  struct Case {
    const char* format;
    std::vector<std::string> arguments;
    const char* expected;
  };
  const Case cases[] = {
      {"%2$@ %1$@", {"a", "b"}, "b a"},
      {"%@ %@", {"a"}, "a "},
      {"100%", {"a"}, "100%"},
      {"%%%@", {"a"}, "%a"},
      {"%k", {"a"}, "%k"},
      {"x %5$", {"a"}, "x %5$"},
      {"%0$@|", {"a"}, "|"},
      {"%-8.3lf", {"3.500000"}, "3.500000"},
      {"%2$@ %@", {"a", "b"}, "b a"},
      {"%.2f %d %lld %s %x", {"1.000000", "2", "3", "4", "5"}, "1.000000 2 3 4 5"},
      {"%99999999999999999999$@.", {"a"}, "."},
      {"%12", {"a"}, "%12"},
      {"é%@ü", {"ñ"}, "éñü"},
  };
  for (const Case& c : cases) EXPECT_EQ(Value::format(c.format, c.arguments), c.expected) << c.format;
}

TEST(PortableLocalizationValueTests, InterpolationBuildsTypedKeys) {
  Value::StringInterpolation built(10, 4);
  built.appendLiteral("Lap ");
  built.appendInterpolation(std::int8_t{-3});
  built.appendLiteral(" of 100% at ");
  built.appendInterpolation(std::uint16_t{7});
  built.appendInterpolation(2.5f);
  built.appendInterpolation("km");
  Value value(std::move(built));
  EXPECT_EQ(value.key, "Lap %lld of 100%% at %llu%lf%@");
  EXPECT_EQ(value.arguments, (std::vector<Value::Argument>{std::int64_t{-3}, std::uint64_t{7}, 2.5, "km"}));
  EXPECT_EQ(Value("100% %@").key, "100% %@");
  EXPECT_TRUE(Value("x").arguments.empty());
}

TEST(PortableLocalizationValueTests, RealArgumentsCompareNumerically) {
  EXPECT_EQ(Value::Argument(0.0), Value::Argument(-0.0));
  EXPECT_NE(Value::Argument(std::nan("")), Value::Argument(std::nan("")));
  EXPECT_NE(Value::Argument(std::int64_t{1}), Value::Argument(std::uint64_t{1}));
}

TEST(PortableLocalizationValueTests, ResolvesAgainstTheTableInTheLocale) {
  StringsTable german({{"%lld km at %lf", "%2$lf bei %1$lld km"}, {"Ride", "Fahrt"}, {"%%@", "x"}});
  Value value("%lld km at %lf", {std::int64_t{1234}, 3.5});
  EXPECT_EQ(value.resolved(&german, "de"), "3,500000 bei 1.234 km");
  EXPECT_EQ(value.resolved(nullptr, "en"), "1,234 km at 3.500000");
  StringsTable empty;
  EXPECT_EQ(value.resolved(&empty, "en"), "1,234 km at 3.500000");
  EXPECT_EQ(Value("Ride").resolved(&german, "de"), "Fahrt");
  EXPECT_EQ(Value("%% and %@").resolved(nullptr, "en"), "%% and %@");
  StringsTable literal(std::map<std::string, std::string>{{"Full", "100%% %@"}});
  EXPECT_EQ(Value("Full").resolved(&literal, "en"), "100%% %@");
  EXPECT_EQ(Value("n %llu", {std::numeric_limits<std::uint64_t>::max()}).resolved(nullptr, "en"),
            "n 18,446,744,073,709,551,615");
}

}  // namespace
}  // namespace tavik
