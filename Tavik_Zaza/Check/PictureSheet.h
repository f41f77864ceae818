#pragma once
// The texts of the sheet that shows one picture of the map large: its facts
// and what in the map uses it.
#include <string>

#include "Tavik_Zaza/Check/ReviewPicture.h"

namespace tavik {

struct PictureSheet {
  static constexpr int maxPixel = 2048;

  // "Texture · 512 × 256 px · 96 KB".
  static std::string facts(const ReviewPicture& picture);
  // "Used by props.json, theme.json"; for an unused texture "Nothing in the
  // map uses it."; otherwise empty.
  static std::string usedBy(const ReviewPicture& picture);
  // The thumbnail key of the large picture, apart from the small ones'.
  static std::string key(const ReviewPicture& picture) { return picture.path + "-big"; }
};

}  // namespace tavik
