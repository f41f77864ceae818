// The Budgets tab's rows: which are listed, the headline, colours, fill and tooltips.
#include "Tavik_Zaza/Check/BudgetBar.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

using Colour = BudgetBar::Colour;

BudgetRow row(std::string title, double used, double limit, bool hard = true) {
  return {std::move(title), used, limit, "amount", "", hard};
}

TEST(BudgetBarTest, EachRowsFillAmountAndTooltipFollowItsShare) {
  struct Case {
    BudgetRow row;
    Colour fill, amount;
    std::string tooltip;
    double width;  // of a 200-point bar
  };
  const std::vector<Case> cases = {
      {row("at the limit", 50, 50), Colour::orange, Colour::primary, "100% of the limit", 200},
      {row("at 80%", 80, 100), Colour::orange, Colour::primary, "80% of the limit", 160},
      {row("just under", 79.9, 100), Colour::green, Colour::primary, "80% of the limit", 159.8},
      {row("hard, over", 300, 100), Colour::red, Colour::red, "Over the limit: Tavik refuses the map", 200},
      {row("soft, over", 300, 100, false), Colour::orange, Colour::orange, "Over: see the note", 200},
      {row("unused", 0, 100), Colour::green, Colour::primary, "0% of the limit", 4},
      {row("no limit", 0, 0), Colour::green, Colour::primary, "0% of the limit", 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BudgetBar::fill(c.row), c.fill) << c.row.title;
    EXPECT_EQ(BudgetBar::amount(c.row), c.amount) << c.row.title;
    EXPECT_EQ(BudgetBar::tooltip(c.row), c.tooltip) << c.row.title;
    EXPECT_DOUBLE_EQ(BudgetBar::fillWidth(c.row, 200), c.width) << c.row.title;
  }
}

TEST(BudgetBarTest, TheHeadlineNamesTheHardLimitsCrossedAndBuiltInMapsListOnlyThem) {
  const std::vector<BudgetRow> rows = {row("Map size", 200, 100), row("Submit from Tavik", 9, 4, false),
                                       row("Triangles", 10, 10), row("Textures", 11, 10)};
  EXPECT_EQ(BudgetBar::headline(rows), "Over the limit: Map size, Textures");
  EXPECT_EQ(BudgetBar::headline({row("Submit from Tavik", 9, 4, false)}), "");
  EXPECT_EQ(BudgetBar::headline({}), "");
  EXPECT_EQ(BudgetBar::kept(rows, false), rows);
  auto builtIn = BudgetBar::kept(rows, true);
  ASSERT_EQ(builtIn.size(), 3u);
  EXPECT_EQ(builtIn[1].title, "Triangles");
}

}  // namespace
}  // namespace tavik
