#pragma once
// The public gallery's checklist for a map, shown before it is sent: each
// rule, how this map stands, and whether it is met, missing or advice.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Check/MapReport.h"
#include "TavikCore/Settings/Localizer.h"
#include "Tavik_Zaza/Check/MapSignature.h"

namespace tavik {

struct GalleryCheck {
  // `missing`: the gallery would refuse the map; `advice`: worth doing only.
  enum class State { met, missing, advice };

  std::string id;  // "length", "check", "signed", "size" or "content"
  std::string title;
  std::string detail;
  State state = State::missing;

  friend bool operator==(const GalleryCheck&, const GalleryCheck&) = default;

  // The checklist in order; the "size" item only when a size is given. The
  // size is written by the byte-count formatter of `localizer`.
  static std::vector<GalleryCheck> items(const MapReport* report, std::optional<std::int64_t> bytes,
                                         const MapSignature& signature,
                                         Localizer& localizer = Localizer::shared());
  // No item is missing.
  static bool ready(const std::vector<GalleryCheck>& items);
};

}  // namespace tavik
