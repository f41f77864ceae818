// bench-links: TavikCore z
// The folder check of a map at its limits (512 files, about 128 MiB) and of a
// typical 20 MiB map, from zip bytes to report, stage by stage, beside the
// floor: reading the zip (inflate) and hashing its files, which any check
// must do. The road gap's keep-out lookup is measured against a linear scan.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "TavikCore/Check/KeepOutGrid.h"
#include "TavikCore/Check/MapFolderStages.h"
#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/Model/HeightGrid.h"
#include "TavikCore/tests/BenchFolder.h"

using namespace tavik;

namespace {

MapWad folder(double scale) {
  MapWad wad;
  wad.files = bench::benchFolderFiles(scale);
  return wad;
}

std::int64_t totalBytes(const MapWad& wad) {
  std::int64_t total = 0;
  for (const auto& [path, bytes] : wad.files) total += static_cast<std::int64_t>(bytes.size());
  return total;
}

const MapWad& atLimits() {
  static const MapWad wad = folder(1);
  return wad;
}
const MapWad& typical() {
  static const MapWad wad = folder(20.0 / 128);
  return wad;
}

void BM_Floor_DecodeAndHash(benchmark::State& state, const MapWad& (*wad)()) {
  auto zipped = wad().zipped();
  for (auto _ : state) benchmark::DoNotOptimize(MapWad::decode(zipped, MapWadLimits::standard).contentHash());
  state.SetBytesProcessed(state.iterations() * totalBytes(wad()));
}

void BM_Whole_CheckData(benchmark::State& state, const MapWad& (*wad)()) {
  auto zipped = wad().zipped();
  for (auto _ : state)
    benchmark::DoNotOptimize(MapValidation::check(zipped, MapLimits::standard, MapWadLimits::standard, {}));
  state.SetBytesProcessed(state.iterations() * totalBytes(wad()));
}

void BM_Whole_CheckWad(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(
        MapValidation::check(atLimits(), MapLimits::standard, MapWadLimits::standard, {}));
  state.SetBytesProcessed(state.iterations() * totalBytes(atLimits()));
}

// A report as the frame leaves it before the asset stages.
MapReport framed(const MapWad& wad) {
  MapReport report;
  std::vector<MapIssue> warnings;
  report.file = MapFile::fromData(wad.files.at("map.json"), warnings);
  return report;
}

template <void (*Stage)(const MapWad&, const MapFolderStages::Folder&, const MapWadLimits&, MapReport&)>
void BM_Stage(benchmark::State& state) {
  const auto& wad = atLimits();
  std::vector<std::string> paths;
  for (const auto& [path, bytes] : wad.files) paths.push_back(path);
  auto names = MapFolderStages::folderOf(paths);
  auto base = framed(wad);
  for (auto _ : state) {
    auto report = base;
    Stage(wad, names, MapWadLimits::standard, report);
    benchmark::DoNotOptimize(report);
  }
}

// The models stage with the shapes it keeps for grounding.
void modelsStage(const MapWad& wad, const MapFolderStages::Folder& folder, const MapWadLimits& limits,
                 MapReport& report) {
  MapFolderStages::Shapes shapes;
  MapFolderStages::models(wad, folder, limits, report, shapes);
}

void BM_Stage_ContentHash(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(atLimits().contentHash());
  state.SetBytesProcessed(state.iterations() * totalBytes(atLimits()));
}

// 32 long routes' worth of bridge and tunnel points against a lap's samples.
std::pair<std::vector<Point2>, std::vector<Point2>> keepOutCase() {
  std::mt19937 random(9);
  std::uniform_real_distribution<double> spread(0, 100'000);
  std::vector<Point2> points(250'000), samples(32 * 5'000);
  for (auto& p : points) p = {spread(random), spread(random)};
  for (auto& p : samples) p = {spread(random), spread(random)};
  return {points, samples};
}

void BM_KeepOut_Grid(benchmark::State& state) {
  auto [points, samples] = keepOutCase();
  for (auto _ : state) {
    KeepOutGrid grid(30);
    for (auto p : points) grid.insert(p);
    std::int64_t near = 0;
    for (auto s : samples) near += grid.near(s);
    benchmark::DoNotOptimize(near);
  }
}

void BM_KeepOut_LinearScan(benchmark::State& state) {
  auto [points, samples] = keepOutCase();
  samples.resize(samples.size() / 32);  // one route: the scan of 32 takes minutes
  for (auto _ : state) {
    std::int64_t near = 0;
    for (auto s : samples)
      near += std::any_of(points.begin(), points.end(), [&](Point2 p) {
        double dx = p.x - s.x, dy = p.y - s.y;
        return dx * dx + dy * dy < 900;
      });
    benchmark::DoNotOptimize(near);
  }
}

}  // namespace

BENCHMARK_CAPTURE(BM_Floor_DecodeAndHash, at_limits, atLimits)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Whole_CheckData, at_limits, atLimits)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Floor_DecodeAndHash, typical_20MiB, typical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Whole_CheckData, typical_20MiB, typical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Whole_CheckWad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage_ContentHash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage<modelsStage>)->Name("BM_Stage_Models")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage<MapFolderStages::pictures>)->Name("BM_Stage_Pictures")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage<MapFolderStages::skins>)->Name("BM_Stage_Skins")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeepOut_Grid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeepOut_LinearScan)->Unit(benchmark::kMillisecond);
