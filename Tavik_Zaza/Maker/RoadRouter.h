#pragma once
// The cheapest ride between two points over roads: a directed graph weighted
// by length times a factor of the road's kind, searched with A*.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "TavikFoundation/Geometry/Point.h"
#include "Tavik_Zaza/Maker/RoadWay.h"

namespace tavik {

struct RoadRouter {
  struct MinHeap {
    struct Entry {
      double priority = 0;
      std::int64_t vertex = 0;
      friend bool operator==(const Entry&, const Entry&) = default;
    };
    std::vector<Entry> entries;  // root first; children of i at 2i + 1 and 2i + 2

    void push(Entry entry);
    std::optional<Entry> pop();
  };

  // The cost factor per metre, or nothing when the kind may not be ridden.
  static std::optional<double> cost(std::string_view kind, bool bikes);
  static std::optional<std::vector<Point2>> route(Point2 from, Point2 to, const std::vector<RoadWay>& ways,
                                                  double reach);
};

}  // namespace tavik
