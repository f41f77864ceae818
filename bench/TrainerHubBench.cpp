// bench-links: TavikTrainers
// A trainer sample goes through the hub four times a second or more (the
// trainer, the meter, the strap): merging, the meter fallback and the ERG
// write rationing must cost little and allocate nothing. The peer is a bare
// merge of the same fields, the floor any hub pays.
#include <benchmark/benchmark.h>

#include <optional>

#include "AllocationCounter.h"
#include "TavikTrainers/Hub/TrainerHub.h"
#include "TavikTrainers/tests/Support/ManualScheduler.h"
#include "TavikTrainers/tests/Support/SimulatedCentral.h"

namespace {

using namespace tavik;

struct Bench {
  Bench() {
    TrainerHub::Environment environment;
    auto central = [](BleCentralDelegate& delegate) {
      return std::make_unique<testing::SimulatedCentral>(delegate);
    };
    auto browser = [](const std::string&, ServiceBrowser::Handlers) -> std::unique_ptr<ServiceBrowser> {
      return nullptr;
    };
    auto tcp = [](const NetworkEndpoint&, TcpConnection::StateHandler) -> std::unique_ptr<TcpConnection> {
      return nullptr;
    };
    environment.ble = {
        central, &clock, &defaults, {}, [] { return std::string("12:00:00"); }, [](const std::string&) {}};
    environment.dc = {browser, tcp, &clock, &defaults, {}, [](const std::string&) {}};
    environment.shifters = {central, browser, tcp, &clock, &defaults};
    environment.scheduler = &clock;
    environment.defaults = &defaults;
    hub = std::make_unique<TrainerHub>(environment);
    hub->onSample = [this] { ++samples; };
  }
  testing::ManualScheduler clock;
  MemoryKeyValueStore defaults;
  std::unique_ptr<TrainerHub> hub;
  long samples = 0;
};

void report(benchmark::State& state, std::size_t before) {
  state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(bench::allocations - before),
                                                     benchmark::Counter::kAvgIterations);
}

void HubTrainerSample(benchmark::State& state) {
  Bench b;
  BikeData sample{200, 90, 30, 140};
  std::size_t before = bench::allocations;
  for (auto _ : state) {
    sample.power = *sample.power + 0.5;
    b.hub->ble().onBikeData(sample);
    b.clock.advance(0.25);
  }
  report(state, before);
  benchmark::DoNotOptimize(b.hub->power());
}
BENCHMARK(HubTrainerSample);

void HubMeterSample(benchmark::State& state) {
  Bench b;
  b.clock.advance(10);  // the trainer has been silent: the meter stands in
  BikeData sample{180, 85};
  std::size_t before = bench::allocations;
  for (auto _ : state) {
    b.hub->ble().onMeterData(sample);
    b.clock.advance(0.25);
  }
  report(state, before);
  benchmark::DoNotOptimize(b.hub->power());
}
BENCHMARK(HubMeterSample);

void HubRationedTarget(benchmark::State& state) {
  Bench b;
  b.hub->setUseDemo(true);
  b.hub->setTarget(200);
  int watts = 200;
  std::size_t before = bench::allocations;
  for (auto _ : state) {
    watts = watts == 210 ? 200 : watts + 1;  // small changes within the second: not written
    b.hub->setTarget(watts);
  }
  report(state, before);
}
BENCHMARK(HubRationedTarget);

// The floor: the same fields merged with nothing around them.
void BareMerge(benchmark::State& state) {
  double power = 0, cadence = 0, lastSample = 0, now = 0;
  std::optional<double> heartRate;
  BikeData sample{200, 90, 30, 140};
  for (auto _ : state) {
    sample.power = *sample.power + 0.5;
    if (sample.power) power = *sample.power > 0 ? *sample.power : 0, lastSample = now;
    if (sample.cadence) cadence = *sample.cadence > 0 ? *sample.cadence : 0;
    if (sample.heartRate) heartRate = sample.heartRate;
    now += 0.25;
    benchmark::DoNotOptimize(power);
    benchmark::DoNotOptimize(cadence);
    benchmark::DoNotOptimize(heartRate);
    benchmark::DoNotOptimize(lastSample);
  }
}
BENCHMARK(BareMerge);

}  // namespace
