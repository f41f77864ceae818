#pragma once
// The wrapping row that lines up the verdict's note chips: each item at its
// own ideal size, left to right, a new row when the next would cross the
// right edge (an item wider than the row stands alone, unshrunk), rows
// aligned left and items aligned at their row's top. Nothing is kept
// between measuring and placing.
#include <limits>
#include <vector>

namespace tavik {

struct FlowRowLayout {
  struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
  };
  struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
  };

  static constexpr double unlimited = std::numeric_limits<double>::infinity();

  // The size the row takes within `proposedWidth` (unlimited when none is proposed).
  static Size measure(const std::vector<Size>& items, double spacing, double proposedWidth = unlimited);
  // The top-left corner of each item within bounds starting at (left, top).
  static std::vector<Point> place(const std::vector<Size>& items, double spacing, double left, double top,
                                  double width);
};

}  // namespace tavik
