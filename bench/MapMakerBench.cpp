// bench-links: Tavik_Zaza
// A whole make of a map from a GPX file of a 40 km loop to a written, checked
// map folder: elevation grid laid out, profile fitted, card drawn, files
// checked. The elevation source makes its grid in memory at the tiles' own
// zoom and size (no traffic); each stage's time comes from the progress
// reports, and the peak heap of the make from operator new. A second
// benchmark measures how long a cancel takes to end a make while the
// largest grids (2341 × 2341) is being laid out.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <numbers>
#include <sstream>
#include <thread>

#include "TavikFoundation/Web/HttpClient.h"
#include "Tavik_Zaza/Maker/GPXTrack.h"
#include "Tavik_Zaza/Maker/MapMaker.h"
#include "Tavik_Zaza/Maker/TerrainSource.h"
#include "Tavik_Zaza/Maker/TrackAnalysis.h"
#include "Tavik_Zaza/Maker/WebFetch.h"

namespace heap {
std::atomic<std::int64_t> live{0};
std::atomic<std::int64_t> peak{0};
void grow(std::int64_t n) {
  const auto now = live.fetch_add(n, std::memory_order_relaxed) + n;
  auto seen = peak.load(std::memory_order_relaxed);
  while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
  }
}
void resetPeak() {
  peak.store(live.load());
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
using Clock = std::chrono::steady_clock;

constexpr double originLat = 45.9, originLon = 6.6;

// A GPX file of a loop of the given length with rolling heights, a point every 5 m.
Bytes loopGPX(double circumference) {
  const double r = circumference / (2 * std::numbers::pi);
  const double lonMetres = 111320 * std::cos(originLat * std::numbers::pi / 180);
  std::ostringstream out;
  out.precision(9);
  out << R"(<?xml version="1.0"?><gpx version="1.1" creator="bench"><trk><name>Bench Loop</name><trkseg>)";
  for (double s = 0; s <= circumference; s += 5) {
    const double a = s / r;
    const double x = r * std::sin(a), y = r - r * std::cos(a);
    out << "<trkpt lat=\"" << originLat - y / 110574 << "\" lon=\"" << originLon + x / lonMetres << "\"><ele>"
        << 600 + 150 * std::sin(3 * a) + 40 * std::sin(11 * a) << "</ele></trkpt>";
  }
  out << "</trkseg></trk></gpx>";
  const std::string text = out.str();
  return Bytes(text.begin(), text.end());
}

// Elevations over the asked box at the zoom the tiles would be fetched at,
// the grid as large as the stitched tiles would be.
struct MadeTerrain : TerrainSource {
  TerrainDEM dem(double south, double west, double north, double east, double metresPerPixel,
                 const TerrainTiles::Progress& progress, const HttpCancel*) const override {
    // The tiles' own choice: the finest zoom of at most 144 tiles that is fine enough.
    TerrainDEM d;
    const double lat = (south + north) / 2;
    std::int64_t tx0 = 0, ty0 = 0, tx1 = 0, ty1 = 0;
    for (d.zoom = 14; d.zoom >= 9; --d.zoom) {
      auto [x0, y0] = TerrainTiles::pixel(north, west, d.zoom);
      auto [x1, y1] = TerrainTiles::pixel(south, east, d.zoom);
      tx0 = std::int64_t(x0) / 256, ty0 = std::int64_t(y0) / 256;
      tx1 = std::int64_t(x1) / 256, ty1 = std::int64_t(y1) / 256;
      const double resolution =
          156543.03392 * std::cos(lat * std::numbers::pi / 180) / std::ldexp(1.0, d.zoom);
      if ((tx1 - tx0 + 1) * (ty1 - ty0 + 1) <= 144 && resolution >= metresPerPixel / 2) break;
    }
    d.px0 = tx0 * 256, d.py0 = ty0 * 256;
    d.width = (tx1 - tx0 + 1) * 256, d.height = (ty1 - ty0 + 1) * 256;
    d.samples.resize(std::size_t(d.width * d.height));
    for (std::int64_t y = 0; y < d.height; ++y) {
      for (std::int64_t x = 0; x < d.width; ++x)
        d.samples[std::size_t(y * d.width + x)] =
            float(650 + 180 * std::sin(double(x) / 300) * std::cos(double(y) / 410) +
                  20 * std::sin(double(x + y) / 37));
      if (progress && y % 256 == 255) progress(double(y + 1) / double(d.height));
    }
    return d;
  }
};

void Make40kmLoopToACheckedFolder(benchmark::State& state) {
  const bool terrainHeights = state.range(0) == 1;
  const Bytes gpx = loopGPX(40000);
  const MadeTerrain terrain;
  const auto folder =
      std::filesystem::temp_directory_path() / ("tavik-maker-bench-" + std::to_string(::getpid()));
  std::map<std::string, double> stageSeconds;
  std::map<std::string, std::int64_t> stagePeak;
  std::int64_t peak = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    heap::resetPeak();
    const auto base = heap::live.load();
    auto last = Clock::now();
    std::string stage = "Reading and analysing the GPX file";
    auto lap = [&](const std::string& next) {
      const auto now = Clock::now();
      stageSeconds[stage] += std::chrono::duration<double>(now - last).count();
      stagePeak[stage] = std::max(stagePeak[stage], heap::peak.load() - base);
      peak = std::max(peak, heap::peak.load() - base);
      heap::resetPeak();
      stage = next, last = now;
    };
    const TrackAnalysis analysis(GPXTrack::parse(gpx));
    MapMaker::Options options("Bench Loop");
    options.heights = terrainHeights ? MapMaker::HeightSource::terrain : MapMaker::HeightSource::gpx;
    auto result = MapMaker::make(
        analysis, options, nullptr, &terrain,
        [&](double, const std::string& text) {
          if (text != stage) lap(text);
        },
        nullptr);
    lap("Writing the folder");
    MapMaker::write(result.files, folder);
    lap("");
    if (!result.report.ok()) state.SkipWithError("the made map failed the check");
    benchmark::DoNotOptimize(result);
  }
  std::filesystem::remove_all(folder);
  for (const auto& [name, seconds] : stageSeconds) {
    if (name.empty() || name == "Done") continue;
    state.counters[name + " (ms)"] = seconds * 1000 / double(state.iterations());
    state.counters[name + " peak (MB)"] = double(stagePeak[name]) / 1e6;
  }
  state.counters["peak heap (MB)"] = double(peak) / 1e6;
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak RSS of the process (MB)"] = double(usage.ru_maxrss) / 1e3;
}
BENCHMARK(Make40kmLoopToACheckedFolder)->Arg(1)->Arg(0)->ArgName("terrain")->Unit(benchmark::kMillisecond);

