#include "Tavik_Zaza/Check/FlowRowLayout.h"

#include <algorithm>

namespace tavik {

FlowRowLayout::Size FlowRowLayout::measure(const std::vector<Size>& items, double spacing,
                                           double proposedWidth) {
  double x = 0, y = 0, rowHeight = 0, widest = 0;
  for (const auto& item : items) {
    if (x > 0 && x + item.width > proposedWidth) {
      y += rowHeight + spacing;
      x = 0;
      rowHeight = 0;
    }
    x += item.width + spacing;
    rowHeight = std::max(rowHeight, item.height);
    widest = std::max(widest, x - spacing);
  }
  if (items.empty()) return {};
  return {std::min(proposedWidth, widest), y + rowHeight};
}

std::vector<FlowRowLayout::Point> FlowRowLayout::place(const std::vector<Size>& items, double spacing,
                                                       double left, double top, double width) {
  std::vector<Point> out;
  out.reserve(items.size());
  double x = left, y = top, rowHeight = 0;
  double right = left + width;
  for (const auto& item : items) {
    if (x > left && x + item.width > right) {
      y += rowHeight + spacing;
      x = left;
      rowHeight = 0;
    }
    out.push_back({x, y});
    x += item.width + spacing;
    rowHeight = std::max(rowHeight, item.height);
  }
  return out;
}

}  // namespace tavik
