#pragma once
// How one rider looks in the scene: colours as 0xRRGGBB, the jersey pattern,
// and optional map pictures and worn models. Looks compare and hash by every
// field, so a changed look is always a new look.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Racing/JerseyPattern.h"
#include "TavikCore/Racing/Kit.h"
#include "TavikCore/Theme/MapSkin.h"

namespace tavik {

struct RiderLook {
  // The map whose pictures and models the look's names refer to.
  struct Source {
    std::string map;
    std::optional<std::string> dataFile;
    Source() = default;
    Source(std::string m, std::optional<std::string> d) : map(std::move(m)), dataFile(std::move(d)) {}
    explicit Source(const RouteDesign& design) : map(design.id), dataFile(design.dataFile) {}
    friend bool operator==(const Source&, const Source&) = default;
  };

  struct Plain {
    static constexpr std::uint32_t skin = 0xE8B996;
    static constexpr std::uint32_t accent = 0xFFFFFF;
    static constexpr std::uint32_t shorts = 0x16161C;
    static constexpr std::uint32_t socks = 0xF4F4F6;
    static constexpr std::uint32_t shoes = 0xF2F2F2;
    static constexpr std::uint32_t bike = 0x2A2D38;
  };

  std::uint32_t jersey = 0;
  std::uint32_t skin = Plain::skin;
  std::optional<std::uint32_t> helmet;
  bool robot = false;
  JerseyPattern pattern = JerseyPattern::solid();
  std::uint32_t accent = Plain::accent;
  std::uint32_t shorts = Plain::shorts;
  std::uint32_t socks = Plain::socks;
  std::uint32_t shoes = Plain::shoes;
  std::uint32_t bike = Plain::bike;
  std::optional<std::uint32_t> visor;
  std::optional<Source> source;
  std::optional<std::string> jerseyTexture;
  std::optional<std::string> jerseyTint;
  bool pixelArt = false;
  std::map<MapSkin::Part, std::string> armour;
  bool hidesRider = false;
  std::optional<JerseyPattern> overJersey;
  bool cuffs = false;

  RiderLook() = default;
  RiderLook(std::uint32_t jersey, std::uint32_t skin, std::optional<std::uint32_t> helmet, bool robot,
            JerseyPattern pattern, std::uint32_t accent);
  explicit RiderLook(const Kit& kit);

  std::size_t hash() const;
  friend bool operator==(const RiderLook&, const RiderLook&) = default;
};

// The name tag over a rider.
struct RiderTag {
  std::string emoji;
  std::string name;
  std::uint32_t color = 0;
  std::size_t hash() const;
  friend bool operator==(const RiderTag&, const RiderTag&) = default;
};

}  // namespace tavik

template <>
struct std::hash<tavik::RiderLook> {
  std::size_t operator()(const tavik::RiderLook& look) const { return look.hash(); }
};
template <>
struct std::hash<tavik::RiderTag> {
  std::size_t operator()(const tavik::RiderTag& tag) const { return tag.hash(); }
};
