// House styles of the village book: skins of building materials with their
// colours, and the "styleOf" maps that say who wears which style.
#include <algorithm>

#include "TavikCore/Models/ModelMaterials.h"
#include "TavikCore/Models/QuotedName.h"
#include "TavikCore/Scenery/VillageBook.h"

namespace tavik {

namespace {

using book::fail;
using Skin = VillageBook::Skin;

std::string joined(const auto& names) {
  std::string out;
  for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

bool isBuildMaterial(std::string_view name) {
  const auto& all = ModelMaterials::buildMaterials;
  return std::find(all.begin(), all.end(), name) != all.end();
}

// A list of skins, at most 16, counted after every skin is read.
std::vector<Skin> skinList(JSONFields& f, std::string_view key, bool required) {
  return book::countedList(f, key, {0, 16, "at most 16 materials"}, VillageBook::skin, required);
}

std::optional<Skin> optSkin(JSONFields& f, std::string_view key) {
  const JSONValue* v = f.find(key);
  if (!v) return std::nullopt;
  return VillageBook::skin(*v, f.at(key));
}

double share(JSONFields& f, std::string_view key) {
  return book::number(f, key, 0, 0, 1, "a share, 0\u20131");
}

std::vector<std::string> forms(JSONFields& f) {
  const auto forms = f.strings("forms");
  const bool good = !forms.empty() && forms.size() <= 8 &&
                    std::all_of(forms.begin(), forms.end(),
                                [](const auto& s) { return s == "hip" || s == "gable" || s == "flat"; });
  if (!good) fail(f.at("forms"), "1\u20138 roof forms, each hip, gable or flat");
  return forms;
}

VillageBook::Pitch pitch(JSONFields& f) {
  const std::string path = f.at("pitch");
  const JSONArray& list = JSONValue::array(f.need("pitch"), path);
  std::vector<double> ends;
  for (std::size_t i = 0; i < list.size(); ++i)
    ends.push_back(JSONValue::number(list[i], JSONValue::elementPath(path, i)));
  if (ends.size() != 2 || !book::inRange(ends[0], -100'000, 100'000) ||
      !book::inRange(ends[1], -100'000, 100'000))
    fail(path, "expected 2 numbers");
  if (!(ends[0] >= 0 && ends[1] <= 3 && ends[0] <= ends[1])) fail(path, "[lowest, highest], 0\u20133");
  return {ends[0], ends[1]};
}

}  // namespace

VillageBook::Colour VillageBook::hex(const JSONValue& value, const std::string& path) {
  const std::string text = JSONValue::string(value, path);
  if (!ModelMaterials::colour(text)) fail(path, std::string(book::colourMessage));
  return static_cast<Colour>(std::stoul(text.substr(1), nullptr, 16));
}

std::vector<VillageBook::Colour> VillageBook::colours(const JSONValue& value, const std::string& path) {
  auto out = JSONValue::list(value, path, hex);
  if (out.empty() || out.size() > 64) fail(path, "1\u201364 colours");
  return out;
}

VillageBook::Skin VillageBook::skin(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  Skin s;
  s.material = JSONValue::string(f.need("material"), f.at("material"));
  if (!isBuildMaterial(s.material))
    fail(f.at("material"), "one of " + joined(ModelMaterials::buildMaterials));
  s.colours = colours(f.need("colours"), f.at("colours"));
  refuseUnknownKeys(f, "isn't a field of a material (material, colours)");
  return s;
}

std::vector<VillageBook::Skin> VillageBook::skins(const JSONValue& value, const std::string& path) {
  return JSONValue::list(value, path, skin);
}

VillageBook::Style VillageBook::style(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  Style s;
  s.walls = skinList(f, "walls", true);
  s.roofs = skinList(f, "roofs", true);
  if (s.walls.empty() || s.roofs.empty()) fail(path, "a style has walls and roofs");
  s.flat = skin(f.need("flat"), f.at("flat"));
  s.forms = forms(f);
  s.pitch = pitch(f);
  s.eaves = book::needNumber(f, "eaves", 0, 3, "eaves are 0\u20133 m");
  s.roof = book::needText(f, "roof", book::isName, "a name (low, steep\u2026)");
  s.trim = colours(f.need("trim"), f.at("trim"));
  s.odd = skinList(f, "odd", false);
  s.oddChance = share(f, "oddChance");
  s.socle = optSkin(f, "socle");
  s.socleChance = share(f, "socleChance");
  s.shutters = book::countedList(f, "shutters", {0, 64, "at most 64 colours"}, hex);
  s.surrounds = f.boolean("surrounds", false);
  s.chimney = optSkin(f, "chimney");
  refuseUnknownKeys(
      f,
      "isn't a field of a style (walls, odd, oddChance, roofs, flat, socle, socleChance, shutters, "
      "trim, surrounds, forms, pitch, eaves, chimney, roof)");
  return s;
}

std::map<std::string, std::string> VillageBook::names(const JSONValue& value, const std::string& path,
                                                      const Styles& styles) {
  const JSONObject* object = value.asObject();
  if (!object) fail(path, "expected { \"name\": \"style\" }");
  std::map<std::string, std::string> out;
  book::eachEntry(*object, path, [&](const std::string& name, const JSONValue& v, const std::string& at) {
    std::string style = JSONValue::string(v, at);
    if (!styles.contains(style)) fail(at, quotedName(style) + " isn't one of the styles");
    out.emplace(name, std::move(style));
  });
  return out;
}

std::optional<VillageBook::Style> VillageBook::style(const std::optional<std::string>& village,
                                                     const std::optional<std::string>& region) const {
  auto named = [&](const std::map<std::string, std::string>& by,
                   const std::optional<std::string>& key) -> const Style* {
    if (!key) return nullptr;
    const auto entry = by.find(*key);
    if (entry == by.end()) return nullptr;
    const auto found = styles.find(entry->second);
    return found == styles.end() ? nullptr : &found->second;
  };
  if (const Style* s = named(villageStyles, village)) return *s;
  if (const Style* s = named(regionStyles, region)) return *s;
  const auto fallback = styles.find(otherwise);
  if (otherwise.empty() || fallback == styles.end()) return std::nullopt;
  return fallback->second;
}

}  // namespace tavik
