#include "TavikCore/Theme/MapSkin.h"

#include <algorithm>
#include <functional>

#include "TavikCore/Community/MapText.h"
#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Racing/JerseyCatalogue.h"
#include "TavikCore/Theme/FieldHash.h"
#include "TavikCore/Theme/MapBookReading.h"
#include "TavikCore/Theme/ThemeFields.h"
#include "TavikFoundation/Text/DigitGrouping.h"

namespace tavik {

namespace {

using B = MapBookReading;

std::string joined(const std::vector<JerseyPattern>& patterns) {
  std::string out;
  for (const auto& p : patterns) out += (out.empty() ? "" : ", ") + p.rawValue();
  return out;
}

std::string partNames() {
  std::string out;
  for (auto part : allCases<MapSkin::Part>()) out += (out.empty() ? "" : ", ") + std::string(rawValue(part));
  return out;
}

bool contains(const std::vector<JerseyPattern>& patterns, std::string_view id) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const JerseyPattern& p) { return p.rawValue() == id; });
}

struct SkinReader {
  JSONFields& fields;
  const MapSkin::TextureNames& textures;
  const std::vector<JerseyPattern>& patterns;
  const std::string& file;
  std::vector<MapIssue>& issues;

  void name(MapSkin& skin) {
    skin.name = fields.string("name");
    if (auto problem = MapText::problem(skin.name, MapText::Kind::title))
      throw MapDecodeError(fields.at("name"), *problem);
  }

  void color(MapSkin& skin) {
    auto colour = ThemeFields::colour(fields, "color");
    if (!colour) throw MapDecodeError(fields.at("color"), "is missing (it's required)");
    skin.color = *colour;
  }

  void pattern(MapSkin& skin) {
    const auto p = fields.optString("pattern");
    if (!p) return;
    const bool wellFormed = JerseyPattern::isID(*p);
    if (wellFormed && contains(JerseyPattern::known090(), *p) && !contains(patterns, *p)) {
      issues.push_back(MapIssue::warning(
          file + " pattern",
          B::quoted(*p) + " is no longer one of Tavik's jerseys; the skin wears the plain one"));
      return;
    }
    if (!wellFormed || !contains(patterns, *p))
      throw MapDecodeError(fields.at("pattern"), B::quoted(*p) + " isn't one of " + joined(patterns));
    skin.pattern = *JerseyPattern::make(*p);
  }

  void colours(MapSkin& skin) {
    for (auto [key, field] : {std::pair{"accent", &MapSkin::accent},
                              {"helmet", &MapSkin::helmet},
                              {"shorts", &MapSkin::shorts},
                              {"socks", &MapSkin::socks},
                              {"shoes", &MapSkin::shoes},
                              {"bike", &MapSkin::bike},
                              {"skin", &MapSkin::skin}})
      skin.*field = ThemeFields::colour(fields, key);
    skin.jerseyTexture = ThemeFields::texture(fields, "jerseyTexture", textures);
    skin.jerseyTint = ThemeFields::texture(fields, "jerseyTint", textures);
  }

  void attach(MapSkin& skin) {
    const JSONValue* value = fields.find("attach");
    if (!value) return;
    JSONFields armour(*value, fields.at("attach"));
    for (auto part : allCases<MapSkin::Part>()) {
      const auto model = armour.optString(rawValue(part));
      if (!model) continue;
      if (!MapWad::isName(*model))
        throw MapDecodeError(armour.at(rawValue(part)),
                             B::quoted(*model) + " isn't a model's name in models/");
      skin.attach[part] = *model;
    }
    const auto unknown = armour.unknownKeys();
    if (!unknown.empty()) throw MapDecodeError(armour.at(unknown.front()), "isn't a part: " + partNames());
  }

  void hides(MapSkin& skin) {
    const auto text = fields.optString("hides");
    if (!text) return;
    skin.hides = fromRawValue<MapSkin::Hides>(*text);
    if (!skin.hides) throw MapDecodeError(fields.at("hides"), B::quoted(*text) + " isn't one of rider");
  }
};

}  // namespace

const std::set<MapSkin::Part> MapSkin::bodyParts = {Part::helmet,       Part::torso,
                                                    Part::shoulderLeft, Part::shoulderRight,
                                                    Part::forearmLeft,  Part::forearmRight};

std::vector<JerseyPattern> MapSkin::patterns() {
  const auto& designs = JerseyCatalogue::shared().designs;
  if (designs.empty()) return JerseyPattern::known090();
  std::vector<JerseyPattern> out;
  out.reserve(designs.size());
  for (const auto& design : designs) out.push_back(design.id);
  return out;
}

MapSkin::ReadResult MapSkin::read(ByteView bytes, std::string_view id, const TextureNames& textures,
                                  const MapWadLimits& limits) {
  return read(bytes, id, textures, limits, patterns());
}

MapSkin::ReadResult MapSkin::read(ByteView bytes, std::string_view id, const TextureNames& textures,
                                  const MapWadLimits& limits, const std::vector<JerseyPattern>& patterns) {
  const std::string file = "skins/" + std::string(id) + ".json";
  ReadResult result;
  auto skin = B::read(bytes, file, limits.skinBytes, parseLimits, result.issues, [&](JSONFields& fields) {
    MapSkin skin;
    skin.id = std::string(id);
    SkinReader reader{fields, textures, patterns, file, result.issues};
    reader.name(skin);
    reader.color(skin);
    reader.pattern(skin);
    reader.colours(skin);
    reader.attach(skin);
    reader.hides(skin);
    return skin;
  });
  result.skin = std::move(skin);
  return result;
}

std::set<MapSkin::Piece> MapSkin::covers(const std::set<Part>& parts) {
  std::set<Piece> out;
  if (std::includes(parts.begin(), parts.end(), bodyParts.begin(), bodyParts.end())) out.insert(Piece::body);
  for (auto [part, piece] : {std::pair{Part::thighLeft, Piece::thighLeft},
                             {Part::thighRight, Piece::thighRight},
                             {Part::shinLeft, Piece::shinLeft},
                             {Part::shinRight, Piece::shinRight}})
    if (parts.contains(part)) out.insert(piece);
  return out;
}

Kit MapSkin::kit() const {
  return {pattern,
          color,
          accent.value_or(0xFFFFFF),
          helmet.value_or(color),
          shorts.value_or(0x16161C),
          socks.value_or(0xF4F4F6),
          shoes.value_or(0xF2F2F2),
          bike.value_or(0x2A2D38),
          skin.value_or(0xE8B996)};
}

std::uint32_t MapSkin::nameColour() const {
  if (!accent) return color;
  const auto luminance = [](std::uint32_t c) {
    return 0.2126 * ((c >> 16) & 0xFF) + 0.7152 * ((c >> 8) & 0xFF) + 0.0722 * (c & 0xFF);
  };
  return luminance(color) < 110 && luminance(*accent) > luminance(color) ? *accent : color;
}

std::size_t MapSkinHash::operator()(const MapSkin& s) const {
  return FieldHash()(s.id, s.name, s.pattern.rawValue(), s.color, s.accent, s.helmet, s.shorts, s.socks,
                     s.shoes, s.bike, s.skin, s.jerseyTexture, s.jerseyTint, s.attach, s.hides)
      .seed;
}

}  // namespace tavik
