// bench-links: TavikCore
// A lap is built once per design (and again whenever the studio edits it);
// courses are built per ride; the queries run ten times a second for every
// rider, so they must stay a few bisections and reads without allocating.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Ride/SeededRNG.h"

#include "AllocationCounter.h"

using bench::allocations;

namespace {

using namespace tavik;

RouteDesign lapDesign(std::int64_t forks) {
  RouteDesign d;
  d.id = "bench-" + std::to_string(forks);
  d.index = 5;
  d.name = "Bench";
  d.points = {{0, 0}, {0.4, -0.1}, {1, 0}, {1.1, 0.5}, {1, 1}, {0.5, 1.2}, {0, 1}, {-0.1, 0.5}};
  d.legs = {Leg::flat(1200, 0.5),  Leg::up(900, 4.5, "Col"), Leg::down(700, 5),
            Leg::flat(1500, 0),    Leg::sprint(300, "Line"), Leg::up(1400, 3),
            Leg::flat(1000, -0.5), Leg::down(1000, 3),       Leg::flat(2000, 0)};
  d.streets = {{0, "High Street"}, {0.3, "Mill Lane"}, {0.7, "Station Road"}};
  d.wind = {{0.1, 0.4, 5, 270}};
  for (std::int64_t k = 0; k < forks; ++k) {
    const double u0 = 0.05 + 0.18 * static_cast<double>(k);
    d.splits.push_back({u0, u0 + 0.08, {}, {}, std::nullopt, {}});
  }
  return d;
}

void MapLapColdBuild(benchmark::State& state) {
  const RouteDesign design = lapDesign(state.range(0));
  for (auto _ : state) {
    MapLap::clearCache();
    benchmark::DoNotOptimize(MapLap::of(design));
  }
}
BENCHMARK(MapLapColdBuild)->Arg(0)->Arg(2)->Arg(5)->Unit(benchmark::kMicrosecond);

std::vector<Segment> stretches(double kilometres) {
  SeededRNG rng(11);
  std::vector<Segment> out;
  double total = 0;
  while (total < kilometres * 1000) {
    const double grade = rng.uniform(-6.0, 8.0);
    const double length = rng.uniform(150.0, 900.0);
    out.push_back(MapLap::stretch(length, grade, Leg::Kind::road, std::nullopt));
    total += length;
  }
  return out;
}

void CourseBuild(benchmark::State& state) {
  const std::vector<Segment> segments = stretches(static_cast<double>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(Course("Bench", "", CourseRequest{}, segments, {}, std::nullopt, UUID{}));
  }
  state.counters["stretches"] = static_cast<double>(segments.size());
}
BENCHMARK(CourseBuild)->Arg(20)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

std::vector<double> distances(double upTo) {
  SeededRNG rng(3);
  std::vector<double> out(4096);
  for (double& x : out) x = rng.uniform(0.0, upTo);
  return out;
}

template <class Query>
void queryLoop(benchmark::State& state, const std::vector<double>& at, Query&& query) {
  std::size_t i = 0;
  const std::size_t before = allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(query(at[i]));
    i = (i + 1) & (at.size() - 1);
  }
  state.counters["allocs/query"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

void CourseQueries(benchmark::State& state) {
  static const Course course("Bench", "", CourseRequest{}, stretches(100), {}, std::nullopt, UUID{});
  const auto at = distances(course.totalLength);
  switch (state.range(0)) {
    case 0:
      state.SetLabel("elevation");
      queryLoop(state, at, [&](double x) { return course.elevation(x); });
      break;
    case 1:
      state.SetLabel("grade");
      queryLoop(state, at, [&](double x) { return course.grade(x); });
      break;
    case 2:
      state.SetLabel("targetPct");
      queryLoop(state, at, [&](double x) { return course.targetPct(x); });
      break;
    default:
      state.SetLabel("remainingTime");
      queryLoop(state, at, [&](double x) { return course.remainingTime(x); });
  }
}
BENCHMARK(CourseQueries)->DenseRange(0, 3);

void LapCourseQueries(benchmark::State& state) {
  static const std::shared_ptr<const MapLap> lap = MapLap::of(lapDesign(5));
  static const Course taken = lap->course().resolving(1, true).resolving(3, true);
  const auto at = distances(taken.totalLength);
  if (state.range(0) == 0) {
    state.SetLabel("elevation");
    queryLoop(state, at, [&](double x) { return taken.elevation(x); });
  } else {
    state.SetLabel("place");
    queryLoop(state, at, [&](double x) { return taken.place(x).s; });
  }
}
BENCHMARK(LapCourseQueries)->DenseRange(0, 1);

void LapMotionQueries(benchmark::State& state) {
  static const std::shared_ptr<const MapLap> lap = MapLap::of(lapDesign(5));
  const auto at = distances(lap->length());
  const std::set<std::int64_t> alt{1, 3};
  switch (state.range(0)) {
    case 0:
      state.SetLabel("advance");
      queryLoop(state, at, [&](double x) { return lap->advance(-1, x, 0.8, alt).s; });
      break;
    case 1:
      state.SetLabel("grade");
      queryLoop(state, at, [&](double x) { return lap->grade(-1, x); });
      break;
    default:
      state.SetLabel("heading");
      queryLoop(state, at, [&](double x) { return lap->heading(x).x; });
  }
}
BENCHMARK(LapMotionQueries)->DenseRange(0, 2);

}  // namespace
