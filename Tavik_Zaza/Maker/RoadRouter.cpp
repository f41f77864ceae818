#include "Tavik_Zaza/Maker/RoadRouter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "Tavik_Zaza/Maker/PlaneMath.h"

namespace tavik {

using plane::distance;

void RoadRouter::MinHeap::push(Entry entry) {
  entries.push_back(entry);
  std::size_t i = entries.size() - 1;
  while (i > 0) {
    std::size_t parent = (i - 1) / 2;
    if (!(entries[i].priority < entries[parent].priority)) break;
    std::swap(entries[i], entries[parent]);
    i = parent;
  }
}

std::optional<RoadRouter::MinHeap::Entry> RoadRouter::MinHeap::pop() {
  if (entries.empty()) return std::nullopt;
  Entry root = entries.front();
  entries.front() = entries.back();
  entries.pop_back();
  std::size_t i = 0;
  for (;;) {
    std::size_t left = 2 * i + 1, right = left + 1, chosen = i;
    if (left < entries.size() && entries[left].priority < entries[chosen].priority) chosen = left;
    if (right < entries.size() && entries[right].priority < entries[chosen].priority) chosen = right;
    if (chosen == i) break;
    std::swap(entries[i], entries[chosen]);
    i = chosen;
  }
  return root;
}

std::optional<double> RoadRouter::cost(std::string_view kind, bool bikes) {
  for (std::string_view never : {"motorway", "motorway_link", "construction", "proposed", "steps", "platform",
                                 "raceway", "bus_guideway", "escape"})
    if (kind == never) return std::nullopt;
  if (kind == "trunk" || kind == "trunk_link") return 1.6;
  if (kind == "primary" || kind == "primary_link") return 1.15;
  if (kind == "track") return bikes ? 1.3 : 2.2;
  if (kind == "path" || kind == "bridleway") return bikes ? 1.3 : 4.0;
  if (kind == "footway" || kind == "pedestrian") return bikes ? 1.5 : 5.0;
  if (kind == "cycleway") return 0.95;
  return 1.0;
}

namespace {

// The lowest cost factor: the estimate never exceeds the true remaining cost.
constexpr double lowestFactor = 0.95;

struct Graph {
  struct Edge {
    std::size_t to;
    double cost;
  };
  std::vector<Point2> positions;
  std::vector<std::vector<Edge>> edges;
  std::unordered_map<std::int64_t, std::size_t> vertexOf;

  std::size_t vertex(std::int64_t node, Point2 p) {
    auto [it, added] = vertexOf.try_emplace(node, positions.size());
    if (added) {
      positions.push_back(p);
      edges.emplace_back();
    }
    return it->second;
  }

  explicit Graph(const std::vector<RoadWay>& ways) {
    for (const auto& way : ways) {
      auto factor = RoadRouter::cost(way.kind, way.bikesWelcome);
      if (!factor || way.nodes.size() != way.points.size() || way.nodes.size() < 2) continue;
      if (!std::all_of(way.points.begin(), way.points.end(), plane::finite)) continue;
      for (std::size_t m = 0; m + 1 < way.nodes.size(); ++m) {
        std::size_t u = vertex(way.nodes[m], way.points[m]);
        std::size_t v = vertex(way.nodes[m + 1], way.points[m + 1]);
        double c = distance(way.points[m], way.points[m + 1]) * *factor;
        if (way.oneway >= 0) edges[u].push_back({v, c});
        if (way.oneway <= 0) edges[v].push_back({u, c});
      }
    }
  }

  template <class Pred>
  std::optional<std::size_t> nearest(Point2 p, double reach, Pred usable) const {
    std::optional<std::size_t> best;
    double bestDistance = 0;
    for (std::size_t v = 0; v < positions.size(); ++v) {
      double d = distance(positions[v], p);
      if (d <= reach && usable(v) && (!best || d < bestDistance)) best = v, bestDistance = d;
    }
    return best;
  }
};

}  // namespace

std::optional<std::vector<Point2>> RoadRouter::route(Point2 from, Point2 to, const std::vector<RoadWay>& ways,
                                                     double reach) {
  Graph graph(ways);
  auto start = graph.nearest(from, reach, [&](std::size_t v) { return !graph.edges[v].empty(); });
  auto goal = graph.nearest(to, reach, [](std::size_t) { return true; });
  if (!start || !goal) return std::nullopt;
  if (*start == *goal) return std::vector<Point2>{graph.positions[*start]};

  const Point2 target = graph.positions[*goal];
  std::vector<double> best(graph.positions.size(), std::numeric_limits<double>::infinity());
  std::vector<std::optional<std::size_t>> previous(graph.positions.size());
  MinHeap heap;
  best[*start] = 0;
  heap.push({lowestFactor * distance(graph.positions[*start], target), static_cast<std::int64_t>(*start)});
  for (auto entry = heap.pop(); entry && static_cast<std::size_t>(entry->vertex) != *goal;
       entry = heap.pop()) {
    auto v = static_cast<std::size_t>(entry->vertex);
    for (const auto& edge : graph.edges[v]) {
      double n = best[v] + edge.cost;
      if (n < best[edge.to]) {
        best[edge.to] = n;
        previous[edge.to] = v;
        heap.push({n + lowestFactor * distance(graph.positions[edge.to], target),
                   static_cast<std::int64_t>(edge.to)});
      }
    }
  }
  if (std::isinf(best[*goal])) return std::nullopt;
  std::vector<Point2> out;
  for (std::optional<std::size_t> v = *goal; v; v = previous[*v]) {
    out.push_back(graph.positions[*v]);
    if (*v == *start) break;
  }
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace tavik
