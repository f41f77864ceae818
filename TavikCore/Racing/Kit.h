#pragma once
// What a rider wears and rides: the jersey pattern and eight colours, each
// 0xRRGGBB.
#include <cstdint>
#include <string>
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikCore/Racing/JerseyPattern.h"

namespace tavik {

struct Kit {
  JerseyPattern pattern = JerseyPattern::solid();
  std::uint32_t colorHex = 0x22E4FF;
  std::uint32_t accentHex = 0xFFFFFF;
  std::uint32_t helmetHex = 0xF4F6FA;
  std::uint32_t shortsHex = 0x16161C;
  std::uint32_t socksHex = 0xF4F4F6;
  std::uint32_t shoesHex = 0xF2F2F2;
  std::uint32_t bikeHex = 0x2A2D38;
  std::uint32_t skinHex = 0xE8B996;

  static const std::vector<std::uint32_t>& colors();
  static const std::vector<std::uint32_t>& neutrals();
  static const std::vector<std::uint32_t>& skins();

  // Retired patterns (neon, rainbow, polka, green) are worn as solid.
  static JerseyPattern migrated(const JerseyPattern& pattern);

  JSONValue toJSON() const;
  // Lenient: every unreadable member keeps its default. Fails only when the
  // value is not an object.
  static Kit fromJSON(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const Kit&, const Kit&) = default;
};

}  // namespace tavik
