#include "TavikCore/Theme/MapTheme.h"

namespace tavik {

MapDecodeError MapTheme::notAChoice(const std::string& path, std::string_view text,
                                    std::string_view choices) {
  return MapDecodeError(path, "\u201C" + std::string(text) + "\u201D isn't " + std::string(choices));
}

}  // namespace tavik
