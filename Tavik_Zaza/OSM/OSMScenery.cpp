#include "Tavik_Zaza/OSM/OSMScenery.h"

#include <array>
#include <exception>

namespace tavik {

namespace {

constexpr std::array<std::string_view, 7> layerNames = {"buildings", "roads",  "trees", "water",
                                                        "landuse",   "places", "chart"};

}  // namespace

const std::vector<OSMScenery::Layer>& OSMScenery::allLayers() {
  static const std::vector<Layer> all = {Layer::buildings, Layer::roads,  Layer::trees, Layer::water,
                                         Layer::landuse,   Layer::places, Layer::chart};
  return all;
}

std::string_view OSMScenery::rawValue(Layer layer) {
  return layerNames[static_cast<std::size_t>(layer)];
}

std::optional<OSMScenery::Layer> OSMScenery::layerNamed(std::string_view raw) {
  for (std::size_t i = 0; i < layerNames.size(); ++i)
    if (layerNames[i] == raw) return static_cast<Layer>(i);
  return std::nullopt;
}

std::optional<MapFile::World> OSMScenery::Parts::world(JSONObject members) {
  members.set("box",
              JSONValue::object({{"origin", JSONValue::pt({0, 0})}, {"size", JSONValue::number(1000)}}));
  std::vector<MapIssue> warnings;
  try {
    return MapFile::World::fromJSON(JSONValue::object(std::move(members)), "world", warnings);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<MapFile::Lake> OSMScenery::Parts::lake(const std::optional<std::string>& name,
                                                     const Points& points, double level,
                                                     std::optional<double> bank,
                                                     std::optional<double> depth) {
  try {
    JSONObject object{{"points", JSONValue::pts(points)}, {"level", JSONValue::number(level)}};
    if (name) object.set("name", JSONValue::string(*name));
    if (bank) object.set("bank", JSONValue::number(*bank));
    if (depth) object.set("depth", JSONValue::number(*depth));
    JSONObject terrain{{"lakes", JSONValue::array({JSONValue::object(std::move(object))})}};
    auto w = world(JSONObject{{"terrain", JSONValue::object(std::move(terrain))}});
    if (!w || !w->terrain || w->terrain->lakes.empty()) return std::nullopt;
    return w->terrain->lakes.front();
  } catch (const std::exception&) {  // a number the JSON value can't hold
    return std::nullopt;
  }
}

std::optional<MapFile::Village> OSMScenery::Parts::village(const std::string& name, const std::string& kind,
                                                           Point2 centre, double radius) {
  try {
    JSONValue v = JSONValue::object({{"name", JSONValue::string(name)},
                                     {"kind", JSONValue::string(kind)},
                                     {"centre", JSONValue::pt(centre)},
                                     {"radius", JSONValue::number(radius)}});
    auto w = world(JSONObject{{"villages", JSONValue::array({std::move(v)})}});
    if (!w || w->villages.empty()) return std::nullopt;
    return w->villages.front();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace tavik
