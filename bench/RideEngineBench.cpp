// bench-links: TavikApp
// The solo ride engine: one motion step of a race with 100 computer riders
// (which must not allocate), and a whole race of about an hour on the shipped
// map ticked ten times a second on a fake clock as fast as it goes.
#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocationCounter.h"
#include "TavikApp/tests/RideRig.h"
#include "TavikCore/Courses/MapLap.h"

namespace tavik {

struct RideEngineProbe {
  static void step(RideEngine& ride, double dt, double power) { ride.advance(dt, power); }
};

namespace {

using testing::RideRig;

// A road race of `laps` laps of the shipped map.
Course raceCourse(std::int64_t laps) {
  SoloPlan plan;
  plan.mode = SoloMode::race;
  plan.raceLaps = laps;
  return testing::soloCourse(plan, MapLibrary::all().front().id);
}

// Laps of the shipped map that make about an hour's race at 250 W.
std::int64_t hourLaps() {
  double lap = MapLap::of(MapLibrary::all().front())->length();
  return std::max<std::int64_t>(1, std::llround(33000 / lap));
}

void BM_RaceStep100Riders(benchmark::State& state) {
  RideRig rig;
  rig.handUptime = true;
  auto ride = testing::makeRide(rig, raceCourse(hourLaps()), testing::opponents(100));
  ride->fastForward(ride->course().raceStart + 200);                     // into the race
  for (int i = 0; i < 100; ++i) RideEngineProbe::step(*ride, 0.1, 250);  // every table filled once
  std::size_t made = 0;
  std::int64_t steps = 0, allocating = 0;
  for (auto _ : state) {
    std::size_t before = bench::allocations.load(std::memory_order_relaxed);
    RideEngineProbe::step(*ride, 0.1, 250);
    std::size_t now = bench::allocations.load(std::memory_order_relaxed) - before;
    made += now;
    allocating += now > 0;
    ++steps;
  }
  // Plain steps allocate nothing; the few that do are the ones where riders
  // cross a line that records something (a segment time, a jersey notice).
  state.counters["allocations_per_step"] =
      static_cast<double>(made) / static_cast<double>(std::max<std::int64_t>(1, steps));
  state.counters["allocating_steps"] = static_cast<double>(allocating);
  state.counters["riders"] = static_cast<double>(ride->bots().size() + 1);
  if (ride->phase() != RideEngine::Phase::racing) state.SkipWithError("the race ended during the benchmark");
}
BENCHMARK(BM_RaceStep100Riders)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_WholeHourRace(benchmark::State& state) {
  auto bots = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    RideRig rig;
    rig.handUptime = true;
    auto ride = testing::makeRide(rig, raceCourse(hourLaps()), testing::opponents(bots));
    state.ResumeTiming();
    double t = 0;
    std::int64_t ticks = 0;
    while (ride->phase() != RideEngine::Phase::finished && ticks < 200000) {
      rig.sample(250, 90);
      rig.uptime = t += 0.1;
      ride->tick();
      ++ticks;
    }
    state.counters["ride_minutes"] = ride->elapsed() / 60;
    state.counters["ticks"] = static_cast<double>(ticks);
    state.counters["race_km"] = (ride->course().raceFinish - ride->course().raceStart) / 1000;
  }
}
BENCHMARK(BM_WholeHourRace)->Arg(11)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavik
