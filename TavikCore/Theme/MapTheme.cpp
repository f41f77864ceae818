#include "TavikCore/Theme/MapTheme.h"

namespace tavik {

namespace {

template <class Value>
std::optional<Value> single(const std::vector<Value>& values) {
  if (values.size() == 1) return values.front();
  return std::nullopt;
}

template <class Value>
void setSingle(std::vector<Value>& values, std::optional<Value> value) {
  values.clear();
  if (value) values.push_back(*value);
}

void add(std::set<std::string>& names, const std::optional<std::string>& name) {
  if (name) names.insert(*name);
}

template <class Names>
void add(std::set<std::string>& names, const Names& more) {
  names.insert(more.begin(), more.end());
}

// The pictures drawn on the whole map's ground besides its own texture:
// the blocks' kinds, the layers and the kind photographs.
void addGroundPictures(std::set<std::string>& names, const MapTheme::Surface& ground) {
  if (ground.blocks) add(names, ground.blocks->kindTextures());
  if (ground.layers)
    for (const auto& layer : *ground.layers) add(names, layer.textures());
  if (ground.kinds) add(names, ground.kinds->textures());
}

bool givesWater(const MapTheme::Water& water) {
  return water.color || water.glow || water.flow;
}

}  // namespace

std::optional<TimeOfDay> MapTheme::time() const {
  return single(timesOfDay);
}
void MapTheme::setTime(std::optional<TimeOfDay> time) {
  setSingle(timesOfDay, time);
}
std::optional<Weather> MapTheme::weather() const {
  return single(weathers);
}
void MapTheme::setWeather(std::optional<Weather> weather) {
  setSingle(weathers, weather);
}

std::set<std::string> MapTheme::textures() const {
  std::set<std::string> names;
  add(names, sky.texture);
  add(names, ground.texture);
  if (ground.blocks) add(names, ground.blocks->side);
  add(names, road.texture);
  addGroundPictures(names, ground);
  for (const auto& zone : zones) add(names, zone.look.textures());
  return names;
}

std::set<std::string> MapTheme::groundTextures() const {
  std::set<std::string> names;
  add(names, ground.texture);
  if (ground.blocks) add(names, ground.blocks->side);
  for (const auto& zone : zones) add(names, zone.look.ground.texture);
  addGroundPictures(names, ground);
  return names;
}

std::set<std::string> MapTheme::skyTextures() const {
  std::set<std::string> names;
  add(names, sky.texture);
  for (const auto& zone : zones) add(names, zone.look.sky.texture);
  return names;
}

std::vector<std::string> MapTheme::Blocks::Kind::textures() const {
  std::vector<std::string> out{top};
  if (side) out.push_back(*side);
  return out;
}

std::vector<std::string> MapTheme::Blocks::kindTextures() const {
  std::vector<std::string> out;
  for (const auto* kind : {&stone, &sand, &snow})
    if (*kind)
      for (auto& name : (*kind)->textures()) out.push_back(std::move(name));
  return out;
}

bool MapTheme::Zone::placesGround() const {
  return look.ground != Surface() || givesWater(look.water);
}

bool MapTheme::Zone::placesRoad() const {
  return look.road != Surface();
}

double MapTheme::Zone::span() const {
  if (from == 0 && to == 1) return 1;
  return (to < from ? to + 1 : to) - from;
}

}  // namespace tavik
