// bench-links: TavikCore
// Making the ridden designs of a large map and writing designs back as a map
// file, beside the canonical write of the same map: the floor an export can't
// go under, since it ends in the same map model.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Making/MapExport.h"

using namespace tavik;

namespace {

MapFile largeMap() {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> metres(0, 8000);
  auto coordinate = [&] { return std::round(metres(rng) * 100) / 100; };
  MapFile file;
  file.id = "bench";
  file.world.box = {{0, 0}, 8000};
  const char* biomes[] = {"coast", "village", "forest", "alpine"};
  for (int i = 0; i < 40; ++i)
    file.world.regions.push_back(
        {"R" + std::to_string(i), biomes[i % 4], {coordinate(), coordinate()}, 600, {}});
  for (int i = 0; i < 80; ++i) file.world.landmarks.push_back({"mill", {coordinate(), coordinate()}, 0});
  for (int r = 0; r < 20; ++r) {
    MapFile::Route route;
    route.id = "route-" + std::to_string(r);
    route.index = r + 1;
    for (int p = 0; p < 2000; ++p) route.points.push_back({coordinate(), coordinate()});
    route.legs = {{5000, 1, std::nullopt, "road"}};
    file.routes.push_back(std::move(route));
  }
  return file;
}

const MapFile& bigMap() {
  static const MapFile file = largeMap();
  return file;
}

void BM_RideDesigns(benchmark::State& state) {
  const MapFile& file = bigMap();
  for (auto _ : state)
    benchmark::DoNotOptimize(file.rideDesigns(MapFile::Origin::added(Bytes(32, 1)), std::nullopt, {}, {}));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(file.routes.size()));
}
BENCHMARK(BM_RideDesigns)->Unit(benchmark::kMillisecond);

void BM_RegionScenery(benchmark::State& state) {
  const MapFile& file = bigMap();
  for (auto _ : state) benchmark::DoNotOptimize(MapFile::regionScenery(file.world, file.routes.front()));
}
BENCHMARK(BM_RegionScenery)->Unit(benchmark::kMicrosecond);

void BM_ExportMap(benchmark::State& state) {
  const MapFile& file = bigMap();
  const auto designs = file.designs(std::nullopt);
  MapFile::World world;
  world.box = file.world.box;
  for (auto _ : state) benchmark::DoNotOptimize(MapFile::exportMap("bench", "Bench", "", designs, world, {}));
}
BENCHMARK(BM_ExportMap)->Unit(benchmark::kMillisecond);

void BM_CanonicalWriteFloor(benchmark::State& state) {
  const MapFile& file = bigMap();
  for (auto _ : state) benchmark::DoNotOptimize(file.canonicalData());
}
BENCHMARK(BM_CanonicalWriteFloor)->Unit(benchmark::kMillisecond);

}  // namespace
