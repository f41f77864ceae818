// bench-links: TavikCore
// The ride scene asks for the zone weights at the rider's position every
// display frame, the renderer the indoor share, and the blended atmosphere
// is rebuilt whenever a weight moves: with the most zones a route may have
// (32) these must stay well inside a frame's budget and never allocate.
// The peer is the same weights answered in a freshly allocated vector.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "TavikCore/Theme/ThemeZones.h"

#include "AllocationCounter.h"

using bench::allocations;

namespace {

using namespace tavik;

constexpr double lap = 12'000;

// 32 overlapping zones of every kind: indoor spaces, sky and fog looks, music.
ThemeZones thirtyTwoZones() {
  MapTheme theme;
  theme.sky.texture = "sky";
  for (int i = 0; i < MapTheme::maxZones; ++i) {
    const double from = i / 40.0;
    MapTheme::Zone zone("r", from, from + 0.2);
    zone.blend = 60;
    zone.look.sky.zenith = 0x102030u * static_cast<std::uint32_t>(i % 7 + 1);
    zone.look.fog.far = 400 + 10 * i;
    zone.look.sun.strength = 0.5 + 0.05 * i;
    if (i % 4 == 0) zone.indoors = MapTheme::Indoors{};
    if (i % 3 == 0) zone.look.music = MapTheme::Music::driving;
    theme.zones.push_back(zone);
  }
  return *ThemeZones::make(theme, "r", lap);
}

// Positions a rider passes frame by frame.
double position(std::int64_t frame) {
  return static_cast<double>(frame % 6'000) * 2.0;
}

void countAllocations(benchmark::State& state, std::size_t before) {
  state.counters["allocs/call"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

void ZoneWeights(benchmark::State& state) {
  const ThemeZones zones = thirtyTwoZones();
  std::int64_t frame = 0;
  const std::size_t before = allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(zones.weights(position(frame++)));
  countAllocations(state, before);
}
BENCHMARK(ZoneWeights);

void ZoneWeightsInAVector(benchmark::State& state) {
  const ThemeZones zones = thirtyTwoZones();
  std::int64_t frame = 0;
  const std::size_t before = allocations.load();
  for (auto _ : state) {
    const auto w = zones.weights(position(frame++));
    std::vector<double> copy(w.begin(), w.end());
    benchmark::DoNotOptimize(copy.data());
  }
  countAllocations(state, before);
}
BENCHMARK(ZoneWeightsInAVector);

void BlendedAtmosphere(benchmark::State& state) {
  const ThemeZones zones = thirtyTwoZones();
  const Atmosphere base;
  std::int64_t frame = 0;
  const std::size_t before = allocations.load();
  for (auto _ : state) {
    const auto w = zones.weights(position(frame++));
    benchmark::DoNotOptimize(zones.atmosphere(base, w));
  }
  countAllocations(state, before);
}
BENCHMARK(BlendedAtmosphere);

void IndoorShareAndMusic(benchmark::State& state) {
  const ThemeZones zones = thirtyTwoZones();
  std::int64_t frame = 0;
  const std::size_t before = allocations.load();
  for (auto _ : state) {
    const auto w = zones.weights(position(frame++));
    benchmark::DoNotOptimize(zones.indoors(w));
    benchmark::DoNotOptimize(zones.music(w));
  }
  countAllocations(state, before);
}
BENCHMARK(IndoorShareAndMusic);

}  // namespace
