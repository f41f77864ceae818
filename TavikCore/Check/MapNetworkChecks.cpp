// The checks of world.network and of the junction lists of routes and forks.
#include <cmath>

#include "TavikCore/Check/IssueNumbers.h"
#include "TavikCore/Check/MapValidationChecker.h"
#include "TavikCore/Community/MapText.h"

namespace tavik {

namespace {

constexpr double endSlack = 25;     // metres a road's end may lie from its junction
constexpr double shortestStep = 5;  // metres; shorter steps are not judged for grade
constexpr double steepGrade = 15;   // percent

double planeDistance(Point2 a, Point2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

std::string roadKey(const std::string& a, const std::string& b) {
  return a < b ? a + "|" + b : b + "|" + a;
}

std::string missingJunction(const std::string& id) {
  return "\"" + id + "\" isn't a junction in world.network.nodes";
}

}  // namespace

void MapValidation::Checker::checkNetwork(const MapFile::Network& network) {
  atMost(network.nodes.size(), limits.nodes, "world.network.nodes", "junctions");
  atMost(network.roads.size(), limits.roads, "world.network.roads", "roads");
  // A later node of the same id replaces the earlier one.
  std::map<std::string, const MapFile::Node*> junctions;
  for (std::size_t k = 0; k < network.nodes.size(); ++k)
    checkNode(network.nodes[k], elementPath("world.network.nodes", k), junctions);
  std::size_t total = 0;
  for (const auto& road : network.roads) total += road.points.size();
  if (static_cast<std::int64_t>(total) > limits.roadPoints)
    error("world.network.roads",
          std::to_string(total) + " points in all; at most " + std::to_string(limits.roadPoints));
  bool steepFound = false;
  for (std::size_t k = 0; k < network.roads.size(); ++k)
    checkRoad(network.roads[k], elementPath("world.network.roads", k), junctions, steepFound);
}

void MapValidation::Checker::checkNode(const MapFile::Node& node, const std::string& path,
                                       std::map<std::string, const MapFile::Node*>& junctions) {
  if (!MapText::isNodeID(node.id))
    error(path + ".id", quoted(node.id) + " isn't allowed: 1–40 letters, digits, '_' and '-'");
  auto [entry, added] = junctions.try_emplace(node.id, &node);
  if (!added) {
    error(path + ".id", quoted(node.id) + " is used twice");
    entry->second = &node;
  }
  farOutside(node.at, path + ".at");
  range(node.height, -500, 9000, path + ".height", "from -500 to 9,000 m");
}

void MapValidation::Checker::checkRoad(const MapFile::Road& road, const std::string& path,
                                       const std::map<std::string, const MapFile::Node*>& junctions,
                                       bool& steepFound) {
  text(road.name, path + ".name", MapText::Kind::label);
  if (!roadKinds().contains(road.kind))
    warning(path + ".kind",
            quoted(road.kind) + " isn't a kind of road this version knows; it's drawn as tarmac");
  if (road.surface && !surfaces().contains(*road.surface)) {
    std::string list;
    for (const auto& surface : surfaces()) list += (list.empty() ? "" : ", ") + surface;
    warning(path + ".surface", quoted(*road.surface) + " isn't a surface this version draws (" + list +
                                   "); it's drawn as tarmac");
  }
  const auto& points = road.points;
  if (points.size() < 2) {
    error(path + ".points", "a road needs at least 2 points");
    return;
  }
  auto end = [&](const std::string& id, const Point3& point, const std::string& field) {
    auto found = junctions.find(id);
    if (found == junctions.end()) return error(path + field, missingJunction(id));
    double d = planeDistance(found->second->at, {point.x, point.y});
    if (!(d <= endSlack))
      warning(path + field, "the road's end is " + IssueNumbers::whole(d) + " m from junction " + id);
  };
  end(road.from, points.front(), ".from");
  end(road.to, points.back(), ".to");
  for (std::size_t i = 0; i < points.size(); ++i)
    if (isFarOutside({points[i].x, points[i].y})) {
      error(elementPath(path + ".points", i), "is far outside the world's box");
      break;
    }
  if (steepFound) return;
  for (std::size_t i = 1; i < points.size(); ++i) {
    double d = planeDistance({points[i - 1].x, points[i - 1].y}, {points[i].x, points[i].y});
    if (!(d >= shortestStep)) continue;
    double grade = std::abs(points[i].height - points[i - 1].height) / d * 100;
    if (grade > steepGrade) {
      warning(elementPath(path + ".points", i), "steeper than 15% (" + IssueNumbers::format("%.0f", grade) +
                                                    "%): the ground will look odd there");
      steepFound = true;
      return;
    }
  }
}

const std::set<std::string>& MapValidation::Checker::nodeIDs() {
  if (!nodeIDs_) {
    nodeIDs_.emplace();
    if (file.world.network)
      for (const auto& node : file.world.network->nodes) nodeIDs_->insert(node.id);
  }
  return *nodeIDs_;
}

void MapValidation::Checker::nodePath(const std::vector<std::string>& nodes, const std::string& path,
                                      bool roads) {
  if (nodes.empty()) return;
  if (!file.world.network) return warning(path, "names junctions, but the world has no road network");
  for (std::size_t k = 0; k < nodes.size(); ++k)
    if (!nodeIDs().contains(nodes[k])) return error(elementPath(path, k), missingJunction(nodes[k]));
  if (!roads) return;
  if (!roadKeys_) {
    roadKeys_.emplace();
    for (const auto& road : file.world.network->roads) roadKeys_->insert(roadKey(road.from, road.to));
  }
  for (std::size_t k = 1; k < nodes.size(); ++k)
    if (!roadKeys_->contains(roadKey(nodes[k - 1], nodes[k])))
      return warning(path, "no road joins " + nodes[k - 1] + " and " + nodes[k] + " in world.network.roads");
}

}  // namespace tavik
