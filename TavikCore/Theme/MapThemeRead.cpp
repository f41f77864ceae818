// The whole "theme.json": size cap, parse limits, top-level keys in reading
// order, the checks that span several keys, and issues at exact paths.
#include "TavikCore/Container/MapWad.h"
#include "TavikFoundation/Text/DigitGrouping.h"
#include "TavikCore/Theme/MapTheme.h"
#include "TavikCore/Theme/ThemeFields.h"
#include "TavikCore/Theme/ThemeReading.h"

namespace tavik {

namespace {

using R = ThemeReading;

std::string trimmed(std::string text) {
  const char* space = " \t\n\r\v\f";
  const auto first = text.find_first_not_of(space);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::optional<std::string> readYouWear(JSONFields& fields) {
  auto name = fields.optString("youWear");
  if (name && !MapWad::isName(*name))
    throw MapDecodeError(fields.at("youWear"), R::quoted(*name) + " isn't a skin's name");
  return name;
}

// Sections this version reads nothing from: every key inside is only warned about.
void readEmptySection(JSONFields& fields, std::string_view key, std::vector<MapIssue>& issues) {
  ThemeFields::object(fields, key, issues, [](JSONFields&) {});
}

bool anyZone(const MapTheme& theme, auto&& gives) {
  return std::any_of(theme.zones.begin(), theme.zones.end(),
                     [&](const auto& z) { return gives(z.look.ground); });
}

// Layers, blocks and kind photographs belong to the whole map's ground, and
// a ground draws only one of them.
void checkGround(const MapTheme& theme) {
  const auto& ground = theme.ground;
  const auto wholeMap = [](std::string_view key) {
    return "ground." + std::string(key) + " is the whole map's: give it at the top level, not in a zone";
  };
  if (anyZone(theme, [](const auto& g) { return g.blocks.has_value(); }))
    throw MapDecodeError("zones", wholeMap("blocks"));
  if (anyZone(theme, [](const auto& g) { return g.layers.has_value(); }))
    throw MapDecodeError("zones", wholeMap("layers"));
  if (ground.layers && ground.blocks)
    throw MapDecodeError(
        "ground.layers",
        "is the smooth ground's: a ground of blocks has its own kinds (blocks.stone, sand, snow)");
  if (anyZone(theme, [](const auto& g) { return g.kinds.has_value(); }))
    throw MapDecodeError("zones", wholeMap("kinds"));
  if (ground.kinds && !ground.kinds->none && (ground.texture || ground.layers || ground.blocks))
    throw MapDecodeError(
        "ground.kinds",
        "is the smooth ground's own photographs: a ground with a texture, layers or blocks of its "
        "own doesn't draw them");
}

void readRoot(JSONFields& fields, MapTheme& theme, const MapTheme::TextureNames& textures,
              const std::optional<MapTheme::RouteIDs>& routes, std::vector<MapIssue>& issues) {
  theme.timesOfDay = MapTheme::allowed(fields, "time", timeOfDayNamed, "sunrise, day, sunset, night or any");
  theme.weathers = MapTheme::allowed(fields, "weather", weatherNamed, "clear, rain or any");
  theme.pixelArt = fields.boolean("pixelArt", false);
  theme.youWear = readYouWear(fields);
  MapTheme::readLook(fields, theme, textures, issues);
  MapTheme::readPlants(fields, theme, issues);
  MapTheme::readZones(fields, theme, textures, routes, issues);
  MapTheme::readTextureSlots(fields, theme, issues);
  MapTheme::readTimes(fields, theme, issues);
  MapTheme::readRain(fields, theme, issues);
  MapTheme::readWorlds(fields, theme, issues);
  MapTheme::readPost(fields, theme, issues);
  MapTheme::readBiomes(fields, theme, issues);
  MapTheme::readShading(fields, theme, issues);
  checkGround(theme);
}

}  // namespace

MapTheme::ReadResult MapTheme::read(ByteView bytes, const TextureNames& textures,
                                    const std::optional<RouteIDs>& routes, std::string_view path) {
  const std::string at(path);
  if (bytes.size() > static_cast<std::size_t>(maxBytes))
    return {std::nullopt,
            {MapIssue::error(at, "is " + DigitGrouping::format(static_cast<std::int64_t>(bytes.size())) +
                                     " bytes; at most " + DigitGrouping::format(maxBytes))}};
  ReadResult result;
  try {
    const JSONValue root = JSONValue::parse(bytes, parseLimits);
    JSONFields fields(root, "");
    MapTheme theme;
    readRoot(fields, theme, textures, routes, result.issues);
    for (const auto& key : fields.unknownKeys())
      result.issues.push_back(MapIssue::warning(at + " " + key, R::unknownField));
    result.theme = std::move(theme);
  } catch (const JSONParseError& e) {
    result.issues = {MapIssue::error(at, "isn't valid JSON (" + e.description() + ")")};
  } catch (const MapDecodeError& e) {
    result.issues.push_back(MapIssue::error(trimmed(at + " " + e.path), e.message));
  } catch (const std::exception& e) {
    result.issues.push_back(MapIssue::error(at, e.what()));
  }
  return result;
}

void MapTheme::readPlants(JSONFields& fields, MapTheme& theme, std::vector<MapIssue>& issues) {
  const JSONValue* value = fields.find("plants");
  if (!value) return;
  const std::string path = fields.at("plants");
  const JSONObject* object = value->asObject();
  if (!object) throw MapDecodeError(path, "must be an object: a kind and its model");
  for (const auto* member : R::membersByKey(*object)) {
    const std::string at = path + "." + member->key;
    if (!R::isOneOf(Plants::kinds, member->key)) {
      issues.push_back(R::warningAt(
          at, "isn't a kind of the ground's scenery (" + R::joined(Plants::kinds) + "); it's ignored"));
      continue;
    }
    if (member->value.isNull()) continue;  // null counts as absent
    std::string model = JSONValue::string(member->value, at);
    if (model == "none") {
      theme.plants[member->key] = std::nullopt;
    } else if (MapWad::isName(model)) {
      theme.plants[member->key] = std::move(model);
    } else {
      throw MapDecodeError(at, R::quoted(model) + " isn't a model's name in models/ (or \"none\")");
    }
  }
}

void MapTheme::readShading(JSONFields& fields, MapTheme& theme, std::vector<MapIssue>& issues) {
  // The build photos' warnings follow those of "shading" itself.
  std::vector<MapIssue> build;
  ThemeFields::object(fields, "shading", issues,
                      [&](JSONFields& shading) { theme.shading.build = readBuildPhotos(shading, build); });
  issues.insert(issues.end(), build.begin(), build.end());
}

void MapTheme::readTextureSlots(JSONFields& fields, MapTheme&, std::vector<MapIssue>& issues) {
  readEmptySection(fields, "textures", issues);
}
void MapTheme::readTimes(JSONFields& fields, MapTheme&, std::vector<MapIssue>& issues) {
  readEmptySection(fields, "times", issues);
}
void MapTheme::readRain(JSONFields& fields, MapTheme&, std::vector<MapIssue>& issues) {
  readEmptySection(fields, "rain", issues);
}
void MapTheme::readWorlds(JSONFields& fields, MapTheme&, std::vector<MapIssue>& issues) {
  readEmptySection(fields, "worlds", issues);
}
void MapTheme::readPost(JSONFields& fields, MapTheme&, std::vector<MapIssue>& issues) {
  readEmptySection(fields, "post", issues);
}
void MapTheme::readBiomes(JSONFields& fields, MapTheme&, std::vector<MapIssue>& issues) {
  readEmptySection(fields, "biomes", issues);
}

}  // namespace tavik
