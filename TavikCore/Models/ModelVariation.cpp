#include "TavikCore/Models/ModelVariation.h"

#include "TavikCore/Models/BookReading.h"
#include "TavikCore/Models/ModelMaterials.h"
#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

namespace {

constexpr const char* scaleMessage = "scale is [smallest, largest], each 0.1\u201310";

ModelVary::Range readScale(const JSONValue& value, const std::string& path) {
  const JSONArray* list = value.asArray();
  if (!list || list->size() != 2) throw MapDecodeError(path, scaleMessage);
  const double* lo = (*list)[0].asNumber();
  const double* hi = (*list)[1].asNumber();
  if (!lo || !hi || !(*lo >= 0.1) || !(*hi <= 10) || !(*lo <= *hi)) throw MapDecodeError(path, scaleMessage);
  return {static_cast<float>(*lo), static_cast<float>(*hi)};
}

ModelVary::Palette readPalette(const JSONValue& value, const std::string& path) {
  const JSONArray* list = value.asArray();
  if (!list || list->empty() || list->size() > ModelVary::maxPalette)
    throw MapDecodeError(path, "a palette is 1\u201364 colours, \"#rrggbb\"");
  ModelVary::Palette palette;
  palette.reserve(list->size());
  for (const JSONValue& entry : *list) {
    const std::string* text = entry.asString();
    auto colour = text ? ModelMaterials::colour(*text) : std::nullopt;
    if (!colour) throw MapDecodeError(path, "a colour is \"#rrggbb\"");
    palette.push_back(*colour);
  }
  return palette;
}

std::map<std::string, ModelVary::Palette> readTints(const JSONValue& value, const std::string& path) {
  const JSONObject* object = value.asObject();
  if (!object) throw MapDecodeError(path, "tint is { \"material\": [\"#rrggbb\", \u2026] }");
  std::map<std::string, ModelVary::Palette> tints;
  for (const auto& member : object->members()) {
    std::string entryPath = path + "." + member.key;
    if (!ModelMaterials::isTint(member.key))
      throw MapDecodeError(
          entryPath,
          "only tint materials (kit, accent, skin, hair, clothes, paint, and those with a -word) vary");
    tints.emplace(member.key, readPalette(member.value, entryPath));
  }
  return tints;
}

}  // namespace

ModelVary ModelVary::read(const JSONValue& value, const std::string& path) {
  JSONFields fields(value, path);
  ModelVary vary;
  if (const JSONValue* scale = fields.find("scale")) vary.scale = readScale(*scale, fields.at("scale"));
  if (const JSONValue* tint = fields.find("tint")) vary.tint = readTints(*tint, fields.at("tint"));
  refuseUnknownKeys(fields, "isn't a field of vary (scale, tint)");
  return vary;
}

ModelVary::Draw ModelVary::draw(SeededRNG& rng) const {
  Draw out;
  if (scale) out.scale = scale->lo == scale->hi ? scale->lo : rng.uniformClosed(scale->lo, scale->hi);
  // std::map visits the names in ascending byte order, which the draws rely on.
  for (const auto& [name, palette] : tint) {
    if (palette.empty()) continue;
    std::size_t index = palette.size() == 1 ? 0 : static_cast<std::size_t>(rng.below(palette.size()));
    out.tints.emplace(name, palette[index]);
  }
  return out;
}

}  // namespace tavik
