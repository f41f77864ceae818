#include "Tavik_Zaza/Check/ReviewSummary.h"

#include <gtest/gtest.h>

#include "CheckFixtures.h"

namespace tavik {
namespace {

using checktest::error;
using checktest::reportOf;
using checktest::warning;

ReviewVerdict verdictWith(std::vector<std::string> problems = {}) {
  ReviewVerdict verdict;
  verdict.headline = "Not ready to ride";
  verdict.summary = "Fix this before it goes to riders:";
  for (auto& text : problems) verdict.problems.push_back({text, "seal", std::nullopt, std::nullopt});
  verdict.notes.push_back({"A note is never written", "seal", std::nullopt, std::nullopt});
  verdict.gallery = "For the gallery it needs no errors.";
  return verdict;
}

ReviewText text(std::string group, std::string label, std::string text, ReviewText::Verdict verdict) {
  return {
      "map.json",        "x", std::move(group), std::move(label), std::move(text), ReviewText::Kind::title,
      std::move(verdict)};
}

TEST(ReviewSummary, TheMapAndItsVerdict) {
  EXPECT_EQ(ReviewSummary::text(MapReport(), verdictWith(), {}, std::nullopt),
            "A map\n\nNot ready to ride. Fix this before it goes to riders:\n"
            "Gallery: For the gallery it needs no errors.");
  EXPECT_EQ(
      ReviewSummary::text(reportOf("Coast Loop", "Anna", 3), verdictWith({"First", "Second"}), {}, "ab12"),
      "Coast Loop by Anna, version 3\nMap ID: ab12\n\nNot ready to ride. Fix this before it goes to riders:\n"
      "- First\n- Second\nGallery: For the gallery it needs no errors.");
}

TEST(ReviewSummary, ErrorsUpToFifty) {
  auto summary = [](std::size_t count) {
    MapReport report = reportOf();
    report.issues.push_back(warning("w"));
    for (std::size_t i = 0; i < count; ++i)
      report.issues.push_back(error("routes[" + std::to_string(i) + "]", "bad"));
    return ReviewSummary::text(report, verdictWith(), {}, std::nullopt);
  };
  auto fifty = summary(50);
  EXPECT_NE(fifty.find("\n\nErrors (50):\n- routes[0]: bad\n"), std::string::npos);
  EXPECT_NE(fifty.find("\n- routes[49]: bad\n\nAnd 1 warning, which don't stop it."), std::string::npos);
  EXPECT_EQ(fifty.find("more"), std::string::npos);
  auto fiftyOne = summary(51);
  EXPECT_NE(fiftyOne.find("Errors (51):"), std::string::npos);
  EXPECT_NE(fiftyOne.find("\n- routes[49]: bad\n- and 1 more\n"), std::string::npos);
  EXPECT_EQ(fiftyOne.find("routes[50]"), std::string::npos);
}

TEST(ReviewSummary, RefusedTextsAndWarnings) {
  MapReport report = reportOf("Alps", "Bo", 1);
  report.issues = {error("", "map.json is not a map"), warning("a"), warning("b")};
  const std::vector<ReviewText> texts = {
      text("Route: Alps", "Name", "Crap Col", ReviewText::Verdict::refused(ReviewText::refusedWord)),
      text("The map", "Blurb", "Two  spaces", ReviewText::Verdict::rule("Has extra spaces")),
      text("The map", "Name", "Alps", ReviewText::Verdict::passes()),
      text("Cast: \u0130lkay", "\u0130NFO", "@ilkay", ReviewText::Verdict::refused(ReviewText::refusedLink)),
  };
  EXPECT_EQ(ReviewSummary::text(report, verdictWith({"Fix it"}), texts, std::nullopt),
            "Alps by Bo, version 1\n\nNot ready to ride. Fix this before it goes to riders:\n- Fix it\n"
            "Gallery: For the gallery it needs no errors.\n\nErrors (1):\n- map.json is not a map\n\n"
            "Text the name filter refuses (2):\n"
            "- Route: Alps, name: \u201CCrap Col\u201D (has a word tavik doesn't allow)\n"
            "- Cast: \u0130lkay, i\u0307nfo: \u201C@ilkay\u201D (has a link, address or handle)\n\n"
            "And 2 warnings, which don't stop it.");
}

}  // namespace
}  // namespace tavik
