// An issue told as a sentence, its severity's texts and its target's button.
#include "Tavik_Zaza/Check/IssueRow.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

TEST(IssueRowTest, SentencesGiveSubjectlessClausesASubject) {
  struct Case {
    std::string path, message, sentence;
  };
  const std::vector<Case> cases = {
      {"", "needs at least one route", "The map needs at least one route"},
      {"   ", "is empty", "The map is empty"},
      {"world.box.origin", "must be 1 or more", "origin must be 1 or more"},
      {"routes[2].legs[3]", "has no length", "legs[3] has no length"},
      {"models/tree.obj", "isn't a model", "tree.obj isn't a model"},
      {"models", "can't hold folders", "models can't hold folders"},
      {"cast.json riders[0].name", "is too long", "name is too long"},
      {"map.json ...", "is odd", "... is odd"},
      {"models/tree.obj", "its header is wrong", "Its header is wrong"},
      {"", "\u00e9t\u00e9 is late", "\u00c9t\u00e9 is late"},
      {"", "\u00dfig is odd", "SSig is odd"},  // an upper case longer than the letter
      {"", "isolated", "Isolated"},            // no space after the verb
      {"world", "Is capitalised", "Is capitalised"},
      {"world", "3 routes overlap", "3 routes overlap"},
      {"world", "\u201cx\u201d is unknown", "\u201cx\u201d is unknown"},
      {"world", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IssueRow::sentence(MapIssue::warning(c.path, c.message)), c.sentence)
        << c.path << " " << c.message;
}

TEST(IssueRowTest, SeveritiesHaveTheirMarksAndHelp) {
  EXPECT_EQ(IssueRow::symbol(MapIssue::Severity::error), "xmark.octagon.fill");
  EXPECT_EQ(IssueRow::symbol(MapIssue::Severity::warning), "exclamationmark.triangle.fill");
  EXPECT_EQ(IssueRow::severityHelp(MapIssue::Severity::error),
            "An error: Tavik refuses the map until it's fixed");
  EXPECT_EQ(IssueRow::severityHelp(MapIssue::Severity::warning),
            "A warning: worth reading, but the map still works");
}

TEST(IssueRowTest, TargetsHaveTheirTitlesAndHelp) {
  StudioFocus route;
  route.route = "coast";
  StudioFocus zone;
  zone.path = "theme.json#zones[";
  StudioFocus hashFirst;
  hashFirst.path = "#cast.json#riders";
  struct Case {
    IssueTarget target;
    std::string title, help;
  };
  const std::vector<Case> cases = {
      {IssueTarget::plan(route, 4), "Show in Plan", "Select this placement in Plan"},
      {IssueTarget::plan(route), "Show in Plan",
       "Show route \u201c"
       "coast"
       "\u201d in Plan"},
      {IssueTarget::plan({}), "Show in Plan", "Show it in Plan"},
      {IssueTarget::street(route), "Show in Street View", "Go there in Street View"},
      {IssueTarget::look(zone), "Show in Look", "Open theme.json in Look"},
      {IssueTarget::look(hashFirst), "Show in Look", "Open cast.json in Look"},
      {IssueTarget::look({}), "Show in Look", "Open Look"},
      {IssueTarget::files("models/tree.obj"), "Show File", "Show models/tree.obj in Files"},
      {IssueTarget::ride(), "Show in Ride & Race", "Sign the map in Ride & Race"},
      {IssueTarget::details(), "Edit Details", "Edit the map's details here in Check"},
      {IssueTarget::none(), "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IssueRow::title(c.target), c.title);
    EXPECT_EQ(IssueRow::help(c.target), c.help);
  }
}

}  // namespace
}  // namespace tavik
