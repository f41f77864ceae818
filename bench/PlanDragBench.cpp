// bench-links: Tavik_Zaza
// One drag on the plan of a map at the limits (32 routes of 400 control
// points, a road network of 250,000 points): the preview of each pointer
// move (the drawn document changed and the dragged route's curve remade),
// which must fit well inside a 60 Hz frame, and the commit at the end (the
// JSON changed at its path, the whole map.json written through the project
// as one undo step and the document read back). Beside them the floors:
// one route curve made alone, and the pretty writer over the same map.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "TavikFoundation/Runtime/ManualLoop.h"
#include "TavikFoundation/Runtime/SerialQueue.h"
#include "Tavik_Zaza/Plan/PlanState.h"

using namespace tavik;

namespace {

constexpr int routes = 32;
constexpr int controlPoints = 400;
constexpr int roads = 500;
constexpr int pointsPerRoad = 500;  // 250,000 road points
constexpr double frame = 1.0 / 60;

JSONValue bigMap() {
  JSONArray routeList;
  for (int r = 0; r < routes; ++r) {
    std::vector<Point2> points;
    const double radius = 2000 + 50 * r;
    for (int k = 0; k < controlPoints; ++k) {
      double a = k * 2 * std::numbers::pi / controlPoints;
      points.push_back({20000 + radius * std::cos(a) + 7 * std::sin(11 * a), 20000 + radius * std::sin(a)});
    }
    routeList.push_back(
        JSONValue::object({{"id", JSONValue::string("route-" + std::to_string(r + 1))},
                           {"name", JSONValue::string("Route " + std::to_string(r + 1))},
                           {"points", PlanJSON::metresList(points)},
                           {"legs", JSONValue::array({JSONValue::object({{"length", JSONValue::num(13000)},
                                                                         {"grade", JSONValue::num(0)}})})}}));
  }
  JSONArray roadList;
  for (int k = 0; k < roads; ++k) {
    std::vector<Point2> points;
    for (int i = 0; i < pointsPerRoad; ++i) points.push_back({k * 80.0 + std::sin(i * 0.1) * 20, i * 80.0});
    roadList.push_back(JSONValue::object({{"points", PlanJSON::metresList(points)}}));
  }
  return JSONValue::object(
      {{"format", JSONValue::num(2)},
       {"id", JSONValue::string("limits")},
       {"name", JSONValue::string("At the Limits")},
       {"world",
        JSONValue::object(
            {{"box", JSONValue::object({{"origin", JSONValue::pt({0, 0})}, {"size", JSONValue::num(40000)}})},
             {"network", JSONValue::object({{"roads", JSONValue::array(std::move(roadList))}})}})},
       {"routes", JSONValue::array(std::move(routeList))}});
}

const Bytes& mapBytes() {
  static const Bytes bytes = bigMap().prettyData();
  return bytes;
}

struct Studio {
  FakeClock clock;
  ManualLoop loop{clock};
  SerialQueue background{"bench.background"};
  std::shared_ptr<MapProject> project;
  std::shared_ptr<PlanState> state;

  Studio() {
    MapProject::Environment env;
    env.runtime = {&loop, &background};
    env.builtInMaps = [] { return std::optional<std::filesystem::path>(); };
    project = MapProject::make(MapProject::Source::folder("/nonexistent/bench"),
                               {{"map.json", share(mapBytes())}}, std::move(env));
    project->autosaves = false;
    state = PlanState::of(project);
    while (*state->loading) loop.waitForPost();
  }
  ~Studio() { PlanState::clearCache(); }
};

void BM_DragPreview(benchmark::State& state) {
  Studio studio;
  Point2 p = studio.state->doc->routes[7].points[100];
  int step = 0;
  for (auto _ : state) {
    ++step;
    studio.state->previewRoutePoint(7, 100, p + Point2{double(step % 50), double(step % 30)});
  }
  // How many previews one 60 Hz frame would hold.
  state.counters["perFrame"] =
      benchmark::Counter(double(state.iterations()) * frame, benchmark::Counter::kIsRate);
}

void BM_DragCommit(benchmark::State& state) {
  Studio studio;
  Point2 p = studio.state->doc->routes[7].points[100];
  int step = 0;
  for (auto _ : state) {
    ++step;
    studio.state->previewRoutePoint(7, 100, p + Point2{double(step % 50), 3});
    studio.state->commitRoutePoints(7, "Move Point");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(mapBytes().size()));
}

// The floor of a preview: one route's curve made alone.
void BM_Floor_RouteCurve(benchmark::State& state) {
  Studio studio;
  const auto& route = studio.state->doc->routes[7];
  for (auto _ : state) benchmark::DoNotOptimize(RouteCurve(route.points, route.startAt));
}

// The floor of a commit: the pretty writer over the same map.
void BM_Floor_PrettyData(benchmark::State& state) {
  JSONValue map = JSONValue::parse(mapBytes());
  for (auto _ : state) benchmark::DoNotOptimize(map.prettyData());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(mapBytes().size()));
}

}  // namespace

BENCHMARK(BM_DragPreview)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor_RouteCurve)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragCommit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_PrettyData)->Unit(benchmark::kMillisecond);
