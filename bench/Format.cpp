// bench-links: TavikCore
// Ride screens format numbers many times a second: the plain path before a
// language is chosen against the ICU path after, with snprintf as the peer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "TavikCore/Settings/Format.h"

namespace {

using tavik::Format;
using tavik::Localizer;

Localizer& plain() {
  static Localizer localizer(tavik::LocalizerEnvironment([](std::string_view) { return std::nullopt; }),
                             std::nullopt);
  return localizer;
}

Localizer& german() {
  static Localizer& localizer = []() -> Localizer& {
    static Localizer made(tavik::LocalizerEnvironment([](std::string_view) { return std::nullopt; }),
                          std::nullopt);
    made.setLanguage(tavik::AppLanguage::named("de").value());
    return made;
  }();
  return localizer;
}

void NumberPeerSnprintf(benchmark::State& state) {
  double value = 1234.56;
  char buffer[64];
  for (auto _ : state) {
    int length = std::snprintf(buffer, sizeof buffer, "%.1f", value);
    benchmark::DoNotOptimize(std::string(buffer, static_cast<std::size_t>(length)));
    value += 0.37;
  }
}
BENCHMARK(NumberPeerSnprintf);

void NumberPOSIX(benchmark::State& state) {
  double value = 1234.56;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Format::number(value, 1, plain()));
    value += 0.37;
  }
}
BENCHMARK(NumberPOSIX);

void NumberICU(benchmark::State& state) {
  double value = 1234.56;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Format::number(value, 1, german()));
    value += 0.37;
  }
}
BENCHMARK(NumberICU);

void IntegerPOSIX(benchmark::State& state) {
  std::int64_t value = 1234567;
  for (auto _ : state) benchmark::DoNotOptimize(Format::integer(value++, plain()));
}
BENCHMARK(IntegerPOSIX);

void IntegerICU(benchmark::State& state) {
  std::int64_t value = 1234567;
  for (auto _ : state) benchmark::DoNotOptimize(Format::integer(value++, german()));
}
BENCHMARK(IntegerICU);

void ClockPOSIX(benchmark::State& state) {
  double value = 3000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Format::clock(value, plain()));
    value += 1.3;
  }
}
BENCHMARK(ClockPOSIX);

void ClockICU(benchmark::State& state) {
  double value = 3000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Format::clock(value, german()));
    value += 1.3;
  }
}
BENCHMARK(ClockICU);

void ShortDistancePOSIX(benchmark::State& state) {
  double value = 12345;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Format::shortDistance(value, tavik::Units::metric, plain()));
    value += 3.7;
  }
}
BENCHMARK(ShortDistancePOSIX);

}  // namespace
