#include <gtest/gtest.h>

#include "TavikCore/Exchange/MapReportMail.h"

namespace tavik {
namespace {

TEST(MapReportMail, SubjectAndBody) {
  EXPECT_EQ(MapReportMail::subject("Loop", MapReportReason::broken), "Map report: Loop (broken)");
  EXPECT_EQ(MapReportMail::subject("A\r\nBcc: x@y\u2028z", MapReportReason::copied),
            "Map report: A  Bcc: x@y z (copied from elsewhere)");
  EXPECT_EQ(MapReportMail::body("Loop", "", "", MapReportReason::offensive),
            "I'm reporting a map in Tavik.\n\nMap: Loop\nBy: \nMap ID: \nReason: Offensive pictures or text"
            "\n\nWhat's wrong with it (optional):\n");
}

TEST(MapReportMail, LinkEncodesEverythingOutsideTheUnreservedSet) {
  const auto url =
      MapReportMail::url("support@maker.test", "R&D? Loop-1._~", "Ann", "abc", MapReportReason::broken);
  ASSERT_TRUE(url);
  EXPECT_EQ(url->substr(0, url->find("&body=")),
            "mailto:support@maker.test?subject=Map%20report%3A%20R%26D%3F%20Loop-1._~%20%28broken%29");
  EXPECT_NE(url->find("&body=I%27m%20reporting"), std::string::npos);
  EXPECT_EQ(MapReportMail::percentEncoded("\xc3\xa9"), "%C3%A9");
  for (const char* bad : {"", "nobody", "a@b?cc=x", "a@b&x", "a@b c"})
    EXPECT_FALSE(MapReportMail::url(bad, "n", "a", "i", MapReportReason::broken)) << bad;
}

TEST(MapReportReason, RawValuesAndNames) {
  EXPECT_EQ(MapReportReasons::fromRawValue("copied"), MapReportReason::copied);
  EXPECT_FALSE(MapReportReasons::fromRawValue("Copied"));
  EXPECT_EQ(MapReportReasons::name(MapReportReason::copied), "Copied from elsewhere");
  EXPECT_EQ(MapReportReasons::title(MapReportReason::broken), "Broken");
}

TEST(MapReportMail, OpensOnlyMailLinksThroughXdgEmail) {
  std::vector<std::vector<std::string>> started;
  auto launcher = [&](const std::vector<std::string>& arguments) {
    started.push_back(arguments);
    return true;
  };
  const auto link = MapReportMail::url("support@maker.test", "A\nB", "Ann", "id", MapReportReason::broken);
  ASSERT_TRUE(link);
  EXPECT_TRUE(MapReportMail::open(*link, launcher));
  EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"xdg-email", *link}}));
  for (const char* other : {"https://maker.test/", "file:///etc/passwd", "mailto:a@b\n--help", "-mailto:a@b"})
    EXPECT_FALSE(MapReportMail::open(other, launcher)) << other;
  EXPECT_EQ(started.size(), 1u);
}

}  // namespace
}  // namespace tavik
