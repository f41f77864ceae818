#include "Tavik_Zaza/Check/PictureSheet.h"

#include "Tavik_Zaza/Check/ByteCountText.h"

namespace tavik {

std::string PictureSheet::facts(const ReviewPicture& picture) {
  return std::string(ReviewPicture::rawValue(picture.kind)) + " \u00b7 " + std::to_string(picture.width) +
         " \u00d7 " + std::to_string(picture.height) + " px \u00b7 " + ByteCountText::memory(picture.bytes);
}

std::string PictureSheet::usedBy(const ReviewPicture& picture) {
  if (!picture.usedIn.empty()) {
    std::string out = "Used by ";
    for (std::size_t i = 0; i < picture.usedIn.size(); ++i) out += (i ? ", " : "") + picture.usedIn[i];
    return out;
  }
  return picture.kind == ReviewPicture::Kind::texture ? "Nothing in the map uses it." : "";
}

}  // namespace tavik
