// bench-links: Tavik_Zaza
// A whole scenery build over a 20 km corridor of generated OpenStreetMap data
// (villages every 2 km with their streets and houses, woods, fields, lakes
// and single trees), stage by stage and whole, with the peak heap each takes
// through operator new (the chart's Cairo picture is counted apart).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "TavikCore/Ride/SeededRNG.h"
#include "Tavik_Zaza/Maker/Geo2.h"
#include "Tavik_Zaza/OSM/OSMBuild.h"
#include "Tavik_Zaza/OSM/OSMChart.h"
#include "Tavik_Zaza/OSM/OSMLand.h"
#include "Tavik_Zaza/OSM/OSMTrees.h"
#include "Tavik_Zaza/OSM/OSMWater.h"

namespace heap {
std::atomic<std::int64_t> live{0};
std::atomic<std::int64_t> peak{0};
void grow(std::int64_t n) {
  const auto now = live.fetch_add(n, std::memory_order_relaxed) + n;
  auto seen = peak.load(std::memory_order_relaxed);
  while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
  }
}
}  // namespace heap

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  heap::grow(static_cast<std::int64_t>(malloc_usable_size(p)));
  return p;
}
void operator delete(void* p) noexcept {
  if (p) heap::live.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}

namespace {

using namespace tavik;
using Points = std::vector<Point2>;
using AreaKind = OSMWorld::AreaKind;

Points rect(double x, double y, double w, double h) {
  return Geo2::anticlockwise({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

struct Corridor {
  OSMWorld world;
  Points route;
  OSMScenery::Request request;

  Corridor() {
    SeededRNG rng(2026);
    for (int i = 0; i <= 200; ++i) route.push_back({i * 100.0, 400 * std::sin(i * 0.05)});
    std::int64_t id = 1;
    for (int v = 0; v < 10; ++v) {
      const double cx = 1000 + v * 2000, cy = 400 * std::sin(cx / 100 * 0.05);
      world.places.push_back(
          {"Village " + std::to_string(v + 1), v % 3 ? "village" : "town", {cx, cy + 150}, 800});
      world.areas.emplace_back(id++, AreaKind::residential,
                               std::vector<Points>{rect(cx - 400, cy - 300, 800, 600)}, std::vector<Points>{},
                               OSMTags{{"landuse", "residential"}});
      for (int s = -3; s <= 3; ++s) {
        world.highways.push_back(
            {id++, "residential", {{cx + s * 100, cy - 300}, {cx + s * 100, cy + 300}}, {{"name", "Via"}}});
        for (int h = 0; h < 40; ++h) {
          const double x = cx + s * 100 + 12 + static_cast<double>(rng.below(60));
          const double y = cy - 290 + h * 14.5;
          world.buildings.push_back(
              {id++,
               rect(x, y, 8 + static_cast<double>(rng.below(8)), 8 + static_cast<double>(rng.below(4))),
               {{"building", h % 7 ? "house" : "yes"}}});
        }
      }
      world.areas.emplace_back(id++, AreaKind::wood, std::vector<Points>{rect(cx - 900, cy + 320, 700, 500)},
                               std::vector<Points>{}, OSMTags{{"landuse", "forest"}});
      world.areas.emplace_back(id++, AreaKind::farmland,
                               std::vector<Points>{rect(cx + 420, cy - 800, 600, 600)}, std::vector<Points>{},
                               OSMTags{{"landuse", "farmland"}});
      world.areas.emplace_back(id++, AreaKind::water, std::vector<Points>{rect(cx - 700, cy - 700, 250, 200)},
                               std::vector<Points>{}, OSMTags{{"natural", "water"}, {"name", "Lago"}});
      for (int t = 0; t < 200; ++t)
        world.trees.push_back({{cx - 1000 + static_cast<double>(rng.below(2000)),
                                cy - 250 + static_cast<double>(rng.below(500))},
                               {{"natural", "tree"}}});
    }
    request.name = "Twenty Kilometres";
    request.geo.origin = {45.5, 7.5};
    request.box = {{-1500, -11500}, 23000};
    request.routes = {route};
    request.worldOrigin = Point2{10000, 0};
    request.ground = [](Point2 p) -> std::optional<double> { return 400 + p.x / 100; };
    for (auto layer : OSMScenery::allLayers()) request.layers.insert(layer);
  }
};

const Corridor& corridor() {
  static const Corridor c;
  return c;
}

// Runs `stage` and reports the heap it needed beyond what was live before it.
template <class Stage>
void measure(benchmark::State& state, Stage&& stage) {
  std::int64_t most = 0;
  for (auto _ : state) {
    const auto before = heap::live.load();
    heap::peak.store(before);
    stage();
    most = std::max(most, heap::peak.load() - before);
  }
  state.counters["peak_MB"] = static_cast<double>(most) / (1024.0 * 1024.0);
}

void Water(benchmark::State& state) {
  const auto& c = corridor();
  const SegmentIndex route(c.request.routes, 50, true);
  measure(state, [&] {
    auto coasts = OSMWater::coasts(c.world, {-1800, -11800}, {21800, 11800}, c.request.routes, 8);
    auto lakes = OSMWater::lakes(c.world, route, c.request.routes, {-1800, -11800}, {21800, 11800},
                                 c.request.ground, 24);
    benchmark::DoNotOptimize(lakes.size() + coasts.size());
  });
}

void LandAndPlaces(benchmark::State& state) {
  const auto& c = corridor();
  const SegmentIndex route(c.request.routes, 50, true);
  const SegmentIndex coast(c.world.coastline, 200, false);
  measure(state, [&] {
    auto regions = OSMLand::regions(c.world, c.request.box, {}, OSMGeo{{45.5, 7.5}}, c.request.ground);
    auto villages = OSMLand::villages(c.world, c.request.box, route, coast, {}, c.request.ground, 10);
    benchmark::DoNotOptimize(regions.size() + villages.size());
  });
}

void BuildingsAndRoads(benchmark::State& state) {
  const auto& c = corridor();
  const SegmentIndex route(c.request.routes, 50, true);
  const AreaIndex areas(c.world.areas);
  const std::vector<MapFile::Region> regions;
  OSMBuild build;
  build.request = c.request;
  measure(state, [&] {
    std::map<std::string, Bytes> files;
    std::vector<JSONLike> placements;
    auto out = build.assemble({c.world, route, c.request.routes, OSMBuildings::Feel::temperate, areas,
                               regions, *c.request.worldOrigin},
                              files, placements);
    benchmark::DoNotOptimize(files.size() + out.placed.size());
  });
}

void Trees(benchmark::State& state) {
  const auto& c = corridor();
  const SegmentIndex route(c.request.routes, 50, true);
  const SegmentIndex lines(std::vector<Points>{}, 40, false);
  const RingIndex outlines(std::vector<Points>{}, 40);
  measure(state, [&] {
    auto items = OSMTrees::items(c.world, route, {{-300, -700}, {20300, 700}}, {lines, outlines}, 260,
                                 OSMBuildings::Feel::temperate, 45.5, 9000, 7000);
    benchmark::DoNotOptimize(items.size());
  });
}

void Chart(benchmark::State& state) {
  const auto& c = corridor();
  measure(state, [&] {
    auto drawn = OSMChart::draw(c.world, c.request.box, {}, {}, c.request.routes, c.request.name, {});
    benchmark::DoNotOptimize(drawn->png.size());
  });
  // Cairo's picture is allocated outside operator new: side × side × 4 bytes.
  const double side = OSMChart::sideFor(c.request.box.size);
  state.counters["picture_MB"] = side * side * 4 / (1024.0 * 1024.0);
}

void WholeBuild(benchmark::State& state) {
  const auto& c = corridor();
  OSMBuild build;
  build.request = c.request;
  std::size_t files = 0;
  measure(state, [&] { files = build.build(c.world).files.size(); });
  state.counters["files"] = static_cast<double>(files);
}

}  // namespace

BENCHMARK(Water)->Unit(benchmark::kMillisecond);
BENCHMARK(LandAndPlaces)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildingsAndRoads)->Unit(benchmark::kMillisecond);
BENCHMARK(Trees)->Unit(benchmark::kMillisecond);
BENCHMARK(Chart)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WholeBuild)->Unit(benchmark::kMillisecond)->Iterations(3);
