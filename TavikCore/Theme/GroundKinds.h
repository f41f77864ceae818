#pragma once
// The smooth ground's photographs, one look for each of eight kinds of
// ground, as a map's theme gives them under "ground.kinds".
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

struct GroundKinds {
  // The order is that of the 3-D world's photo slots.
  enum class Kind { grass, forest, soil, shoulder, sand, snow, paving, rock };
  static constexpr std::array<Kind, 8> allCases = {Kind::grass, Kind::forest, Kind::soil,   Kind::shoulder,
                                                   Kind::sand,  Kind::snow,   Kind::paving, Kind::rock};
  static constexpr std::array<std::string_view, 8> rawValues = {"grass", "forest", "soil",   "shoulder",
                                                                "sand",  "snow",   "paving", "rock"};
  static std::string_view rawValue(Kind kind) { return rawValues[static_cast<std::size_t>(kind)]; }
  static std::optional<Kind> kind(std::string_view raw);

  static constexpr int mostPictures = 3;
  static constexpr int mostInAll = 24;

  struct Picture {
    std::string texture;
    std::optional<std::string> normal;
    double tile = 2;   // metres of ground one copy covers
    double share = 1;  // the picture's weight among its kind's pictures
    friend bool operator==(const Picture&, const Picture&) = default;
  };

  struct Look {
    std::vector<Picture> pictures;
    double contrast = 1;
    double own = 0;  // how far the photographs' own average colour replaces the ground's
    double bump = 1;
    double patches = 30;
    std::optional<std::uint32_t> tint;
    double tintAmount = 0;
    double from = 44;  // rock only: steepness in degrees where rock takes over
    double blend = 8;  // rock only: degrees either side of `from`

    Look() = default;
    explicit Look(std::vector<Picture> pictures) : pictures(std::move(pictures)) {}
    // Each picture's texture, then its normal map when it has one.
    std::vector<std::string> textures() const;
    friend bool operator==(const Look&, const Look&) = default;
  };

  std::map<Kind, Look> looks;
  bool none = false;  // "none": no ground photographs at all

  GroundKinds() = default;
  GroundKinds(std::map<Kind, Look> looks, bool none) : looks(std::move(looks)), none(none) {}

  // These kinds laid over a base theme's, kind by kind; "none" wins over any base.
  GroundKinds over(const std::optional<GroundKinds>& base) const;
  // Every look's textures, in the order of `allCases`; not made unique.
  std::vector<std::string> textures() const;
  friend bool operator==(const GroundKinds&, const GroundKinds&) = default;
};

}  // namespace tavik
