// The "zones" list: stretches of a route's lap with their own look, indoor
// space and gate, within the caps per theme and per route.
#include <charconv>
#include <cmath>

#include "TavikCore/Theme/MapTheme.h"
#include "TavikCore/Theme/ThemeFields.h"
#include "TavikCore/Theme/ThemeReading.h"

namespace tavik {

namespace {

using R = ThemeReading;
using Zone = MapTheme::Zone;

// The shortest decimal that reads back as the same double, with ".0" on whole
// values and the exponent form below 1e-4 and from 1e16 ("0.0", "0.25", "1e-05").
std::string shortestText(double value) {
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";
  char digits[32];
  const char* end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific).ptr;
  const std::string_view text(digits, static_cast<std::size_t>(end - digits));
  const auto e = text.find('e');
  const int exponent = std::stoi(std::string(text.substr(e + 1)));
  std::string mantissa;
  for (char c : text.substr(0, e))
    if (c != '.' && c != '-') mantissa += c;
  std::string out = value < 0 ? "-" : "";
  if (exponent < -4 || exponent >= 16) {
    out += mantissa.substr(0, 1);
    if (mantissa.size() > 1) out += "." + mantissa.substr(1);
    const int size = std::abs(exponent);
    out += std::string(exponent < 0 ? "e-" : "e+") + (size < 10 ? "0" : "") + std::to_string(size);
  } else if (exponent < 0) {
    out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
  } else {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (mantissa.size() <= whole)
      out += mantissa + std::string(whole - mantissa.size(), '0') + ".0";
    else
      out += mantissa.substr(0, whole) + "." + mantissa.substr(whole);
  }
  return out;
}

std::string readRoute(JSONFields& fields, const std::optional<MapTheme::RouteIDs>& routes) {
  std::string route = fields.string("route");
  if (routes && !routes->contains(route)) {
    std::string ids;
    for (const auto& id : *routes) ids += (ids.empty() ? "" : ", ") + id;
    throw MapDecodeError(fields.at("route"),
                         R::quoted(route) + " isn't one of the map's routes (" + ids + ")");
  }
  return route;
}

Zone readStretch(JSONFields& fields, const std::optional<MapTheme::RouteIDs>& routes) {
  std::string route = readRoute(fields, routes);
  const double from = fields.number("from", 0);
  const double to = fields.number("to", 1);
  if (!(from >= 0 && from <= 1 && to >= 0 && to <= 1))
    throw MapDecodeError(fields.at("from"), "from and to are fractions of the lap, 0\u20131");
  if (from == to)
    throw MapDecodeError(fields.at("to"), "a zone from " + shortestText(from) + " to " + shortestText(to) +
                                              " is empty (0 to 1 is the whole lap)");
  Zone zone(std::move(route), from, to);
  zone.blend = ThemeFields::ranged(fields, "blend", 0, 2000).value_or(40);
  return zone;
}

MapTheme::Indoors readIndoors(JSONFields& fields) {
  MapTheme::Indoors indoors;
  indoors.light = ThemeFields::colour(fields, "light").value_or(indoors.light);
  indoors.strength = ThemeFields::ranged(fields, "strength", 0, 2).value_or(indoors.strength);
  indoors.lamps = ThemeFields::colour(fields, "lamps");
  indoors.ceiling = ThemeFields::ranged(fields, "ceiling", 2.5, 40).value_or(indoors.ceiling);
  indoors.width = ThemeFields::ranged(fields, "width", 4, 100).value_or(indoors.width);
  indoors.clear = ThemeFields::ranged(fields, "clear", 0, 200).value_or(indoors.clear);
  return indoors;
}

template <class Enum, std::size_t N>
Enum readChoice(JSONFields& fields, std::string_view key, const std::array<std::string_view, N>& names,
                Enum fallback, std::string_view choices) {
  const auto text = fields.optString(key);
  if (!text) return fallback;
  if (auto value = R::caseNamed<Enum>(names, *text)) return *value;
  throw MapDecodeError(fields.at(key), R::quoted(*text) + " isn't " + std::string(choices));
}

MapTheme::Gate readGate(JSONFields& fields) {
  using Gate = MapTheme::Gate;
  Gate gate;
  gate.at = readChoice(fields, "at", Gate::atNames, gate.at, "start, end or both");
  gate.look = readChoice(fields, "look", Gate::lookNames, gate.look, "haze or grid");
  gate.color = ThemeFields::colour(fields, "color").value_or(gate.color);
  gate.accent = ThemeFields::colour(fields, "accent").value_or(gate.accent);
  gate.radius = ThemeFields::ranged(fields, "radius", 3, 12).value_or(gate.radius);
  gate.flash = ThemeFields::ranged(fields, "flash", 0, 1).value_or(gate.flash);
  return gate;
}

Zone readZone(JSONFields& fields, const MapTheme::TextureNames& textures,
              const std::optional<MapTheme::RouteIDs>& routes, std::vector<MapIssue>& issues) {
  Zone zone = readStretch(fields, routes);
  MapTheme::readLook(fields, zone.look, textures, issues);
  ThemeFields::object(fields, "indoors", issues, [&](JSONFields& f) { zone.indoors = readIndoors(f); });
  ThemeFields::object(fields, "gate", issues, [&](JSONFields& f) { zone.gate = readGate(f); });
  if (zone.gate && zone.coversLap())
    throw MapDecodeError(fields.at("gate"), "a zone round the whole lap has no edge to stand a gate at");
  for (const auto& key : fields.unknownKeys())
    issues.push_back(R::warningAt(fields.at(key), R::unknownField));
  return zone;
}

void checkRouteCaps(const std::vector<Zone>& zones, const std::string& path) {
  std::set<std::string> routes;
  for (const auto& zone : zones) routes.insert(zone.route);
  for (const auto& route : routes) {
    int placing = 0;
    std::vector<MapTheme::Surface> roads;
    for (const auto& zone : zones) {
      if (zone.route != route) continue;
      if (zone.placesGround()) ++placing;
      if (zone.placesRoad() && std::find(roads.begin(), roads.end(), zone.look.road) == roads.end())
        roads.push_back(zone.look.road);
    }
    if (placing > MapTheme::maxPlacingZones)
      throw MapDecodeError(path, std::to_string(placing) + " zones on " + route +
                                     " give the ground or the water; at most " +
                                     std::to_string(MapTheme::maxPlacingZones) + " a route");
    if (roads.size() > MapTheme::maxRoadZones)
      throw MapDecodeError(path, "the zones on " + route + " give " + std::to_string(roads.size()) +
                                     " different roads; at most " + std::to_string(MapTheme::maxRoadZones) +
                                     " a route (zones giving the same road share it)");
  }
}

}  // namespace

void MapTheme::readZones(JSONFields& fields, MapTheme& theme, const TextureNames& textures,
                         const std::optional<RouteIDs>& routes, std::vector<MapIssue>& issues) {
  const JSONValue* value = fields.find("zones");
  if (!value) return;
  const std::string path = fields.at("zones");
  const JSONArray& list = JSONValue::array(*value, path);
  if (list.size() > maxZones)
    throw MapDecodeError(
        path, "at most " + std::to_string(maxZones) + " zones; this has " + std::to_string(list.size()));
  for (std::size_t i = 0; i < list.size(); ++i) {
    JSONFields entry(list[i], JSONValue::elementPath(path, i));
    theme.zones.push_back(readZone(entry, textures, routes, issues));
  }
  checkRouteCaps(theme.zones, path);
}

}  // namespace tavik
