#include "Tavik_Zaza/Wizards/BlankMap.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <numbers>

#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/Container/MapLimits.h"
#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Container/MapWadError.h"
#include "TavikCore/Container/MapWadLimits.h"
#include "TavikCore/Making/MapTemplate.h"
#include "TavikCore/Model/MapFile.h"

namespace tavik {
namespace {

std::optional<JSONValue> parsed(const MapZip::Files& files, const std::string& entry) {
  auto it = files.find(entry);
  if (it == files.end()) return std::nullopt;
  try {
    return JSONValue::parse(ByteView(it->second), JSONValue::ParseLimits{});
  } catch (const JSONParseError&) {
    return std::nullopt;
  }
}

// Today in the computer's time zone, as "yyyy-MM-dd".
std::string localToday() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return text;
}

JSONObject without(const JSONObject& object, std::string_view key) {
  std::vector<JSONObject::Member> kept;
  for (const auto& m : object.members())
    if (m.key != key) kept.push_back(m);
  return JSONObject(std::move(kept));
}

void setFirstRegion(JSONObject& map, const BlankMap::Country& country) {
  const auto* world = map.find("world");
  if (!world || !world->asObject()) return;
  JSONObject w = *world->asObject();
  const auto* regions = w.find("regions");
  if (!regions || !regions->asArray() || regions->asArray()->empty() ||
      !regions->asArray()->front().asObject())
    return;
  JSONArray list = *regions->asArray();
  JSONObject region = *list.front().asObject();
  region.set("name", JSONValue::string(country.name));
  region.set("biome", JSONValue::string(country.biome));
  if (country.flavour)
    region.set("flavour", JSONValue::string(*country.flavour));
  else
    region = without(region, "flavour");
  list.front() = JSONValue::object(std::move(region));
  w.set("regions", JSONValue::array(std::move(list)));
  map.set("world", JSONValue::object(std::move(w)));
}

std::string computeLapText() {
  try {
    auto wad = MapTemplate::make("probe");
    auto it = wad.files.find(MapWad::mapEntry);
    if (it == wad.files.end()) return "short";
    std::vector<MapIssue> warnings;
    auto map = MapFile::fromData(ByteView(it->second), warnings);
    if (map.routes.empty()) return "short";
    double metres = 0;
    for (const auto& leg : map.routes.front().legs) metres += leg.length;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f km", metres / 1000);
    return text;
  } catch (const std::exception&) {
    return "short";
  }
}

}  // namespace

const std::vector<BlankMap::Country>& BlankMap::Country::all() {
  static const std::vector<Country> countries = {
      {"countryside", "Countryside", "leaf", "village", "mediterranean", 0x7BAF4F,
       "Vineyards, olive groves, cypresses and stone villages"},
      {"green", "Green fields", "tree", "village", "temperate", 0x5E9E45, "Hedges, oaks, wheat and farms"},
      {"coast", "Coast", "water.waves", "coast", std::nullopt, 0x3FA7C9, "Beaches, harbours and the sea"},
      {"forest", "Forest", "tree.fill", "forest", "temperate", 0x3E7D3A, "Deep woods"},
      {"alpine", "Mountains", "mountain.2", "alpine", "alpine", 0x6F8F5E,
       "Pastures, firs and timber chalets"},
      {"snow", "Snow", "snowflake", "snow", "alpine", 0xBFD3E6, "Snowfields and frozen peaks"},
      {"desert", "Desert", "sun.dust", "desert", std::nullopt, 0xD9A55B, "Dunes, mesas and cactus"},
      {"city", "City", "building.2", "city", std::nullopt, 0x8A8F99, "Blocks and streets"},
      {"grid", "Neon grid", "square.grid.3x3.fill", "grid", std::nullopt, 0x6A2BD0, "A glowing grid world"},
      {"mars", "Mars", "globe.americas.fill", "mars", std::nullopt, 0xC0562E, "Red dust and craters"},
  };
  return countries;
}

std::optional<BlankMap::Country> BlankMap::Country::named(std::string_view id) {
  for (const auto& c : all())
    if (c.id == id) return c;
  return std::nullopt;
}

const std::vector<Point2>& BlankMap::points() {
  static const std::vector<Point2> outline = [] {
    std::vector<Point2> out;
    for (int k = 0; k < 12; ++k) {
      const double t = 2 * std::numbers::pi * k / 12;
      out.push_back({std::round(std::cos(t) * 520), std::round(std::sin(t) * 340)});
    }
    return out;
  }();
  return outline;
}

const std::string& BlankMap::lapText() {
  static const std::string text = computeLapText();
  return text;
}

MapZip::Files BlankMap::make(const std::string& name, const std::string& id, const std::string& author,
                             const Country& country, const LookPreset& look) {
  auto wad = MapTemplate::make(id);
  auto map = parsed(wad.files, MapWad::mapEntry);
  if (!map || !map->asObject()) throw MapWadError("The template's map.json didn't read");
  JSONObject o = *map->asObject();
  o.set("name", JSONValue::string(name));
  if (const auto* routes = o.find("routes");
      routes && routes->asArray() && !routes->asArray()->empty() && routes->asArray()->front().asObject()) {
    JSONArray list = *routes->asArray();
    JSONObject first = *list.front().asObject();
    first.set("name", JSONValue::string(name));
    list.front() = JSONValue::object(std::move(first));
    o.set("routes", JSONValue::array(std::move(list)));
  }
  const auto* existing = o.find("author");
  JSONObject who = existing && existing->asObject() ? *existing->asObject() : JSONObject{};
  who.set("name", JSONValue::string(author));
  o.set("author", JSONValue::object(std::move(who)));
  o.set("created", JSONValue::string(localToday()));
  setFirstRegion(o, country);
  wad.files[MapWad::mapEntry] = JSONValue::object(std::move(o)).prettyData();

  wad.files["theme.json"] = look.applied(parsed(wad.files, "theme.json")).prettyData();

  auto report = MapValidation::check(wad, MapLimits::standard, MapWadLimits::standard, {});
  for (const auto& issue : report.issues)
    if (issue.isError()) throw MapWadError("The new map doesn't check out: " + issue.description());
  return std::move(wad.files);
}

}  // namespace tavik
