#include "TavikCore/Theme/GroundLayer.h"

#include <unicode/numberformatter.h>

#include "TavikFoundation/Text/DigitGrouping.h"
#include "TavikCore/Theme/MapTheme.h"
#include "TavikCore/Theme/ThemeFields.h"
#include "TavikCore/Theme/ThemeReading.h"

namespace tavik {

namespace {

// A steepness as the user reads numbers, in the locale that messages use.
std::string displayNumber(double value) {
  UErrorCode status = U_ZERO_ERROR;
  auto formatted = icu::number::NumberFormatter::withLocale(icu::Locale(DigitGrouping::locale().c_str()))
                       .formatDouble(value, status);
  std::string out;
  if (U_SUCCESS(status)) formatted.toString(status).toUTF8String(out);
  return U_SUCCESS(status) ? out : JSONValue::canonicalNumber(value);
}

double readFrom(JSONFields& fields, std::size_t index, double before) {
  const std::string path = fields.at("from");
  if (index == 0) {
    if (fields.find("from"))
      throw MapDecodeError(path, "the first layer is the level ground's: it has no from");
    return 0;
  }
  const auto from = ThemeFields::ranged(fields, "from", 0, 90);
  if (!from)
    throw MapDecodeError(path, "is needed: the steepness (degrees) from which this layer takes over");
  if (*from <= before)
    throw MapDecodeError(path,
                         "must be steeper than the layer before's (" + displayNumber(before) + "\u00B0)");
  return *from;
}

GroundLayer readLayer(JSONFields& fields, std::size_t index, double before,
                      const MapTheme::TextureNames& textures) {
  GroundLayer layer;
  auto texture = ThemeFields::texture(fields, "texture", textures);
  if (!texture) throw MapDecodeError(fields.at("texture"), "is needed: the layer's picture");
  layer.texture = std::move(*texture);
  layer.normal = ThemeFields::texture(fields, "normal", textures);
  layer.tile = ThemeFields::ranged(fields, "tile", 0.25, 1000).value_or(4);
  layer.from = readFrom(fields, index, before);
  layer.blend = ThemeFields::ranged(fields, "blend", 0.5, 30).value_or(5);
  layer.own = fields.boolean("own", false);
  layer.color = ThemeFields::colour(fields, "color");
  if (layer.color && !layer.own)
    throw MapDecodeError(fields.at("color"), "is an own layer's colour: give \"own\": true too");
  layer.contrast = ThemeFields::ranged(fields, "contrast", 0, 3).value_or(1);
  layer.bump = ThemeFields::ranged(fields, "bump", 0, 3).value_or(1);
  return layer;
}

}  // namespace

std::vector<std::string> GroundLayer::textures() const {
  std::vector<std::string> out{texture};
  if (normal) out.push_back(*normal);
  return out;
}

std::optional<std::vector<GroundLayer>> MapTheme::readGroundLayers(JSONFields& ground,
                                                                   const TextureNames& textures,
                                                                   std::vector<MapIssue>& issues) {
  const JSONValue* value = ground.find("layers");
  if (!value) return std::nullopt;
  const std::string path = ground.at("layers");
  const JSONArray& list = JSONValue::array(*value, path);
  if (list.empty() || list.size() > GroundLayer::most)
    throw MapDecodeError(
        path, "has " + std::to_string(list.size()) + " layers; 1 to " + std::to_string(GroundLayer::most));
  std::vector<GroundLayer> layers;
  for (std::size_t i = 0; i < list.size(); ++i) {
    JSONFields fields(list[i], JSONValue::elementPath(path, i));
    layers.push_back(readLayer(fields, i, layers.empty() ? 0 : layers.back().from, textures));
    for (const auto& key : fields.unknownKeys())
      issues.push_back(
          ThemeReading::warningAt(fields.at(key), "isn't a field of a ground layer; it's ignored"));
  }
  return layers;
}

}  // namespace tavik
