#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TavikCore/Check/IssueNumbers.h"
#include "TavikCore/Check/MapReport.h"
#include "TavikCore/tests/MapCheckSupport.h"

namespace tavik {
namespace {

TEST(MapReport, ErrorsWarningsAndOk) {
  MapReport report;
  EXPECT_TRUE(report.ok());
  report.issues = {warning("a", "1"), warning("b", "2")};
  EXPECT_TRUE(report.ok());
  EXPECT_TRUE(report.errors().empty());
  EXPECT_EQ(report.warnings(), report.issues);
  report.issues.push_back(error("c", "3"));
  report.issues.push_back(warning("d", "4"));
  EXPECT_FALSE(report.ok());
  EXPECT_EQ(report.errors(), std::vector<MapIssue>{error("c", "3")});
  EXPECT_EQ(report.warnings(),
            (std::vector<MapIssue>{warning("a", "1"), warning("b", "2"), warning("d", "4")}));
}

TEST(MapReport, FailureHoldsOnlyItsIssue) {
  auto failed = MapReport::failure(error("", "broken"));
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(failed.issues, std::vector<MapIssue>{error("", "broken")});
  EXPECT_FALSE(failed.file || failed.contentHash || failed.signedBy || failed.checkedByTavik);
  EXPECT_TRUE(failed.routes.empty() && failed.endorsedBy.empty());
  EXPECT_TRUE(MapReport::failure(warning("", "odd")).ok());
}

TEST(MapReport, SignedOnlyByTheAuthor) {
  MapReport report;
  report.endorsedBy = {Bytes(32, 7)};
  report.checkedByTavik = true;
  EXPECT_FALSE(report.isSigned());
  report.signedBy = Bytes(32, 1);
  EXPECT_TRUE(report.isSigned());
}

TEST(IssueNumbers, WholeCutsTowardZeroAndNeverOverflows) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x;
    std::string text;
  } cases[] = {{199.9, "199"},
               {-199.9, "-199"},
               {-0.5, "0"},
               {25.5, "25"},
               {9223372036854775807.0, "9223372036854775808"},
               {-9223372036854775808.0, "-9223372036854775808"},
               {1e20, "100000000000000000000"},
               {inf, "inf"},
               {-inf, "-inf"},
               {std::nan(""), "nan"}};
  for (const auto& c : cases) EXPECT_EQ(IssueNumbers::whole(c.x), c.text) << c.x;
}

TEST(IssueNumbers, PlainIsShortestWithAPoint) {
  struct Case {
    double x;
    std::string text;
  } cases[] = {
      {20, "20.0"}, {12.5, "12.5"}, {-55, "-55.0"}, {0.1, "0.1"}, {1e21, "1000000000000000000000.0"}};
  for (const auto& c : cases) EXPECT_EQ(IssueNumbers::plain(c.x), c.text);
  EXPECT_EQ(IssueNumbers::format("%+.0f", 100), "+100");
  EXPECT_EQ(IssueNumbers::format("%.1f–%.1f km", 3.2, 5.8), "3.2–5.8 km");
}

}  // namespace
}  // namespace tavik
