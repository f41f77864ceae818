#pragma once
// Whether this machine is short of memory, decided once per process, so that
// world builders pick lighter detail.
#include <cstdint>
#include <string>
#include <vector>

namespace tavik {

struct MapMemory {
  static constexpr std::uint64_t enough = 5'500'000'000;
  static bool tight();
  // The rule itself: little memory, or plenty but "-tavik-lowmem" given.
  static bool tight(std::uint64_t physicalBytes, const std::vector<std::string>& arguments);
};

}  // namespace tavik
