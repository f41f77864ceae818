#include "Tavik_Zaza/Check/CheckAnalysis.h"

#include <gtest/gtest.h>

#include "CheckFixtures.h"
#include "TavikCore/Container/MapZip.h"
#include "Tavik_Zaza/Check/ReviewSummary.h"
#include "Tavik_Zaza/Check/ReviewVerdict.h"

namespace tavik {
namespace {

using checktest::files;
using checktest::png;
using checktest::withBytes;

// A small map whose second route's name is refused and whose card is a picture to look at.
FileSet fixtureMap() {
  auto map =
      files({{"map.json",
              R"({"format":2,"id":"hill-loop","name":"Hill Loop","blurb":"Round the hill.","version":2,)"
              R"("author":{"name":"Ann"},"world":{"box":{"origin":[0,0],"size":10000}},"routes":[)"
              R"({"id":"main","name":"Main","points":[[1000,1000],[2000,1000],[2000,2000],[1000,2000]],)"
              R"("legs":[{"length":4200,"grade":0}]},)"
              R"({"id":"col","name":"Crap Col","points":[[1000,1000],[3000,1000],[3000,3000],[1000,3000]],)"
              R"("legs":[{"length":8000,"grade":0}]}]})"},
             {"props.json", R"({"props":[{"model":"base:gate","at":[10,20]}]})"}});
  return withBytes(map, "preview.png", png(64, 32));
}

TEST(CheckAnalysis, MadeFromTheFilesAndTheReport) {
  auto map = fixtureMap();
  auto report = checktest::validated(map);
  auto analysis = CheckAnalysis::make(map, report, false, "maps@example.org");
  EXPECT_EQ(analysis.packed, static_cast<std::int64_t>(MapZip::write(MapFiles::plain(map)).size()));
  ASSERT_EQ(analysis.pictures.size(), 1u);
  EXPECT_EQ(analysis.pictures[0].path, "preview.png");
  ASSERT_TRUE(analysis.props);
  EXPECT_EQ(analysis.props->props.size(), 1u);
  EXPECT_EQ(analysis.budgets.front().title, "Map file");
  EXPECT_EQ(analysis.budgets.front().used, static_cast<double>(*analysis.packed));
  EXPECT_EQ(analysis.budgets.back().title, "Submit from Tavik");
  std::vector<std::string> refused;
  for (const auto& text : analysis.texts)
    if (text.verdict.isRefused()) refused.push_back(text.id());
  EXPECT_EQ(refused, std::vector<std::string>{"map.json routes[1].name"});
}

TEST(CheckAnalysis, OwnNamesForBuiltInAndMaintainerCheckedMaps) {
  auto map = files({{"map.json", R"({"name":"Tavik Loop","author":{"name":"Tavik"}})"}});
  MapReport report;
  auto author = [&](bool builtIn) {
    for (const auto& text : CheckAnalysis::make(map, report, builtIn).texts)
      if (text.path == "author.name") return text.verdict;
    return ReviewText::Verdict::refused("missing");
  };
  EXPECT_TRUE(author(false).isRule());
  EXPECT_EQ(author(true), ReviewText::Verdict::passes());
  report.checkedByTavik = true;
  EXPECT_EQ(author(false), ReviewText::Verdict::passes());
}

TEST(CheckAnalysis, NeverThrows) {
  // A path the zip writer refuses leaves the packed size unknown, and with it the size rows.
  auto map = files({{"caf\u00E9.json", "{}"}, {"props.json", "[broken"}});
  CheckAnalysis analysis;
  ASSERT_NO_THROW(analysis = CheckAnalysis::make(map, MapReport(), false));
  EXPECT_EQ(analysis.packed, std::nullopt);
  EXPECT_EQ(analysis.props, std::nullopt);
  EXPECT_EQ(analysis.budgets.front().title, "Unzipped");
  EXPECT_NE(analysis.budgets.back().title, "Submit from Tavik");
}

// The whole road from a map's files to the text an author copies.
TEST(CheckAnalysis, TheSummaryOfAFixtureMap) {
  auto map = fixtureMap();
  auto report = checktest::validated(map);
  auto analysis = CheckAnalysis::make(map, report, false);
  auto verdict =
      ReviewVerdict::make(report, analysis.texts, static_cast<std::int64_t>(analysis.pictures.size()), false,
                          analysis.packed, false);
  EXPECT_EQ(
      ReviewSummary::text(report, verdict, analysis.texts, "0123abcd"),
      "Hill Loop by Ann, version 2\n"
      "Map ID: 0123abcd\n"
      "\n"
      "Not ready to ride. Fix these 2 things before it goes to riders:\n"
      "- 2 errors in Tavik's check: riders' phones refuse it until they're fixed\n"
      "- 1 piece of text the name filter refuses\n"
      "Gallery: For the gallery it needs no errors, text that passes the filter and a route of 5 km or more "
      "(its longest is 4.2 km).\n"
      "\n"
      "Errors (2):\n"
      "- routes[1].name: has a word Tavik doesn't allow\n"
      "- preview.png: is 64\u00D732 px: make it square, 512 px\n"
      "\n"
      "Text the name filter refuses (1):\n"
      "- Route: Crap Col, name: \u201CCrap Col\u201D (has a word tavik doesn't allow)\n"
      "\n"
      "And 1 warning, which don't stop it.");
}

}  // namespace
}  // namespace tavik
