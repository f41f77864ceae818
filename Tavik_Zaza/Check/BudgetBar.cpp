#include "Tavik_Zaza/Check/BudgetBar.h"

#include <algorithm>

#include "TavikCore/Check/IssueNumbers.h"

namespace tavik {

std::vector<BudgetRow> BudgetBar::kept(const std::vector<BudgetRow>& rows, bool builtIn) {
  std::vector<BudgetRow> out;
  for (const auto& row : rows)
    if (row.hard || !builtIn) out.push_back(row);
  return out;
}

std::string BudgetBar::headline(const std::vector<BudgetRow>& kept) {
  std::string titles;
  for (const auto& row : kept)
    if (row.hard && over(row)) titles += (titles.empty() ? "" : ", ") + row.title;
  return titles.empty() ? "" : "Over the limit: " + titles;
}

double BudgetBar::fillWidth(const BudgetRow& row, double width) {
  return std::max(minimumFill, width * std::min(share(row), 1.0));
}

BudgetBar::Colour BudgetBar::fill(const BudgetRow& row) {
  if (over(row)) return row.hard ? Colour::red : Colour::orange;
  if (row.limit > 0 && share(row) >= warnShare) return Colour::orange;
  return Colour::green;
}

BudgetBar::Colour BudgetBar::amount(const BudgetRow& row) {
  if (over(row)) return row.hard ? Colour::red : Colour::orange;
  return Colour::primary;
}

std::string BudgetBar::tooltip(const BudgetRow& row) {
  if (over(row)) return row.hard ? "Over the limit: Tavik refuses the map" : "Over: see the note";
  return IssueNumbers::format("%.0f%% of the limit", share(row) * 100);
}

std::string_view BudgetBar::rawValue(Colour colour) {
  switch (colour) {
    case Colour::red:
      return "red";
    case Colour::orange:
      return "orange";
    case Colour::green:
      return "green";
    case Colour::primary:
      return "primary";
  }
  return "primary";
}

}  // namespace tavik
