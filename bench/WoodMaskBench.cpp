// bench-links: TavikCore
// The vegetation builder builds one wood mask per world, then asks it about
// every tile and plant it grows. Building is measured for 10k and 100k trees
// over 5 x 5 km and for a world near the 40,000,000-cell cap, each with the
// peak heap it takes, beside the floor of only allocating and clearing the
// same grid; the three queries are measured per call.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "TavikCore/Nature/WoodMask.h"

namespace {
// The heap in use and its high-water mark, so a build can report its peak.
std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> peak{0};

void* allocate(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  const std::size_t now = inUse.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
  std::size_t seen = peak.load();
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return p;
}
void release(void* p) {
  if (!p) return;
  inUse.fetch_sub(malloc_usable_size(p));
  std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void operator delete(void* p) noexcept {
  release(p);
}
void operator delete[](void* p) noexcept {
  release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  release(p);
}

namespace {

using namespace tavik;

// `count` trees in woods of about 150 m across, scattered over a square of `side` metres.
std::vector<WoodMask::Tree> woods(std::size_t count, float side) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> where(0, side), radius(2.5f, 6);
  std::normal_distribution<float> spread(0, 60);
  std::vector<WoodMask::Position> centres(std::max<std::size_t>(count / 400, 1));
  for (auto& c : centres) c = {where(rng), where(rng)};
  std::vector<WoodMask::Tree> trees;
  trees.reserve(count + 2);
  for (std::size_t i = 0; i < count; ++i) {
    const auto& c = centres[i % centres.size()];
    const float x = std::clamp(c.x + spread(rng), 0.0f, side), z = std::clamp(c.z + spread(rng), 0.0f, side);
    trees.push_back({{x, z}, radius(rng)});
  }
  // The corners, so the grid spans the whole square.
  trees.push_back({{0, 0}, 1});
  trees.push_back({{side, side}, 1});
  return trees;
}

struct World {
  std::size_t trees;
  float side;
};
// 10k and 100k trees over 5 x 5 km; 100k over 50.5 km square, about 39.9M cells.
constexpr World worlds[] = {{10'000, 5'000}, {100'000, 5'000}, {100'000, 50'500}};

void WoodMaskBuild(benchmark::State& state) {
  const World w = worlds[state.range(0)];
  const auto trees = woods(w.trees, w.side);
  std::size_t cells = 0;
  std::size_t peakBytes = 0;
  for (auto _ : state) {
    const std::size_t before = inUse.load();
    peak.store(before);
    auto mask = WoodMask::build(trees);
    peakBytes = peak.load() - before;
    cells = mask ? static_cast<std::size_t>(mask->nx) * mask->nz : 0;
    benchmark::DoNotOptimize(mask);
  }
  state.counters["cells"] = static_cast<double>(cells);
  state.counters["peakMB"] = static_cast<double>(peakBytes) / 1e6;
}
BENCHMARK(WoodMaskBuild)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The floor under a build: allocating and clearing the float cover grid once.
void CoverGridFloor(benchmark::State& state) {
  const World w = worlds[state.range(0)];
  const auto cells =
      static_cast<std::size_t>((w.side + 80) / 8 + 2) * static_cast<std::size_t>((w.side + 80) / 8 + 2);
  for (auto _ : state) {
    std::vector<float> grid(cells, 0.0f);
    benchmark::DoNotOptimize(grid.data());
  }
}
BENCHMARK(CoverGridFloor)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

const WoodMask& mask5km() {
  static const WoodMask m = *WoodMask::build(woods(100'000, 5'000));
  return m;
}

std::vector<WoodMask::Position> queryPoints() {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> where(0, 5'000);
  std::vector<WoodMask::Position> points(4096);
  for (auto& p : points) p = {where(rng), where(rng)};
  return points;
}

void WoodMaskAt(benchmark::State& state) {
  const auto& m = mask5km();
  const auto points = queryPoints();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(m.at(points[i++ & 4095]));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(WoodMaskAt);

void WoodMaskAnyTile(benchmark::State& state) {
  const auto& m = mask5km();
  const auto points = queryPoints();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto a = points[i++ & 4095];
    benchmark::DoNotOptimize(m.any(a, {a.x + 256, a.z + 256}));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(WoodMaskAnyTile);

void WoodMaskNearTrunk(benchmark::State& state) {
  const auto& m = mask5km();
  const auto points = queryPoints();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(m.nearTrunk(points[i++ & 4095], 3));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(WoodMaskNearTrunk);

}  // namespace
