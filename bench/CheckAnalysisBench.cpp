// bench-links: Tavik_Zaza
// The check analysis of a map at the folder limits (512 files, about 128
// MiB) and of a typical 20 MiB map, beside the peer it runs after: the
// validator's own check of the same files. The analysis should add well
// under half of the validator's time. It is measured twice: on a map seen
// for the first time, where every file is deflated once to learn the packed
// size, and after an edit of map.json, the studio's usual re-check, where
// the other files' stored sizes are remembered. Its stages are measured
// apart: the packed size, the picture review, the text review and the
// budgets.
#include <benchmark/benchmark.h>

#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/tests/BenchFolder.h"
#include "Tavik_Zaza/Check/Budgets.h"
#include "Tavik_Zaza/Check/CheckAnalysis.h"
#include "Tavik_Zaza/Check/PackedSize.h"
#include "Tavik_Zaza/Check/ReviewPicture.h"
#include "Tavik_Zaza/Check/TextReview.h"

using namespace tavik;

namespace {

struct Map {
  FileSet files;
  MapReport report;
};

Map make(double scale) {
  Map map{MapFiles::shared(bench::benchFolderFiles(scale)), {}};
  map.report = MapValidation::check(MapWad{MapFiles::plain(map.files)}, MapLimits::standard,
                                    MapWadLimits::standard, {});
  return map;
}

const Map& atLimits() {
  static const Map map = make(1);
  return map;
}
const Map& typical() {
  static const Map map = make(20.0 / 128);
  return map;
}

std::int64_t totalBytes(const Map& map) {
  return MapFiles::totalBytes(map.files);
}

// The peer: the validator over the project's files, as the re-check runs it.
void BM_Validator_Check(benchmark::State& state, const Map& (*map)()) {
  for (auto _ : state) {
    MapWad wad{MapFiles::plain(map().files)};
    benchmark::DoNotOptimize(MapValidation::check(wad, MapLimits::standard, MapWadLimits::standard, {}));
  }
  state.SetBytesProcessed(state.iterations() * totalBytes(map()));
}

// Fresh copies of every file: nothing is remembered about them.
void BM_Analysis_FirstSeen(benchmark::State& state, const Map& (*map)()) {
  for (auto _ : state) {
    state.PauseTiming();
    FileSet fresh;
    for (const auto& [path, bytes] : map().files) fresh[path] = share(Bytes(*bytes));
    state.ResumeTiming();
    benchmark::DoNotOptimize(CheckAnalysis::make(fresh, map().report, false));
  }
  state.SetBytesProcessed(state.iterations() * totalBytes(map()));
}

// A new map.json, as every edit in the studio makes.
void BM_Analysis_AfterEdit(benchmark::State& state, const Map& (*map)()) {
  FileSet files = map().files;
  CheckAnalysis::make(files, map().report, false);
  int version = 1;
  for (auto _ : state) {
    files["map.json"] = share(bench::benchRouteMap(++version).canonicalData());
    benchmark::DoNotOptimize(CheckAnalysis::make(files, map().report, false));
  }
  state.SetBytesProcessed(state.iterations() * totalBytes(map()));
}

void BM_Stage_PackedSizeFirstSeen(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FileSet fresh;
    for (const auto& [path, bytes] : atLimits().files) fresh[path] = share(Bytes(*bytes));
    state.ResumeTiming();
    benchmark::DoNotOptimize(PackedSize::of(fresh));
  }
}

void BM_Stage_Pictures(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReviewPicture::all(atLimits().files));
}

void BM_Stage_Texts(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(TextReview::texts(atLimits().files, false));
}

void BM_Stage_Budgets(benchmark::State& state) {
  auto pictures = ReviewPicture::all(atLimits().files);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        Budgets::rows(atLimits().files, atLimits().report, 1, pictures, "maps@example.org"));
}

}  // namespace

BENCHMARK_CAPTURE(BM_Validator_Check, at_limits, atLimits)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Analysis_FirstSeen, at_limits, atLimits)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Analysis_AfterEdit, at_limits, atLimits)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Validator_Check, typical_20MiB, typical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Analysis_FirstSeen, typical_20MiB, typical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Analysis_AfterEdit, typical_20MiB, typical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage_PackedSizeFirstSeen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage_Pictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage_Texts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage_Budgets)->Unit(benchmark::kMillisecond);
