#pragma once
// A rider's published race result, as far as the racing rules read it.
#include <cstdint>
#include <optional>

namespace tavik {

struct ResultMsg {
  std::optional<std::int64_t> place;  // finishing place, 1 for the winner
  std::optional<bool> bot;            // the result is a computer rider's

  friend bool operator==(const ResultMsg&, const ResultMsg&) = default;
};

}  // namespace tavik
