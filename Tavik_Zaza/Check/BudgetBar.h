#pragma once
// How the Budgets tab shows its rows: which rows a map lists, the headline
// naming the hard limits crossed, and each row's bar, colours and tooltip.
#include <string>
#include <string_view>
#include <vector>

#include "Tavik_Zaza/Check/BudgetRow.h"

namespace tavik {

struct BudgetBar {
  enum class Colour { red, orange, green, primary };

  static constexpr double minimumFill = 4;
  static constexpr double warnShare = 0.8;

  // In the analysis's order; a built-in map lists only its hard limits.
  static std::vector<BudgetRow> kept(const std::vector<BudgetRow>& rows, bool builtIn);
  // "Over the limit: " and the titles of the hard rows over their limit;
  // empty when none is.
  static std::string headline(const std::vector<BudgetRow>& kept);

  // Strictly above the limit.
  static bool over(const BudgetRow& row) { return row.used > row.limit; }
  // Used over limit; 0 without a positive limit.
  static double share(const BudgetRow& row) { return row.limit > 0 ? row.used / row.limit : 0; }
  // The fill's width in a bar `width` wide: the share capped at 1, never under 4 points.
  static double fillWidth(const BudgetRow& row, double width);
  static Colour fill(const BudgetRow& row);
  // Red or orange when over, else the primary text colour.
  static Colour amount(const BudgetRow& row);
  static std::string tooltip(const BudgetRow& row);
  static std::string_view rawValue(Colour colour);
};

}  // namespace tavik
