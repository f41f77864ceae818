#include "TavikCore/Racing/Kit.h"

#include <cmath>
#include <optional>
#include <utility>

#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

namespace {

using ColourField = std::uint32_t Kit::*;
constexpr std::pair<const char*, ColourField> colourFields[] = {
    {"colorHex", &Kit::colorHex},   {"accentHex", &Kit::accentHex}, {"helmetHex", &Kit::helmetHex},
    {"shortsHex", &Kit::shortsHex}, {"socksHex", &Kit::socksHex},   {"shoesHex", &Kit::shoesHex},
    {"bikeHex", &Kit::bikeHex},     {"skinHex", &Kit::skinHex}};

std::optional<std::uint32_t> colourFrom(const JSONValue* json) {
  const double* n = json ? json->asNumber() : nullptr;
  if (!n || *n < 0 || *n > 4294967295.0 || std::trunc(*n) != *n) return std::nullopt;
  return static_cast<std::uint32_t>(*n);
}

}  // namespace

const std::vector<std::uint32_t>& Kit::colors() {
  static const std::vector<std::uint32_t> list{0x22E4FF, 0xFF2E88, 0xFFE45E, 0x3DFF9A, 0xFF8A3D, 0x8B5CFF,
                                               0xFFFFFF, 0x2B59FF, 0xE0203A, 0x1A1A22, 0xC6FF3D, 0xFF4FD8,
                                               0x00B3A4, 0xF2A0C0, 0x7A4A32, 0xA8B8D0};
  return list;
}

const std::vector<std::uint32_t>& Kit::neutrals() {
  static const std::vector<std::uint32_t> list{0x16161C, 0x2A2D38, 0x5A5E6A, 0xA8ACB6, 0xF2F2F2, 0x0B1F4A};
  return list;
}

const std::vector<std::uint32_t>& Kit::skins() {
  static const std::vector<std::uint32_t> list{0xF6D5BC, 0xF1C9A5, 0xE8B996, 0xE0AC80,
                                               0xC98E68, 0xA8704C, 0x7A4A32, 0x5A3624};
  return list;
}

JerseyPattern Kit::migrated(const JerseyPattern& pattern) {
  for (const auto* retired : {&JerseyPattern::neon(), &JerseyPattern::rainbow(), &JerseyPattern::polka(),
                              &JerseyPattern::green()}) {
    if (pattern == *retired) return JerseyPattern::solid();
  }
  return pattern;
}

JSONValue Kit::toJSON() const {
  JSONObject object;
  object.set("pattern", pattern.toJSON());
  for (auto [key, field] : colourFields) object.set(key, JSONValue::number(this->*field));
  return JSONValue::object(std::move(object));
}

Kit Kit::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields fields(json, path);
  Kit kit;
  const JSONValue* pattern = fields.find("pattern");
  if (pattern && pattern->asString()) {
    if (auto read = JerseyPattern::make(*pattern->asString())) kit.pattern = *read;
  }
  kit.pattern = migrated(kit.pattern);
  for (auto [key, field] : colourFields) {
    if (auto colour = colourFrom(fields.find(key))) kit.*field = *colour;
  }
  return kit;
}

}  // namespace tavik
