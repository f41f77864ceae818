#pragma once
// One measure of a map against its limit, as the budgets screen draws it: a
// bar of used against limit, a short amount and a line of detail.
#include <string>

namespace tavik {

struct BudgetRow {
  std::string title;
  double used = 0;   // bytes or a count
  double limit = 0;  // in the same unit
  std::string amount;
  std::string detail;  // may be empty
  // One of the map's own limits, which the check enforces; false for a cap
  // that only changes how the map can be sent.
  bool hard = true;

  friend bool operator==(const BudgetRow&, const BudgetRow&) = default;
};

}  // namespace tavik
