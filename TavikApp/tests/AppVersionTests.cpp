#include <gtest/gtest.h>

#include "TavikApp/Status/AppVersion.h"

namespace tavik {
namespace {

TEST(AppVersion, ReadsTrimmedTextsAndRefusesMalformedOnes) {
  for (const char* text : {"1.2", "  1.2  ", "1.2\t"}) {
    auto v = AppVersion::make(text);
    ASSERT_TRUE(v) << text;
    EXPECT_EQ(v->numbers, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(v->text, "1.2");
  }
  for (const char* text : {"1.2\n", "", "1..2", ".5", "1.", "1.2.3.4.5", "1234567890", "1.a", "1.\xd9\xa3"})
    EXPECT_FALSE(AppVersion::make(text)) << text;
  EXPECT_TRUE(AppVersion::make("1.2.3.4"));
  EXPECT_TRUE(AppVersion::make("123456789"));
  EXPECT_EQ(AppVersion::make("1.02")->numbers, (std::vector<std::int64_t>{1, 2}));
}

TEST(AppVersion, BlankBuildIsNoBuildAndBadBuildSpoilsTheVersion) {
  EXPECT_FALSE(AppVersion::make("1.2", "  ")->build);
  EXPECT_FALSE(AppVersion::make("1.2", "")->buildText);
  EXPECT_FALSE(AppVersion::make("1.2", "x"));
  EXPECT_EQ(AppVersion::make("1.2", " 57 ")->buildText, "57");
}

TEST(AppVersion, OlderThanComparesBuildsOnlyBetweenEqualVersions) {
  auto v = [](const char* t, std::optional<std::string_view> b = std::nullopt) {
    return *AppVersion::make(t, b);
  };
  EXPECT_FALSE(v("1.2").isOlderThan(v("1.2.0")));
  EXPECT_FALSE(v("1.2.0").isOlderThan(v("1.2")));
  EXPECT_NE(v("1.2"), v("1.2.0"));
  EXPECT_TRUE(v("1.2", "5").isOlderThan(v("1.2", "7")));
  EXPECT_FALSE(v("1.2").isOlderThan(v("1.2", "7")));
  EXPECT_FALSE(v("1.2", "7").isOlderThan(v("1.2")));
  EXPECT_TRUE(v("1.2", "9").isOlderThan(v("1.3")));
}

TEST(AppVersion, KeyAndDescription) {
  EXPECT_EQ(AppVersion::make("1.2.0", "57.0")->key(), "1.2(57)");
  EXPECT_EQ(AppVersion::make("0.0")->key(), "0");
  EXPECT_EQ(AppVersion::make("1.10")->key(), "1.10");
  EXPECT_EQ(AppVersion::make("1.0.0")->key(), "1");
  EXPECT_EQ(AppVersion::make("1.2", "57")->description(), "1.2 (57)");
  EXPECT_EQ(AppVersion::make("1.2")->description(), "1.2");
}

TEST(StatusDevice, RawValues) {
  EXPECT_EQ(StatusDevices::fromRawValue("mac"), StatusDevice::mac);
  EXPECT_EQ(StatusDevices::fromRawValue("iphone"), StatusDevice::iphone);
  EXPECT_FALSE(StatusDevices::fromRawValue("iPhone"));
  EXPECT_EQ(StatusDevices::rawValue(StatusDevice::ipad), "ipad");
}

}  // namespace
}  // namespace tavik
