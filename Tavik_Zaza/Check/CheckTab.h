#pragma once
// The tabs of the Check workspace, in the order the tab picker shows them.
// The raw values are what launch flags and remembered tabs are written as.
#include <array>
#include <optional>
#include <string_view>

namespace tavik {

enum class CheckTab { overview, review, issues, budgets, files, details };

struct CheckTabs {
  static constexpr std::array<CheckTab, 6> all = {CheckTab::overview, CheckTab::review, CheckTab::issues,
                                                  CheckTab::budgets,  CheckTab::files,  CheckTab::details};
  static constexpr std::array<std::string_view, 6> rawValues = {"overview", "review", "issues",
                                                                "budgets",  "files",  "details"};

  static constexpr std::string_view rawValue(CheckTab tab) { return rawValues[static_cast<int>(tab)]; }
  // Exact raw values only; any other text names no tab.
  static constexpr std::optional<CheckTab> fromRaw(std::string_view raw) {
    for (std::size_t i = 0; i < rawValues.size(); ++i)
      if (rawValues[i] == raw) return all[i];
    return std::nullopt;
  }
};

}  // namespace tavik
