// The world of a route: building the route map of a 100 km course on the
// shipped loop's line, and coast and noise queries per second from 16
// threads (the terrain and biome queries stand on these two).
// bench-links: TavikWorld
#include <benchmark/benchmark.h>

#include <cmath>
#include <thread>
#include <vector>

#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikWorld/Index/CoastIndex.h"
#include "TavikWorld/Route/RouteMap.h"
#include "TavikWorld/Shared/Noise.h"

namespace {

using namespace tavik;

Course hundredKilometres() {
  std::vector<Segment> segments;
  for (int i = 0; i < 100; ++i) {
    Segment s;
    s.length = 1000;
    s.grade = (i % 7) - 3;
    s.targetPct = 0.7;
    segments.push_back(s);
  }
  return Course("Bench", "", CourseRequest{}, segments, {}, std::nullopt, UUID{});
}

RouteDesign shippedLoop() {
  auto designs = BuiltInPacks::designs();
  return designs.front();
}

void BM_RouteMapBuild100km(benchmark::State& state) {
  Course course = hundredKilometres();
  RouteDesign design = shippedLoop();
  std::size_t points = 0;
  for (auto _ : state) {
    RouteMap m = RouteMap::build(course, design, 2);
    points = m.main.xz.size();
    benchmark::DoNotOptimize(m);
  }
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_RouteMapBuild100km)->Unit(benchmark::kMillisecond);

CoastIndex island() {
  std::vector<GroundPoint> pts;
  for (int k = 0; k < 4000; ++k) {
    float a = 6.2831853f * static_cast<float>(k) / 4000;
    float r = 8000 + 600 * std::sin(a * 23) + 250 * std::cos(a * 71);
    pts.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return CoastIndex({GroundPolygon(std::move(pts))}, 200);
}

void BM_CoastIndexBuild(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(island());
}
BENCHMARK(BM_CoastIndexBuild)->Unit(benchmark::kMillisecond);

// Queries over a 20 km square, each thread on its own stripe.
void BM_CoastQueries(benchmark::State& state) {
  static const CoastIndex coast = island();
  float z = -10000 + 20000.0f * static_cast<float>(state.thread_index()) / 16;
  std::int64_t n = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      GroundPoint p{-10000 + 20.0f * static_cast<float>(i), z + static_cast<float>(i % 50)};
      benchmark::DoNotOptimize(coast.containing(p));
      benchmark::DoNotOptimize(coast.nearest(p, 400));
    }
    n += 1000;
  }
  state.SetItemsProcessed(n);
}
BENCHMARK(BM_CoastQueries)->Threads(1)->Threads(16)->UseRealTime();

void BM_NoiseFbm(benchmark::State& state) {
  float y = static_cast<float>(state.thread_index());
  std::int64_t n = 0;
  for (auto _ : state) {
    float sum = 0;
    for (int i = 0; i < 1000; ++i) sum += Noise::fbm(static_cast<float>(i) * 0.037f, y, 7, 4);
    benchmark::DoNotOptimize(sum);
    n += 1000;
  }
  state.SetItemsProcessed(n);
}
BENCHMARK(BM_NoiseFbm)->Threads(1)->Threads(16)->UseRealTime();

}  // namespace
