#include "Tavik_Zaza/Check/FlowRowLayout.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

using Size = FlowRowLayout::Size;
using Point = FlowRowLayout::Point;

const std::vector<Size> notes = {{50, 20}, {60, 20}, {70, 20}};

TEST(FlowRowLayout, MeasuresRowsWithinTheProposedWidth) {
  struct Case {
    double proposed;
    Size size;
  };
  for (const auto& c : std::vector<Case>{{120, {116, 46}},
                                         {110, {70, 72}},
                                         {FlowRowLayout::unlimited, {192, 20}},
                                         {40, {40, 72}}}) {  // each item wider than the row stands alone
    EXPECT_EQ(FlowRowLayout::measure(notes, 6, c.proposed), c.size) << c.proposed;
  }
  EXPECT_EQ(FlowRowLayout::measure({}, 6, 120), (Size{0, 0}));
  EXPECT_EQ(FlowRowLayout::measure({}, 6), (Size{0, 0}));
}

TEST(FlowRowLayout, PlacesRowsLeftAlignedFromTheBoundsCorner) {
  EXPECT_EQ(FlowRowLayout::place(notes, 6, 10, 5, 120), (std::vector<Point>{{10, 5}, {66, 5}, {10, 31}}));
  // A wide chip first stays on the first row unshrunk; rows take their tallest item's height.
  std::vector<Size> mixed = {{200, 10}, {30, 24}, {30, 12}, {30, 12}};
  EXPECT_EQ(FlowRowLayout::place(mixed, 6, 0, 0, 110),
            (std::vector<Point>{{0, 0}, {0, 16}, {36, 16}, {72, 16}}));
  EXPECT_EQ(FlowRowLayout::measure(mixed, 6, 110), (Size{110, 40}));
}

}  // namespace
}  // namespace tavik
