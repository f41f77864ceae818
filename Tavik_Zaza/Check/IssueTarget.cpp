#include "Tavik_Zaza/Check/IssueTarget.h"

#include <charconv>
#include <cmath>

#include "TavikCore/Community/MapText.h"
#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Model/HeightGrid.h"
#include "Tavik_Zaza/Check/IssueLocation.h"

namespace tavik {

namespace {

using Focus = IssueTarget::Focus;

std::pair<double, double> pair(Point2 point) {
  return {point.x, point.y};
}

Focus pathFocus(std::string path) {
  Focus focus;
  focus.path = std::move(path);
  return focus;
}

// The element of a list that the key's index in the key path names.
template <class List>
const typename List::value_type* indexed(const List& list, std::string_view key, std::string_view keyPath) {
  auto index = pathIndex(key, keyPath);
  if (!index || *index < 0 || static_cast<std::uint64_t>(*index) >= list.size()) return nullptr;
  return &list[static_cast<std::size_t>(*index)];
}

std::optional<Point2> mean(const std::vector<Point2>& points) {
  if (points.empty()) return std::nullopt;
  Point2 sum;
  for (auto p : points) sum = sum + p;
  return sum * (1.0 / static_cast<double>(points.size()));
}

std::string bookPath(const char* file, std::string_view list, std::string_view keyPath) {
  auto index = pathIndex(list, keyPath);
  if (!index) return file;
  return std::string(file) + "#" + std::string(list) + "[" + std::to_string(*index) + "]";
}

std::string materialPath(std::string keyPath) {
  for (std::string_view ending : {".texture", ".color", ".glow", ".build", ".doubleSided", ".roughness"})
    if (keyPath.ends_with(ending)) keyPath.resize(keyPath.size() - ending.size());
  return keyPath.empty() ? std::string("materials.json") : "materials.json#" + keyPath;
}

IssueTarget placementTarget(std::string_view keyPath, const MapProps* props) {
  auto index = pathIndex("props", keyPath);
  Focus focus = pathFocus("props.json");
  if (!index) return IssueTarget::plan(focus);
  if (props) {
    if (const auto* placement = indexed(props->props, "props", keyPath)) {
      if (const auto* along = std::get_if<MapProps::Along>(&placement->place)) {
        focus.route = along->route;
        focus.lap = along->from;
      } else if (const auto* at = std::get_if<Point2>(&placement->place)) {
        focus.point = pair(*at);
      } else if (const auto* scatter = std::get_if<MapProps::Scatter>(&placement->place)) {
        focus.point = pair(scatter->centre);
      }
    }
  }
  return IssueTarget::plan(focus, index);
}

// Where along its lap a route's key path points.
void routePosition(const MapFile::Route& route, std::string_view keyPath, Focus& focus) {
  if (const auto* fork = indexed(route.forks, "forks", keyPath)) {
    focus.lap = fork->start;
    return;
  }
  double total = 0;
  for (const auto& leg : route.legs) total += leg.length;
  if (const auto* leg = indexed(route.legs, "legs", keyPath); leg && total > 0) {
    double before = 0;
    for (const auto* l = route.legs.data(); l != leg; ++l) before += l->length;
    focus.lap = before / total;
    return;
  }
  if (const auto* point = indexed(route.points, "points", keyPath)) {
    focus.point = pair(*point);
  } else if (const auto* street = indexed(route.streets, "streets", keyPath)) {
    focus.lap = street->start;
  } else if (const auto* wind = indexed(route.wind, "wind", keyPath)) {
    focus.lap = wind->start;
  }
}

IssueTarget routeTarget(std::string_view keyPath, const MapFile* file) {
  Focus focus = pathFocus(std::string(keyPath));
  const MapFile::Route* route = file ? indexed(file->routes, "routes", keyPath) : nullptr;
  if (!route) return IssueTarget::plan(focus);
  focus.route = route->id;
  routePosition(*route, keyPath, focus);
  return IssueTarget::plan(focus);
}

std::string_view firstComponent(std::string_view keyPath) {
  std::size_t begin = 0;
  while (begin <= keyPath.size()) {
    auto end = std::min(keyPath.find('.', begin), keyPath.size());
    if (end > begin) return keyPath.substr(begin, end - begin);
    begin = end + 1;
  }
  return keyPath;
}

std::optional<double> decimal(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace

IssueTarget IssueTarget::of(const MapIssue& issue, const MapFile* file, const MapProps* props) {
  const IssueLocation location = IssueLocation::of(issue.path);
  if (!location.file) return none();
  const std::string& path = *location.file;
  const std::string& keyPath = location.keyPath;
  if (path == MapWad::mapEntry) return mapTarget(keyPath, file);
  if (path == "theme.json") return look(pathFocus(bookPath("theme.json", "zones", keyPath)));
  if (path == "materials.json") return look(pathFocus(materialPath(keyPath)));
  if (path == "cast.json") return look(pathFocus(bookPath("cast.json", "riders", keyPath)));
  if (path == "crowds.json") return look(pathFocus("crowds.json"));
  if (path == "props.json") return placementTarget(keyPath, props);
  if (path == MapWad::signaturesEntry) return ride();
  if (path == HeightGrid::fileName) {
    auto gap = roadGap(issue.message);
    if (!gap) return files(path);
    Focus focus;
    focus.route = gap->first;
    focus.lap = gap->second;
    return street(focus);
  }
  if (path == "models/" || path == "textures/" || path == "skins/") return look({});
  if (path.starts_with("models/") || path.starts_with("textures/") || path.starts_with("skins/"))
    return look(pathFocus(path));
  return files(path);
}

IssueTarget IssueTarget::mapTarget(std::string_view keyPath, const MapFile* file) {
  std::string_view first = firstComponent(keyPath);
  for (std::string_view field : {"name", "blurb", "version", "license", "credits", "created", "id"})
    if (first == field) return details();
  if (first == "author") return keyPath.starts_with("author.key") ? ride() : details();
  if (first == "format" || first == "requires") return files(MapWad::mapEntry);
  if (keyPath.starts_with("routes")) return routeTarget(keyPath, file);
  if (keyPath.starts_with("world")) {
    Focus focus = pathFocus(std::string(keyPath));
    if (auto spot = file ? worldSpot(keyPath, file->world) : std::nullopt) focus.point = pair(*spot);
    return plan(focus);
  }
  return files(MapWad::mapEntry);
}

std::optional<Point2> IssueTarget::worldSpot(std::string_view keyPath, const MapFile::World& world) {
  if (const auto* region = indexed(world.regions, "regions", keyPath)) return region->centre;
  if (const auto* village = indexed(world.villages, "villages", keyPath)) return village->centre;
  if (const auto* landmark = indexed(world.landmarks, "landmarks", keyPath)) return landmark->at;
  if (const auto* river = indexed(world.rivers, "rivers", keyPath); river && !river->points.empty())
    return mean(river->points);
  if (const auto& terrain = world.terrain) {
    if (const auto* hill = indexed(terrain->hills, "hills", keyPath)) return hill->centre;
    if (const auto* lake = indexed(terrain->lakes, "lakes", keyPath); lake && !lake->points.empty())
      return mean(lake->points);
    if (const auto* coast = indexed(terrain->coasts, "coasts", keyPath); coast && !coast->empty())
      return mean(*coast);
    if (const auto* islet = indexed(terrain->islets, "islets", keyPath)) return islet->at;
    if (const auto* rock = indexed(terrain->rocks, "rocks", keyPath)) return rock->at;
  }
  if (const auto& network = world.network) {
    if (const auto* node = indexed(network->nodes, "nodes", keyPath)) return node->at;
    if (const auto* road = indexed(network->roads, "roads", keyPath); road && !road->points.empty())
      return Point2{road->points.front().x, road->points.front().y};
  }
  if (keyPath.starts_with("world.box")) {
    double half = world.box.size / 2;
    return world.box.origin + Point2{half, half};
  }
  return std::nullopt;
}

std::optional<std::pair<std::string, double>> IssueTarget::roadGap(std::string_view message) {
  auto open = message.rfind('(');
  auto close = message.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || open > close) return std::nullopt;
  std::string_view inside = message.substr(open + 1, close - open - 1);
  auto at = inside.find(" at ");
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view route = inside.substr(0, at);
  std::string_view position = inside.substr(at + 4);
  auto begin = position.find_first_not_of("% ");
  if (begin == std::string_view::npos) return std::nullopt;
  position = position.substr(begin, position.find_last_not_of("% ") - begin + 1);
  auto percent = decimal(position);
  if (!MapText::isIdentifier(route) || !percent) return std::nullopt;
  return std::pair{std::string(route), *percent / 100};
}

}  // namespace tavik
