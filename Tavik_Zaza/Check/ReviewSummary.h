#pragma once
// The plain-text summary of a map's check an author can copy into a message:
// what the map is, whether it is ready, what stops it, which texts the name
// filter refuses and how many warnings it has.
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Check/MapReport.h"
#include "Tavik_Zaza/Check/ReviewText.h"
#include "Tavik_Zaza/Check/ReviewVerdict.h"

namespace tavik {

struct ReviewSummary {
  static constexpr std::size_t listedErrors = 50;

  // Lines joined by line feeds, none after the last.
  static std::string text(const MapReport& report, const ReviewVerdict& verdict,
                          const std::vector<ReviewText>& texts, const std::optional<std::string>& mapID);
};

}  // namespace tavik
