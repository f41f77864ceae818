#pragma once
// How the many copies of one placed model differ: a scale drawn from a range
// and a colour for each tint material drawn from a palette. The draws are
// written out step by step so the same seed gives the same scenery everywhere.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Models/Vec3f.h"
#include "TavikCore/Ride/SeededRNG.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct ModelVary {
  // A closed range of 32-bit floats.
  struct Range {
    float lo = 1;
    float hi = 1;
    friend bool operator==(const Range&, const Range&) = default;
  };
  using Palette = std::vector<Vec3f>;

  struct Draw {
    float scale = 1;
    std::map<std::string, Vec3f> tints;
    friend bool operator==(const Draw&, const Draw&) = default;
  };

  std::optional<Range> scale;
  // Colours in linear light, by tint material name.
  std::map<std::string, Palette> tint;

  static constexpr std::size_t maxPalette = 64;

  // Throws MapDecodeError with the path and message of the first fault.
  static ModelVary read(const JSONValue& value, const std::string& path);

  // Scale first, then the tints in ascending name order.
  Draw draw(SeededRNG& rng) const;

  bool isEmpty() const { return !scale && tint.empty(); }
  friend bool operator==(const ModelVary&, const ModelVary&) = default;
};

}  // namespace tavik
