#pragma once
// The city kit ("city-kit.json"): the palette and measures of the map's
// landmark cities — building styles, named colours and numbers, the models
// standing for named parts and kinds of traffic, street trees, bridges and
// named palettes. A map without one uses the empty kit, whose lookups give
// their defaults.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Books/BookKit.h"
#include "TavikCore/Models/Vec3f.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct CityKit {
  struct Style {
    std::string name;
    std::vector<Vec3f> colors;  // 1 to 16, linear light
    bool windows = true;
    std::optional<Vec3f> roof;
    std::optional<Vec3f> slate;
    bool parades = false;  // builds parades, measured by `paradeNumbers`
    bool period = false;   // builds period blocks, measured by `periodNumbers`
    friend bool operator==(const Style&, const Style&) = default;
  };

  struct Tree {
    std::string model;  // one of the base's trees
    std::array<float, 3> tint{1, 1, 1};
    friend bool operator==(const Tree&, const Tree&) = default;
  };

  struct Bridge {
    std::string name;
    float half = 0;  // half width, metres, 0 to 100
    friend bool operator==(const Bridge&, const Bridge&) = default;
  };

  // Entries of 1 to 8 short texts: "#rrggbb" colours or other words.
  using Palette = std::vector<std::vector<std::string>>;
  using Checked = BookCheck<CityKit>;
  using Names = std::set<std::string, std::less<>>;

  static constexpr std::array<std::string_view, 9> paradeNumbers = {
      "parade.height", "parade.pavement", "parade.depth.min",   "parade.depth.max",   "parade.unit",
      "parade.join",   "parade.run",      "parade.terrace.low", "parade.terrace.high"};
  static constexpr std::array<std::string_view, 4> periodNumbers = {"period.low", "period.high",
                                                                    "period.depth", "period.length"};
  // Parts that name plants, not models of the map.
  static constexpr std::array<std::string_view, 5> plantParts = {
      "island.reeds", "island.shrub", "island.willow", "island.birch", "island.tree"};
  static const BookFile file;

  std::vector<Style> styles;
  std::map<std::string, Vec3f, std::less<>> colours;
  std::map<std::string, float, std::less<>> numbers;
  std::map<std::string, std::string, std::less<>> parts;  // name to model reference
  std::vector<Tree> trees;
  std::map<std::string, std::string, std::less<>> traffic;
  std::vector<Bridge> bridges;
  std::map<std::string, Palette, std::less<>> palettes;

  friend bool operator==(const CityKit&, const CityKit&) = default;

  // Throws MapDecodeError at the first problem.
  static CityKit read(ByteView data);

  // The colour under `name`, else the linear form of the grey 0x808080.
  Vec3f c(std::string_view name) const;
  Vec3f c(std::string_view name, float factor) const { return c(name) * factor; }
  float n(std::string_view name, float fallback) const;
  // The style at `index` clamped into the list; nothing when there are none.
  std::optional<Style> style(std::int64_t index) const;

  // Never throws: a kit that does not read is one error; otherwise one error
  // for each part, then each traffic model, by name, that is neither in
  // `models`, a library's ("library:name") nor a plant part.
  static Checked check(ByteView data, const Names& models);
};

}  // namespace tavik