// A loop about 14.6 km across: a box of 23.4 km and a grid of 2341 × 2341
// samples, near the largest. The cancel comes from another thread a few milliseconds into the
// laying out; the time is from the cancel to the make's end.
void CancelWhileTheLargestGroundIsLaidOut(benchmark::State& state) {
  const TrackAnalysis analysis(GPXTrack::parse(loopGPX(45900)));
  const MadeTerrain terrain;
  MapMaker::Options options("Bench Loop");
  double total = 0;
  for (auto _ : state) {
    HttpCancel cancel;
    std::thread canceller;
    std::atomic<Clock::time_point::rep> cancelledAt{0};
    Clock::time_point ended;
    try {
      MapMaker::make(
          analysis, options, nullptr, &terrain,
          [&](double, const std::string& text) {
            if (text != "Laying out the ground\u2026") return;
            canceller = std::thread([&] {
              std::this_thread::sleep_for(std::chrono::milliseconds(5));
              cancelledAt = Clock::now().time_since_epoch().count();
              cancel.cancel();
            });
          },
          &cancel);
    } catch (const TaskCancelled&) {
      ended = Clock::now();
    }
    if (canceller.joinable()) canceller.join();
    if (ended == Clock::time_point()) {
      state.SkipWithError("the make ended before the cancel");
      break;
    }
    const auto at = Clock::time_point(Clock::duration(cancelledAt.load()));
    const double ms = std::chrono::duration<double, std::milli>(ended - at).count();
    state.SetIterationTime(std::max(ms, 0.0) / 1000);
    total += ms;
  }
  state.counters["cancel to end (ms)"] = total / double(state.iterations());
}
BENCHMARK(CancelWhileTheLargestGroundIsLaidOut)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
