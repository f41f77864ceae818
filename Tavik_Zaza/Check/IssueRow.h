#pragma once
// The texts of one issue's row: the issue told as a sentence, the severity's
// mark and help, and the title and help of the way to where it is fixed.
#include <string>

#include "TavikCore/Model/MapIssue.h"
#include "Tavik_Zaza/Check/IssueLocation.h"
#include "Tavik_Zaza/Check/IssueTarget.h"

namespace tavik {

struct IssueRow {
  // The validator writes messages as clauses without a subject: "needs at
  // least one route" becomes "The map needs at least one route", "must be 1
  // or more" at "world.box.origin" becomes "origin must be 1 or more", and
  // any other lower-case start is capitalised.
  static std::string sentence(const MapIssue& issue);
  static std::string sentence(const std::string& message, const IssueLocation& location);

  static std::string symbol(MapIssue::Severity severity);
  static std::string severityHelp(MapIssue::Severity severity);

  // The button and menu title of a target; empty for `none`.
  static std::string title(const IssueTarget& target);
  // The button's help text; empty for `none`.
  static std::string help(const IssueTarget& target);
};

}  // namespace tavik
