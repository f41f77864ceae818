#include "Tavik_Zaza/Check/Checkerboard.h"

#include <cmath>

namespace tavik {

std::vector<Checkerboard::Square> Checkerboard::squares(double width, double height) const {
  std::vector<Square> out;
  if (!(size > 0) || !(width > 0) || !(height > 0)) return out;
  const int columns = static_cast<int>(std::floor(width / size));
  const int rows = static_cast<int>(std::floor(height / size));
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= columns; ++c)
      if ((r + c) % 2 == 0) out.push_back({r, c, c * size, r * size});
  return out;
}

}  // namespace tavik
