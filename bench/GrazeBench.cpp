// bench-links: TavikCore
// The per-frame queries of moving life: a grazing copy's pose, a timeline
// part's lift and its windows. Beside them, the floor a pose stands on: the
// three seeded mixes, square roots and trigonometric calls of one spot and
// heading, done bare. Each query also reports the allocations it made per
// call, which must be 0: they run every frame for every copy.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "TavikCore/Nature/LifeBook.h"

#include "AllocationCounter.h"

using bench::allocations;

namespace {

using namespace tavik;

// Runs `call` under the benchmark's loop and reports allocations per call.
template <class Call>
void measure(benchmark::State& state, Call&& call) {
  const std::size_t before = allocations.load();
  for (auto _ : state) call();
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations.load() - before),
                                                benchmark::Counter::kAvgIterations);
}

const LifeBook::Graze cow{5, 0.5, {2, 60}, 40};

void GrazePose(benchmark::State& state) {
  double t = 0;
  measure(state, [&] {
    benchmark::DoNotOptimize(cow.pose(t, 0x5eed));
    t += 1.0 / 60;
  });
}
BENCHMARK(GrazePose);

// One spot of three steps and two headings, without the pose's logic.
void GrazeFloor(benchmark::State& state) {
  std::uint64_t s = 0x5eed;
  for (auto _ : state) {
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
      std::uint64_t z = s + static_cast<std::uint64_t>(k) * 0x9E3779B97F4A7C15ULL;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
      const double u = static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1p-53;
      sum += std::sqrt(u) * std::cos(u * 6.28) + std::sin(u * 6.28);
    }
    sum += std::atan2(sum, 1.5) + std::atan2(1.5, sum);
    benchmark::DoNotOptimize(sum);
    ++s;
  }
}
BENCHMARK(GrazeFloor);

const std::vector<LifeBook::Timeline::Key> keys{{0, 0},
                                                {1, 2, LifeBook::Timeline::Key::Ease::in},
                                                {2, 2},
                                                {3, 5},
                                                {4, 5, LifeBook::Timeline::Key::Ease::out},
                                                {6, 1},
                                                {8, 0},
                                                {10, 0}};
const std::vector<LifeBook::Timeline::Span> spans{{0, 1}, {2, 3}, {4, 5}, {6, 9}};

void TimelineLift(benchmark::State& state) {
  double t = 0;
  measure(state, [&] {
    benchmark::DoNotOptimize(LifeBook::Timeline::lift(keys, t));
    t = t >= 10 ? 0 : t + 0.37;
  });
}
BENCHMARK(TimelineLift);

void TimelineWithin(benchmark::State& state) {
  double t = 0;
  measure(state, [&] {
    benchmark::DoNotOptimize(LifeBook::Timeline::within(spans, t));
    t = t >= 10 ? 0 : t + 0.37;
  });
}
BENCHMARK(TimelineWithin);

}  // namespace
