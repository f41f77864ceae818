// The strict reader of "materials.json": the first fault refuses the whole
// book with its JSON path and words for the map author.
#include <algorithm>
#include <cmath>
#include <limits>

#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikCore/Models/ModelMaterials.h"
#include "TavikCore/Models/ModelNames.h"
#include "TavikFoundation/Text/NumberText.h"

namespace tavik {
namespace {

using Material = ModelMaterials::Material;
using Projection = ModelMaterials::Projection;

constexpr JSONValue::ParseLimits parseLimits{.depth = 8, .values = 200'000, .stringBytes = 4'096};

[[noreturn]] void refuse(std::string path, std::string message) {
  throw MapDecodeError(std::move(path), std::move(message));
}

// "name" or "model/material", each piece by the model-name rule.
bool validKey(std::string_view name) {
  auto slash = name.find('/');
  if (slash == std::string_view::npos) return ModelNames::isValid(name);
  std::string_view rest = name.substr(slash + 1);
  return rest.find('/') == std::string_view::npos && ModelNames::isValid(name.substr(0, slash)) &&
         ModelNames::isValid(rest);
}

// Doubles beyond the float range become infinities explicitly, not by an undefined conversion.
float toFloat(double x) {
  constexpr double largest = std::numeric_limits<float>::max();
  if (x > largest) return std::numeric_limits<float>::infinity();
  if (x < -largest) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(x);
}

void unknownKey(JSONFields& f, const std::string& message) {
  auto unknown = f.unknownKeys();
  if (!unknown.empty()) refuse(f.at(unknown.front()), message);
}

// A number compared as read, then stored as a float.
float ranged(JSONFields& f, std::string_view key, double fallback, double lo, double hi,
             const std::string& message) {
  double x = f.number(key, fallback);
  if (!(x >= lo && x <= hi)) refuse(f.at(key), message);
  return toFloat(x);
}

// A number turned into a float first and compared as a float.
float rangedFloat(JSONFields& f, std::string_view key, Projection::Range range, const std::string& message) {
  float x = toFloat(f.number(key, 1));
  if (!(x >= range.lo && x <= range.hi)) refuse(f.at(key), message);
  return x;
}

std::optional<std::string> texture(JSONFields& f, std::string_view key, const std::string& message) {
  auto name = f.optString(key);
  if (name && !ModelMaterials::validTexture(*name)) refuse(f.at(key), message);
  return name;
}

ModelMaterials::Build readBuild(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  ModelMaterials::Build build{f.string("wall"), f.string("roof"), 0};
  auto known = [](const std::string& name) {
    const auto& names = ModelMaterials::buildMaterials;
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  if (!known(build.wall) || !known(build.roof)) {
    std::string list;
    for (std::string_view name : ModelMaterials::buildMaterials)
      list += (list.empty() ? "" : ", ") + std::string(name);
    refuse(f.at("wall"), "wall and roof are each one of " + list);
  }
  build.seed = ranged(f, "seed", 0, 0, 1, "seed is 0–1");
  unknownKey(f, "isn't a field of build (wall, roof, seed)");
  return build;
}

Vec2f readTile(JSONFields& f) {
  const std::string path = f.at("tile");
  const JSONValue* value = f.find("tile");
  if (!value) return {1, 1};
  Vec2f tile;
  if (value->asNumber()) {
    tile.x = tile.y = toFloat(*value->asNumber());
  } else if (const JSONArray* list = value->asArray(); list && list->size() == 2) {
    tile = {toFloat(JSONValue::number((*list)[0], path)), toFloat(JSONValue::number((*list)[1], path))};
  } else {
    refuse(path, "tile is metres a copy covers: a number, or [across, along]");
  }
  auto inRange = [](float x) { return x >= Projection::tiles.lo && x <= Projection::tiles.hi; };
  if (!inRange(tile.x) || !inRange(tile.y))
    refuse(path, "tile is " + shortestText(Projection::tiles.lo) + "–" + shortestText(Projection::tiles.hi) +
                     " m a copy");
  return tile;
}

Projection::Axis readGrain(JSONFields& f) {
  auto grain = f.optString("grain");
  if (!grain) return Projection::Axis::y;
  for (Projection::Axis axis : Projection::allAxes)
    if (Projection::rawValue(axis) == *grain) return axis;
  refuse(f.at("grain"), "grain is \"x\", \"y\" or \"z\": the model's axis the picture's height runs along");
}

std::optional<Projection> readProjection(JSONFields& f, const Material& m) {
  auto space = f.optString("project");
  if (!space) {
    for (std::string_view key : ModelMaterials::projectionFields)
      if (f.find(key)) refuse(f.at(key), "goes with \"project\": \"box\" (a texture laid on by projection)");
    return std::nullopt;
  }
  Projection p;
  if (*space == "world") {
    p.space = Projection::Space::world;
  } else if (*space != "box") {
    refuse(f.at("project"),
           "project is \"box\" (laid in the model's metres, each face the side of a box it faces most) or "
           "\"world\" "
           "(in the world's metres as it's drawn)");
  }
  if (!m.texture) refuse(f.at("project"), "a projected material needs a texture to lay on");
  if (m.build)
    refuse(f.at("project"),
           "a material is built of a building material (build) or takes a projected texture, not both");
  if (p.space == Projection::Space::world)
    for (std::string_view key : {"grain", "rotate"})
      if (f.find(key))
        refuse(f.at(key),
               std::string(key) +
                   " goes with \"project\": \"box\" (a world projection lays the picture's height up each "
                   "face)");
  p.normal = texture(f, "normal",
                     "a normal map is a file in textures/ (name.png) or one of Tavik's (base:name.png)");
  p.tile = readTile(f);
  p.grain = readGrain(f);
  p.rotate = ranged(f, "rotate", 0, -360, 360, "rotate is degrees, −360 to 360");
  p.contrast = rangedFloat(f, "contrast", Projection::contrasts, "contrast is 0–3");
  p.own = f.boolean("own", false);
  if (p.own && m.hex) refuse(f.at("own"), "own takes the picture's own colours: leave out color");
  if (!p.normal && f.find("bump")) refuse(f.at("bump"), "bump goes with a normal map (normal)");
  p.bump = rangedFloat(f, "bump", Projection::bumps, "bump is 0–3");
  return p;
}

Material readMaterial(const std::string& name, const JSONValue& value, const std::string& path) {
  if (!validKey(name)) refuse(path, "a material's name is 1–64 of A–Z a–z 0–9 _ - . (or model/material)");
  JSONFields f(value, path);
  Material m;
  m.texture =
      texture(f, "texture", "a texture is a file in textures/ (name.png) or one of Tavik's (base:name.png)");
  if (auto hex = f.optString("color")) {
    m.color = ModelMaterials::colour(*hex);
    if (!m.color) refuse(f.at("color"), "a colour is \"#rrggbb\"");
    std::transform(hex->begin(), hex->end(), hex->begin(),
                   [](char c) { return c >= 'A' && c <= 'F' ? c + 32 : c; });
    m.hex = std::move(*hex);
  }
  if (f.find("roughness")) m.roughness = ranged(f, "roughness", 0, 0, 1, "roughness is 0–1");
  m.glow = ranged(f, "glow", 0, 0, 4, "glow is 0–4");
  m.doubleSided = f.boolean("doubleSided", false);
  if (const JSONValue* build = f.find("build")) m.build = readBuild(*build, f.at("build"));
  m.project = readProjection(f, m);
  unknownKey(f, "isn't a field of a material");
  return m;
}

}  // namespace

ModelMaterials ModelMaterials::read(ByteView data) {
  if (static_cast<std::int64_t>(data.size()) > limits.bytes)
    refuse("", "materials.json is " + std::to_string(data.size()) + " bytes; it may be " +
                   std::to_string(limits.bytes));
  JSONValue document;
  try {
    document = JSONValue::parse(data, parseLimits);
  } catch (const JSONParseError& e) {
    refuse("", e.description());
  }
  JSONFields top(document, "");
  const JSONValue& list = top.need("materials");
  const JSONObject* entries = list.asObject();
  if (!entries) refuse("materials", "expected an object { … } of materials by name");
  unknownKey(top, "isn't a field of materials.json");
  if (static_cast<std::int64_t>(entries->size()) > limits.materials)
    refuse("materials", std::to_string(entries->size()) + " materials; a folder may have " +
                            std::to_string(limits.materials));
  ModelMaterials book;
  for (const JSONObject::Member& member : entries->members())
    book.materials.emplace(member.key, readMaterial(member.key, member.value, "materials." + member.key));
  return book;
}

}  // namespace tavik
