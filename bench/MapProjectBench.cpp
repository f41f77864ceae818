// bench-links: Tavik_Zaza
// The open map's re-check: the time from the last edit of map.json to the
// published report (the 0.35 s wait is on a fake clock and costs nothing
// here), for a typical 20 MiB map and a map at the folder limits (512
// files, about 128 MiB), beside the floor: the bare folder check of the same
// files. Then the memory an open project holds beside the bytes of its files.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/Model/HeightGrid.h"
#include "TavikCore/tests/BenchFolder.h"
#include "TavikFoundation/Runtime/ManualLoop.h"
#include "Tavik_Zaza/Project/MapProject.h"

// Bytes in use on the heap, to tell what a project holds.
namespace {
std::atomic<std::int64_t> liveBytes{0};
}

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  liveBytes.fetch_add(static_cast<std::int64_t>(::malloc_usable_size(p)), std::memory_order_relaxed);
  return p;
}
void operator delete(void* p) noexcept {
  if (p) liveBytes.fetch_sub(static_cast<std::int64_t>(::malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}

using namespace tavik;

namespace {

Bytes mapJSON(int version) {
  return bench::benchRouteMap(version).canonicalData();
}

FileSet folder(double scale) {
  return MapFiles::shared(bench::benchFolderFiles(scale));
}

const FileSet& atLimits() {
  static const FileSet files = folder(1);
  return files;
}
const FileSet& typical() {
  static const FileSet files = folder(20.0 / 128);
  return files;
}

struct Studio {
  FakeClock clock;
  ManualLoop loop{clock};
  SerialQueue background{"bench.background"};
  MapProject::Environment environment() {
    MapProject::Environment env;
    env.runtime = {&loop, &background};
    env.builtInMaps = [] { return std::optional<std::filesystem::path>(); };
    return env;
  }
  void untilChecked(MapProject& project) {
    while (*project.checking) loop.waitForPost();
  }
};

// An edit of map.json, the re-check's wait run out on the fake clock, the
// check on the background queue and the report published on the main queue.
void BM_EditToReport(benchmark::State& state, const FileSet& (*files)()) {
  Studio studio;
  auto project =
      MapProject::make(MapProject::Source::folder("/nonexistent/bench"), files(), studio.environment());
  project->autosaves = false;
  studio.untilChecked(*project);
  int version = 1;
  for (auto _ : state) {
    project->set({{"map.json", share(mapJSON(++version))}}, "Edit");
    studio.loop.advance(MapProject::checkDelay);
    studio.untilChecked(*project);
  }
  if (!(*project->report)->file || (*project->report)->file->version != version)
    state.SkipWithError("stale report");
  state.SetBytesProcessed(state.iterations() * MapFiles::totalBytes(files()));
}

// The floor: the folder check alone over the same files, already laid out as a map.
void BM_Floor_CheckWad(benchmark::State& state, const FileSet& (*files)()) {
  MapWad wad{MapFiles::plain(files())};
  for (auto _ : state)
    benchmark::DoNotOptimize(MapValidation::check(wad, MapLimits::standard, MapWadLimits::standard, {}));
  state.SetBytesProcessed(state.iterations() * MapFiles::totalBytes(files()));
}

// What an open project holds on the heap, its first report included, beyond
// the file bytes it shares with whoever read them.
void BM_ProjectMemory(benchmark::State& state, const FileSet& (*files)()) {
  std::int64_t held = 0;
  for (auto _ : state) {
    Studio studio;
    auto before = liveBytes.load();
    auto project =
        MapProject::make(MapProject::Source::folder("/nonexistent/bench"), files(), studio.environment());
    studio.untilChecked(*project);
    held = liveBytes.load() - before;
  }
  auto fileBytes = MapFiles::totalBytes(files());
  state.counters["files_MiB"] = static_cast<double>(fileBytes) / (1 << 20);
  state.counters["held_MiB"] = static_cast<double>(held) / (1 << 20);
  state.counters["held_per_file_byte"] = static_cast<double>(held) / static_cast<double>(fileBytes);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Floor_CheckWad, typical_20MiB, typical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditToReport, typical_20MiB, typical)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Floor_CheckWad, at_limits, atLimits)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditToReport, at_limits, atLimits)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ProjectMemory, typical_20MiB, typical)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ProjectMemory, at_limits, atLimits)->Unit(benchmark::kMillisecond)->Iterations(3);
