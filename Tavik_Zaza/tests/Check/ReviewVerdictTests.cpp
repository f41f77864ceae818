#include "Tavik_Zaza/Check/ReviewVerdict.h"

#include <gtest/gtest.h>

#include "CheckFixtures.h"

namespace tavik {
namespace {

using checktest::error;
using checktest::reportOf;
using checktest::route;
using checktest::warning;
using Line = ReviewVerdict::Line;
using Level = ReviewVerdict::Level;

ReviewText text(ReviewText::Verdict verdict) {
  return {"map.json", "name", "The map", "Name", "Coast Loop", ReviewText::Kind::title, std::move(verdict)};
}
const ReviewText passing = text(ReviewText::Verdict::passes());
const ReviewText refused = text(ReviewText::Verdict::refused(ReviewText::refusedWord));
const ReviewText breaking = text(ReviewText::Verdict::rule("Has extra spaces"));

MapReport withRoutes(std::vector<double> laps, std::vector<MapIssue> issues = {}) {
  MapReport report = reportOf();
  for (double lap : laps) report.routes.push_back(route("R", lap));
  report.issues = std::move(issues);
  return report;
}

ReviewVerdict verdict(const MapReport& report, const std::vector<ReviewText>& texts = {},
                      std::int64_t pictures = 0, bool seen = false, bool builtIn = false) {
  return ReviewVerdict::make(report, texts, pictures, seen, std::nullopt, builtIn);
}

const Line unsignedNote{"Unsigned: riders see a warning before they add it", "seal", CheckTab::overview,
                        std::nullopt};

TEST(ReviewVerdict, ReadyWithNothingToSay) {
  EXPECT_EQ(verdict(withRoutes({12'340})),
            (ReviewVerdict{Level::ready,
                           "Ready to ride",
                           "It passes Tavik's check, and it has no text of its own.",
                           {},
                           {unsignedNote},
                           true,
                           "Meets the gallery's rules: a route of 12.3 km, and no errors."}));
  EXPECT_EQ(verdict(withRoutes({12'340}), {passing}).summary,
            "It passes Tavik's check, and all 1 piece of text pass the name filter.");
  EXPECT_EQ(verdict(withRoutes({12'340}), {passing, breaking, passing}).summary,
            "It passes Tavik's check, and all 3 pieces of text pass the name filter.");
}

TEST(ReviewVerdict, AnUnreadableMap) {
  MapReport report;
  EXPECT_EQ(verdict(report),
            (ReviewVerdict{Level::notReady,
                           "Not ready to ride",
                           "Fix this before it goes to riders:",
                           {{"Tavik can't read it: map.json is missing", "xmark.octagon.fill",
                             CheckTab::issues, std::nullopt}},
                           {unsignedNote},
                           false,
                           "For the gallery it needs no errors and a route of 5 km or more."}));
  report.issues = {warning("x"), error("map.json", "not JSON"), error("y", "second")};
  EXPECT_EQ(verdict(report).problems.front().text, "Tavik can't read it: not JSON");
  EXPECT_EQ(verdict(report).problems.size(), 1u);
}

TEST(ReviewVerdict, ProblemsInOrderWithTheirCounts) {
  struct Case {
    std::vector<MapIssue> issues;
    std::vector<ReviewText> texts;
    std::vector<std::string> problems;
    std::string summary;
  };
  const Case cases[] = {
      {{error("a")},
       {},
       {"1 error in Tavik's check: riders' phones refuse it until it's fixed"},
       "Fix this before it goes to riders:"},
      {{error("a"), warning("w"), error("b"), error("c")},
       {refused},
       {"3 errors in Tavik's check: riders' phones refuse it until they're fixed",
        "1 piece of text the name filter refuses"},
       "Fix these 2 things before it goes to riders:"},
      {{},
       {refused, passing, refused},
       {"2 pieces of text the name filter refuses"},
       "Fix this before it goes to riders:"},
  };
  for (const auto& c : cases) {
    auto v = verdict(withRoutes({6000}, c.issues), c.texts);
    std::vector<std::string> problems;
    for (const auto& line : v.problems) problems.push_back(line.text);
    EXPECT_EQ(problems, c.problems);
    EXPECT_EQ(v.summary, c.summary);
    EXPECT_EQ(v.level, Level::notReady);
    EXPECT_FALSE(v.galleryReady);
  }
  auto textProblem = verdict(withRoutes({6000}), {refused}).problems.front();
  EXPECT_EQ(textProblem, (Line{"1 piece of text the name filter refuses", "text.badge.xmark",
                               CheckTab::review, ReviewPart::text}));
}

TEST(ReviewVerdict, NotesInOrder) {
  auto notes = [](const ReviewVerdict& v) {
    std::vector<std::string> out;
    for (const auto& line : v.notes) out.push_back(line.text);
    return out;
  };
  auto twoRules = verdict(withRoutes({6000}, {warning("a")}), {breaking, breaking}, 2, false);
  EXPECT_EQ(notes(twoRules),
            (std::vector<std::string>{"2 pieces of text break a rule of their kind",
                                      "1 warning: worth reading, but nothing stops it", unsignedNote.text,
                                      "2 pictures to look at: the check can't judge pictures"}));
  EXPECT_EQ(twoRules.notes[0], (Line{"2 pieces of text break a rule of their kind", "textformat",
                                     CheckTab::review, ReviewPart::text}));
  EXPECT_EQ(twoRules.notes[1].tab, CheckTab::issues);
  EXPECT_EQ(twoRules.notes[3].part, ReviewPart::pictures);
  // While the map has errors the rule note is left out.
  EXPECT_EQ(notes(verdict(withRoutes({6000}, {error("a"), warning("b"), warning("c")}), {breaking}, 1)),
            (std::vector<std::string>{"2 warnings: worth reading, but nothing stops it", unsignedNote.text,
                                      "1 picture to look at: the check can't judge pictures"}));
  EXPECT_EQ(notes(verdict(withRoutes({6000}), {breaking}, 3, true)),
            (std::vector<std::string>{"1 piece of text breaks a rule of its kind", unsignedNote.text}));
}

TEST(ReviewVerdict, OneSignatureNote) {
  MapReport report = withRoutes({6000});
  auto note = [&](bool builtIn) { return verdict(report, {}, 0, false, builtIn).notes.back(); };
  EXPECT_EQ(note(false), unsignedNote);
  report.signedBy = Bytes(32, 1);
  EXPECT_EQ(note(false),
            (Line{"Signed by its author, not checked by Tavik: riders see a warning before they add it",
                  "signature", CheckTab::overview, std::nullopt}));
  report.checkedByTavik = true;
  EXPECT_EQ(note(false), (Line{"Checked by Tavik: signed by the maintainer", "checkmark.seal.fill",
                               CheckTab::overview, std::nullopt}));
  EXPECT_EQ(note(true), (Line{"One of Tavik's own maps: it comes with the app", "globe.europe.africa",
                              CheckTab::overview, std::nullopt}));
}

TEST(ReviewVerdict, TheGalleryRule) {
  struct Case {
    std::vector<double> laps;
    std::vector<MapIssue> issues;
    std::vector<ReviewText> texts;
    std::string gallery;
    bool ready;
  };
  const Case cases[] = {
      {{4999.5}, {}, {}, "Meets the gallery's rules: a route of 5.0 km, and no errors.", true},
      {{1000, 4999.4},
       {},
       {},
       "For the gallery it needs a route of 5 km or more (its longest is 5.0 km).",
       false},
      {{3200, 800},
       {error("a")},
       {refused},
       "For the gallery it needs no errors, text that passes the filter and a route of 5 km or more (its "
       "longest "
       "is 3.2 km).",
       false},
      {{6000}, {}, {refused}, "For the gallery it needs text that passes the filter.", false},
      {{}, {}, {}, "For the gallery it needs a route of 5 km or more.", false},
      {{12'340, 2000},
       {warning("w")},
       {breaking},
       "Meets the gallery's rules: a route of 12.3 km, and no errors.",
       true},
  };
  for (const auto& c : cases) {
    auto v = verdict(withRoutes(c.laps, c.issues), c.texts);
    EXPECT_EQ(v.gallery, c.gallery);
    EXPECT_EQ(v.galleryReady, c.ready) << c.gallery;
  }
}

TEST(ReviewVerdict, CheckTabsByRawValue) {
  for (auto tab : CheckTabs::all) EXPECT_EQ(CheckTabs::fromRaw(CheckTabs::rawValue(tab)), tab);
  EXPECT_EQ(CheckTabs::rawValue(CheckTab::budgets), "budgets");
  EXPECT_EQ(CheckTabs::fromRaw("Overview"), std::nullopt);
  EXPECT_EQ(CheckTabs::fromRaw(""), std::nullopt);
  EXPECT_EQ(ReviewParts::fromRaw("pictures"), ReviewPart::pictures);
  EXPECT_EQ(ReviewParts::fromRaw("text"), ReviewPart::text);
  EXPECT_EQ(ReviewParts::fromRaw("texts"), std::nullopt);
  EXPECT_EQ(ReviewParts::rawValue(ReviewPart::text), "text");
}

}  // namespace
}  // namespace tavik
