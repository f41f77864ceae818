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

Bytes noise(std::size_t size, std::mt19937& random) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i % 7 ? i % 251 : random());
  return bytes;
}

Bytes model(std::size_t size) {
  std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  while (text.size() < size) text += "f 1 2 3\n";
  return Bytes(text.begin(), text.end());
}

Bytes mapJSON(int version) {
  MapFile map;
  map.format = MapWad::format;
  map.id = "bench";
  map.name = "Bench";
  map.blurb = "Round and round.";
  map.version = version;
  map.author.name = "Ann";
  map.world.box = {{0, 0}, 10'000};
  MapFile::Route route;
  route.id = "main";
  route.name = "Main";
  route.points = {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}};
  route.legs = {{4200, 0, std::nullopt, "road"}};
  map.routes = {route};
  return map.canonicalData();
}

// `scale` 1 gives 512 files of about 128 MiB; smaller scales shrink every file.
FileSet folder(double scale) {
  std::mt19937 random(5);
  std::map<std::string, Bytes> files;
  files["map.json"] = mapJSON(1);
  auto picture = HeightGrid::encodePNG(1024, 1024, std::vector<std::uint16_t>(1024 * 1024, 0));
  auto sized = [&](std::size_t bytes) {
    return static_cast<std::size_t>(static_cast<double>(bytes) * scale);
  };
  for (int i = 0; i < 128; ++i) {
    auto texture = picture;
    auto pad = noise(sized(500 * 1024), random);
    texture.insert(texture.end(), pad.begin(), pad.end());
    files["textures/t" + std::to_string(i) + ".png"] = texture;
    files["models/m" + std::to_string(i) + ".obj"] = model(sized(250 * 1024));
    files["billboards/b" + std::to_string(i) + ".png"] = noise(sized(250 * 1024), random);
    if (i < 126) files["scenes/s" + std::to_string(i) + ".json"] = noise(64, random);
  }
  files["props.json"] = toBytes("{}");
  return MapFiles::shared(std::move(files));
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
