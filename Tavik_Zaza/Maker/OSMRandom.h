#pragma once
// The scenery builders' seeded generator: the core's SplitMix64 with the two
// draws every builder makes, so a rebuild of the same data gives the same scenery.
#include <cstdint>
#include <optional>
#include <vector>

#include "TavikCore/Ride/SeededRNG.h"

namespace tavik {

struct OSMRandom : SeededRNG {
  explicit OSMRandom(std::uint64_t seed) : SeededRNG(seed) {}

  // A number in [0, 1) from the top 53 bits of one draw.
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

  // One element by a bounded draw below the list's length; nothing from an empty list.
  template <class T>
  std::optional<T> element(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list[static_cast<std::size_t>(below(list.size()))];
  }
};

}  // namespace tavik
