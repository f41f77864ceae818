#pragma once
// The pictures of a map an author has to look at, since the check can't
// judge them: the card, the drawn map, textures, billboards and the ground's
// heights, with their sizes and the JSON files that use them. Headers only
// are read, never whole pictures.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Tavik_Zaza/Project/MapFiles.h"

namespace tavik {

struct ReviewPicture {
  // In review order; the raw value is the picture's title.
  enum class Kind { card, chart, texture, billboard, heights };

  static constexpr const char* cardUse = "The map's card in Tavik";

  std::string path;
  Kind kind = Kind::texture;
  std::int64_t width = 0;  // 0 when the header can't be read
  std::int64_t height = 0;
  std::int64_t bytes = 0;
  std::vector<std::string> usedIn;  // JSON files, or the card's phrase, in order

  friend bool operator==(const ReviewPicture&, const ReviewPicture&) = default;

  static std::string_view rawValue(Kind kind);
  static std::optional<Kind> kindFromRaw(std::string_view raw);

  // Every picture of the map in review order: by kind, then by path.
  static std::vector<ReviewPicture> all(const FileSet& files);
};

}  // namespace tavik
