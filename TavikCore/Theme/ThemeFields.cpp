#include "TavikCore/Theme/ThemeFields.h"

#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Theme/MapColour.h"

namespace tavik {

namespace {

std::string curlyQuoted(std::string_view text) {
  return "\u201C" + std::string(text) + "\u201D";
}

}  // namespace

std::optional<std::uint32_t> ThemeFields::colour(JSONFields& fields, std::string_view key) {
  const auto text = fields.optString(key);
  if (!text) return std::nullopt;
  if (auto colour = MapColour::parse(*text)) return colour;
  throw MapDecodeError(fields.at(key), curlyQuoted(*text) + " isn't a colour: write it as \"#rrggbb\"");
}

std::optional<double> ThemeFields::ranged(JSONFields& fields, std::string_view key, double low, double high) {
  if (!fields.find(key)) return std::nullopt;
  const double value = fields.number(key);
  if (low <= value && value <= high) return value;
  throw MapDecodeError(fields.at(key), JSONValue::canonicalNumber(value) + " is outside " +
                                           JSONValue::canonicalNumber(low) + "\u2013" +
                                           JSONValue::canonicalNumber(high));
}

void ThemeFields::object(JSONFields& fields, std::string_view key, std::vector<MapIssue>& issues,
                         const std::function<void(JSONFields&)>& body) {
  const JSONValue* value = fields.find(key);
  if (!value) return;
  JSONFields nested(*value, fields.at(key));
  body(nested);
  for (const auto& unknown : nested.unknownKeys())
    issues.push_back(MapIssue::warning("theme.json " + nested.at(unknown),
                                       "isn't a field this version of Tavik knows; it's ignored"));
}

std::optional<std::string> ThemeFields::texture(JSONFields& fields, std::string_view key,
                                                const std::set<std::string, std::less<>>& textures) {
  auto name = fields.optString(key);
  if (name && !textures.contains(*name))
    throw MapDecodeError(fields.at(key), curlyQuoted(*name) + " isn't in textures/");
  return name;
}

std::optional<std::string> ThemeFields::buildPhoto(JSONFields& fields, std::string_view key) {
  auto name = fields.optString(key);
  if (!name || name->starts_with("base:")) return name;
  const std::string_view text = *name;
  if (text.ends_with(".png") && MapWad::isName(text.substr(0, text.size() - 4))) return name;
  throw MapDecodeError(fields.at(key),
                       curlyQuoted(text) + " isn't a texture: a .png in textures/, or one of Tavik's own (base:)");
}

}  // namespace tavik
