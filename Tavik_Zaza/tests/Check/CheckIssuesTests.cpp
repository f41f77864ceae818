// The Issues tab's filters, groups, counts, titles, symbols and "Copy All".
#include "Tavik_Zaza/Check/CheckIssues.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

using Which = CheckIssues::Which;

std::vector<std::string> keys(const std::vector<CheckIssues::Group>& groups) {
  std::vector<std::string> out;
  for (const auto& g : groups) out.push_back(g.key);
  return out;
}

TEST(CheckIssuesTest, FiltersKeepTheKindAndTheSearchInTheReportsOrder) {
  const std::vector<MapIssue> issues = {
      MapIssue::error("", "needs at least one route"),
      MapIssue::warning("textures/Road.png", "is larger than it needs to be"),
      MapIssue::error("cast.json riders[0]", "has no name"),
      MapIssue::warning("world.box.origin", "must be 1 or more"),
  };
  auto messages = [](const std::vector<MapIssue>& list) {
    std::vector<std::string> out;
    for (const auto& i : list) out.push_back(i.message);
    return out;
  };
  EXPECT_EQ(CheckIssues::filtered(issues, Which::all, ""), issues);
  EXPECT_EQ(messages(CheckIssues::filtered(issues, Which::errors, "")),
            (std::vector<std::string>{"needs at least one route", "has no name"}));
  EXPECT_EQ(CheckIssues::filtered(issues, Which::warnings, "").size(), 2u);
  EXPECT_EQ(messages(CheckIssues::filtered(issues, Which::all, "ROUTE")),
            (std::vector<std::string>{"needs at least one route"}));
  EXPECT_EQ(messages(CheckIssues::filtered(issues, Which::all, "road")),  // found in the path only
            (std::vector<std::string>{"is larger than it needs to be"}));
  EXPECT_TRUE(CheckIssues::filtered(issues, Which::all, " route ").empty());  // used as typed
  EXPECT_TRUE(CheckIssues::filtered(issues, Which::errors, "origin").empty());
  EXPECT_TRUE(CheckIssues::contains("\u00c9T\u00c9", "\u00e9t\u00e9"));
}

TEST(CheckIssuesTest, GroupsPutFilesWithErrorsFirstThenMapJSONThenTheRestByName) {
  const std::vector<MapIssue> issues = {
      MapIssue::warning("textures/grass.png", "is big"),
      MapIssue::warning("world.box.origin", "must be 1 or more"),
      MapIssue::warning("cast.json riders[0]", "is odd"),
      MapIssue::error("cast.json riders[1]", "has no name"),
      MapIssue::warning("cast.json", "is long"),
      MapIssue::warning(" ", "is blank"),
      MapIssue::warning("a.json", "is small"),
  };
  auto groups = CheckIssues::groups(issues);
  EXPECT_EQ(keys(groups), (std::vector<std::string>{"cast.json", "map.json", "The whole map", "a.json",
                                                    "textures/grass.png"}));
  ASSERT_EQ(groups[0].issues.size(), 3u);
  EXPECT_EQ(groups[0].issues[0].message, "has no name");  // errors first, then the report's order
  EXPECT_EQ(groups[0].issues[1].message, "is odd");
  EXPECT_EQ(groups[0].issues[2].message, "is long");
  EXPECT_EQ(CheckIssues::counts(groups[0].issues), "1 error, 2 warnings");
  EXPECT_EQ(CheckIssues::counts(groups[1].issues), "1 warning");
  EXPECT_EQ(
      CheckIssues::counts({MapIssue::error("", "a"), MapIssue::error("", "b"), MapIssue::warning("", "c")}),
      "2 errors, 1 warning");
  EXPECT_EQ(CheckIssues::counts({}), "");
}

TEST(CheckIssuesTest, GroupSymbolsTakeTheFirstRuleThatMatches) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"models/tree.obj", "cube"}, {"models/leaf.png", "cube"},      {"textures/bark.jpg", "photo"},
      {"skins/red.png", "photo"},  {"skins/red.json", "tshirt"},     {"The whole map", "shippingbox"},
      {"map.json", "doc.text"},    {"signatures.json", "signature"}, {"card.jpg", "photo"},
  };
  for (const auto& [key, symbol] : cases) EXPECT_EQ(CheckIssues::icon(key), symbol) << key;
}

TEST(CheckIssuesTest, TitlesCountTheWholeReportAndCopyAllPrintsEveryIssue) {
  const std::vector<MapIssue> issues = {MapIssue::error("world.box", "is missing"),
                                        MapIssue::warning("", "has no blurb"),
                                        MapIssue::warning("cast.json", "is long")};
  EXPECT_EQ(CheckIssues::title(Which::all, issues), "All (3)");
  EXPECT_EQ(CheckIssues::title(Which::errors, issues), "Errors (1)");
  EXPECT_EQ(CheckIssues::title(Which::warnings, issues), "Warnings (2)");
  EXPECT_EQ(CheckIssues::title(Which::errors, {}), "Errors (0)");
  EXPECT_EQ(CheckIssues::copyAll(issues),
            "error at world.box: is missing\nwarning: has no blurb\nwarning at cast.json: is long");
  EXPECT_EQ(CheckIssues::copyAll({}), "");
  EXPECT_EQ(CheckIssues::which("Warnings"), Which::warnings);
  EXPECT_FALSE(CheckIssues::which("warnings"));
}

}  // namespace
}  // namespace tavik
