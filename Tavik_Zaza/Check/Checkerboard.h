#pragma once
// The pattern laid behind pictures so that their transparent parts show:
// grey squares on every other place of a grid, the rest left empty.
#include <vector>

namespace tavik {

struct Checkerboard {
  struct Square {
    int row = 0;
    int column = 0;
    double x = 0;
    double y = 0;
    friend bool operator==(const Square&, const Square&) = default;
  };

  static constexpr double opacity = 0.35;

  // Edge of one square, in points.
  double size = 8;

  // The filled squares for a canvas of `width` by `height`, row by row. Those
  // that cross the right or bottom edge are listed whole (the canvas clips
  // them); a size that isn't positive draws nothing.
  std::vector<Square> squares(double width, double height) const;
};

}  // namespace tavik
