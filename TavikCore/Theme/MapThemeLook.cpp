// The look of a theme or of a zone: music, sky, sun, ambient light, fog, the
// ground and road surfaces, and water.
#include "TavikCore/Theme/MapTheme.h"
#include "TavikCore/Theme/ThemeFields.h"
#include "TavikCore/Theme/ThemeReading.h"

namespace tavik {

namespace {

using R = ThemeReading;
using Textures = MapTheme::TextureNames;

std::optional<bool> optBoolean(JSONFields& fields, std::string_view key) {
  const JSONValue* value = fields.find(key);
  if (!value) return std::nullopt;
  return JSONValue::boolean(*value, fields.at(key));
}

std::optional<MapTheme::Music> readMusic(JSONFields& fields) {
  const auto text = fields.optString("music");
  if (!text) return std::nullopt;
  if (auto music = R::caseNamed<MapTheme::Music>(MapTheme::musicNames, *text)) return music;
  throw MapDecodeError(fields.at("music"), R::quoted(*text) + " isn't bright, driving, dark or spacey");
}

void readSky(JSONFields& fields, MapTheme::Sky& sky, const Textures& textures) {
  sky.zenith = ThemeFields::colour(fields, "zenith");
  sky.horizon = ThemeFields::colour(fields, "horizon");
  sky.stars = optBoolean(fields, "stars");
  sky.texture = ThemeFields::texture(fields, "texture", textures);
  sky.height = ThemeFields::ranged(fields, "height", 2, 90);
}

void readSun(JSONFields& fields, MapTheme::Sun& sun) {
  sun.color = ThemeFields::colour(fields, "color");
  sun.strength = ThemeFields::ranged(fields, "strength", 0, 2);
  sun.height = ThemeFields::ranged(fields, "height", 0, 90);
  sun.from = ThemeFields::ranged(fields, "from", 0, 360);
}

void readFog(JSONFields& fields, MapTheme::Fog& fog) {
  fog.color = ThemeFields::colour(fields, "color");
  fog.near = ThemeFields::ranged(fields, "near", 0, 20'000);
  fog.far = ThemeFields::ranged(fields, "far", 20, 50'000);
  if (fog.near && fog.far && !(*fog.near < *fog.far))
    throw MapDecodeError(fields.at("near"), "must be nearer than far");
}

void readWater(JSONFields& fields, MapTheme::Water& water) {
  water.color = ThemeFields::colour(fields, "color");
  water.glow = ThemeFields::ranged(fields, "glow", 0, 4);
  water.flow = ThemeFields::ranged(fields, "flow", 0, 4);
}

enum class Block { stone, sand, snow };

MapTheme::Blocks::Kind readBlockKind(JSONFields& fields, Block block, const Textures& textures) {
  MapTheme::Blocks::Kind kind;
  auto top = ThemeFields::texture(fields, "top", textures);
  if (!top) throw MapDecodeError(fields.at("top"), "is needed: the texture on its blocks' tops");
  kind.top = std::move(*top);
  kind.side = ThemeFields::texture(fields, "side", textures);
  kind.tile = ThemeFields::ranged(fields, "tile", 0.25, 1000);
  if (block == Block::stone) {
    kind.steep = ThemeFields::ranged(fields, "steep", 0, 1).value_or(0.5);
    kind.deep = ThemeFields::ranged(fields, "deep", 0.5, 200);
  } else if (block == Block::sand) {
    kind.above = ThemeFields::ranged(fields, "above", 0, 20).value_or(2);
  }
  return kind;
}

// The kinds' warnings go to `kindIssues`: they follow those of the blocks object itself.
MapTheme::Blocks readBlocks(JSONFields& fields, const Textures& textures, std::vector<MapIssue>& kindIssues) {
  MapTheme::Blocks blocks;
  blocks.size = ThemeFields::ranged(fields, "size", 2, 32).value_or(4);
  blocks.step = ThemeFields::ranged(fields, "step", 0.25, 64);
  blocks.side = ThemeFields::texture(fields, "side", textures);
  blocks.sideTile = ThemeFields::ranged(fields, "sideTile", 0.25, 1000);
  blocks.own = fields.boolean("own", false);
  const std::pair<const char*, std::optional<MapTheme::Blocks::Kind>*> kinds[] = {
      {"stone", &blocks.stone}, {"sand", &blocks.sand}, {"snow", &blocks.snow}};
  for (std::size_t i = 0; i < std::size(kinds); ++i)
    ThemeFields::object(fields, kinds[i].first, kindIssues, [&](JSONFields& kind) {
      *kinds[i].second = readBlockKind(kind, static_cast<Block>(i), textures);
    });
  return blocks;
}

// The surface's own unknown keys are warned about first, then what its
// layers, kinds and blocks raised; an error drops those gathered warnings.
MapTheme::Surface readSurface(JSONFields& parent, std::string_view key, bool ground, const Textures& textures,
                              std::vector<MapIssue>& issues) {
  MapTheme::Surface surface;
  const JSONValue* value = parent.find(key);
  if (!value) return surface;
  JSONFields fields(*value, parent.at(key));
  surface.color = ThemeFields::colour(fields, "color");
  if (!ground) {
    surface.edge = ThemeFields::colour(fields, "edge");
    surface.lines = ThemeFields::colour(fields, "lines");
  }
  surface.texture = ThemeFields::texture(fields, "texture", textures);
  surface.tile = ThemeFields::ranged(fields, "tile", 0.25, 1000);
  std::vector<MapIssue> inner, blockKinds;
  if (ground) {
    surface.layers = MapTheme::readGroundLayers(fields, textures, inner);
    surface.kinds = MapTheme::readGroundKinds(fields, textures, inner);
    ThemeFields::object(fields, "blocks", inner, [&](JSONFields& blocks) {
      surface.blocks = readBlocks(blocks, textures, blockKinds);
    });
  }
  for (const auto& unknown : fields.unknownKeys())
    issues.push_back(R::warningAt(fields.at(unknown), R::unknownField));
  issues.insert(issues.end(), inner.begin(), inner.end());
  issues.insert(issues.end(), blockKinds.begin(), blockKinds.end());
  return surface;
}

}  // namespace

void MapTheme::readLook(JSONFields& fields, MapTheme& theme, const TextureNames& textures,
                        std::vector<MapIssue>& issues) {
  theme.music = readMusic(fields);
  ThemeFields::object(fields, "sky", issues, [&](JSONFields& f) { readSky(f, theme.sky, textures); });
  ThemeFields::object(fields, "sun", issues, [&](JSONFields& f) { readSun(f, theme.sun); });
  ThemeFields::object(fields, "ambient", issues, [&](JSONFields& f) {
    theme.ambient.color = ThemeFields::colour(f, "color");
    theme.ambient.strength = ThemeFields::ranged(f, "strength", 0, 2);
  });
  ThemeFields::object(fields, "fog", issues, [&](JSONFields& f) { readFog(f, theme.fog); });
  theme.ground = readSurface(fields, "ground", true, textures, issues);
  theme.road = readSurface(fields, "road", false, textures, issues);
  ThemeFields::object(fields, "water", issues, [&](JSONFields& f) { readWater(f, theme.water); });
}

}  // namespace tavik
