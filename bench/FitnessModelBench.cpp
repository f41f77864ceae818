// bench-links: TavikCore
// The fitness model over ten years of daily rides, built in UTC and in a zone
// with clock changes, and day lookups on it; beside it the floor: the same
// 42- and 7-day averages stepped over the same days with no calendar at all.
#include <benchmark/benchmark.h>

#include <vector>

#include "TavikCore/Plans/FitnessModel.h"

namespace {

using namespace tavik;

constexpr double start = 1'459'468'800;  // 2016-04-01 00:00 UTC
constexpr int tenYears = 3652;

std::vector<TrainingRide> dailyRides() {
  std::vector<TrainingRide> rides;
  for (int d = 0; d < tenYears; ++d) {
    TrainingRide r;
    r.date = dateAt(start + d * 86400.0 + 17 * 3600);
    r.tss = 40 + (d * 37) % 90;
    r.minutes = 60;
    rides.push_back(r);
  }
  return rides;
}

void BM_FitnessModelBuild(benchmark::State& state, const char* zone) {
  const auto rides = dailyRides();
  const Date now = dateAt(start + tenYears * 86400.0 - 3600);
  const Calendar calendar(zone);
  for (auto _ : state) {
    FitnessModel model(rides, 250, {}, now, calendar);
    benchmark::DoNotOptimize(model.days().size());
  }
  state.SetItemsProcessed(state.iterations() * tenYears);
}
BENCHMARK_CAPTURE(BM_FitnessModelBuild, UTC, "UTC")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FitnessModelBuild, Berlin, "Europe/Berlin")->Unit(benchmark::kMillisecond);

void BM_FitnessModelDayLookup(benchmark::State& state) {
  const Date now = dateAt(start + tenYears * 86400.0 - 3600);
  const FitnessModel model(dailyRides(), 250, {}, now, Calendar("Europe/Berlin"));
  int d = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(model.form(dateAt(start + (d++ % tenYears) * 86400.0 + 43200)));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FitnessModelDayLookup);

// The floor: the recurrence alone over pre-summed days.
void BM_FloorRecurrence(benchmark::State& state) {
  std::vector<double> perDay;
  for (const auto& r : dailyRides()) perDay.push_back(r.tss);
  for (auto _ : state) {
    double fitness = 0, fatigue = 0;
    for (double s : perDay) {
      fitness += (s - fitness) / 42;
      fatigue += (s - fatigue) / 7;
    }
    benchmark::DoNotOptimize(fitness + fatigue);
  }
  state.SetItemsProcessed(state.iterations() * tenYears);
}
BENCHMARK(BM_FloorRecurrence)->Unit(benchmark::kMillisecond);

}  // namespace
