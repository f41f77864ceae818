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

using Choice = Localizer& (*)();

// `step` moves the input on each call so that no result is cached anywhere.
template <class Call>
void formatLoop(benchmark::State& state, double value, double step, Call call) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(call(value));
    value += step;
  }
}

void Number(benchmark::State& state, Choice localizer) {
  formatLoop(state, 1234.56, 0.37, [&](double v) { return Format::number(v, 1, localizer()); });
}
BENCHMARK_CAPTURE(Number, POSIX, &plain);
BENCHMARK_CAPTURE(Number, ICU, &german);

void Integer(benchmark::State& state, Choice localizer) {
  formatLoop(state, 1234567, 1,
             [&](double v) { return Format::integer(static_cast<std::int64_t>(v), localizer()); });
}
BENCHMARK_CAPTURE(Integer, POSIX, &plain);
BENCHMARK_CAPTURE(Integer, ICU, &german);

void Clock(benchmark::State& state, Choice localizer) {
  formatLoop(state, 3000, 1.3, [&](double v) { return Format::clock(v, localizer()); });
}
BENCHMARK_CAPTURE(Clock, POSIX, &plain);
BENCHMARK_CAPTURE(Clock, ICU, &german);

void ShortDistance(benchmark::State& state, Choice localizer) {
  formatLoop(state, 12345, 3.7,
             [&](double v) { return Format::shortDistance(v, tavik::Units::metric, localizer()); });
}
BENCHMARK_CAPTURE(ShortDistance, POSIX, &plain);
BENCHMARK_CAPTURE(ShortDistance, ICU, &german);

}  // namespace
