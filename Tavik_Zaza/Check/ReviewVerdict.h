#pragma once
// Whether a map is ready to go to riders, in one headline: the problems that
// stop it, the notes worth knowing, and whether the public gallery would
// list it. Cheap: made afresh whenever it is asked for.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Check/MapReport.h"
#include "Tavik_Zaza/Check/CheckTab.h"
#include "Tavik_Zaza/Check/ReviewPart.h"
#include "Tavik_Zaza/Check/ReviewText.h"

namespace tavik {

struct ReviewVerdict {
  enum class Level { ready, notReady };

  // One sentence of the verdict and where a click on it leads.
  struct Line {
    std::string text;
    std::string symbol;  // the icon's name
    std::optional<CheckTab> tab;
    std::optional<ReviewPart> part;
    const std::string& id() const { return text; }
    friend bool operator==(const Line&, const Line&) = default;
  };

  Level level = Level::notReady;
  std::string headline;
  std::string summary;
  std::vector<Line> problems;  // empty exactly when the map is ready
  std::vector<Line> notes;
  bool galleryReady = false;
  std::string gallery;

  friend bool operator==(const ReviewVerdict&, const ReviewVerdict&) = default;

  // `pictures` is the number of pictures to look at; `packed` is accepted
  // and not used.
  static ReviewVerdict make(const MapReport& report, const std::vector<ReviewText>& texts,
                            std::int64_t pictures, bool picturesSeen, std::optional<std::int64_t> packed,
                            bool builtIn);
};

}  // namespace tavik
