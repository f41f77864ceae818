// bench-links: TavikCore expat
// Importing a 10,000-step ZWO file beside a bare expat parse of the same
// bytes that only counts elements: the gap is what reading, tidying,
// numbering and describing the steps cost.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <string>

#include "TavikCore/Workouts/WorkoutImport.h"

namespace {

const tavik::Bytes& document() {
  static const tavik::Bytes bytes = [] {
    std::string text = "<workout_file>\n    <name>Ten thousand</name>\n    <workout>\n";
    for (int i = 0; i < 5000; ++i) {
      text += "        <SteadyState Duration=\"1\" Power=\"0.95\" Cadence=\"90\"/>\n";
      text += "        <Ramp Duration=\"1.1\" PowerLow=\"0.5\" PowerHigh=\"0.7\"/>\n";
    }
    text += "    </workout>\n</workout_file>\n";
    return tavik::Bytes(text.begin(), text.end());
  }();
  return bytes;
}

void Import(benchmark::State& state) {
  const auto& bytes = document();
  for (auto _ : state) {
    tavik::Workout w = tavik::WorkoutImport::read(bytes, "big.zwo", 250);
    benchmark::DoNotOptimize(w);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(Import)->Unit(benchmark::kMillisecond);

void countElement(void* data, const XML_Char*, const XML_Char**) {
  ++*static_cast<long*>(data);
}

void BareExpat(benchmark::State& state) {
  const auto& bytes = document();
  for (auto _ : state) {
    long elements = 0;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &elements);
    XML_SetStartElementHandler(parser, countElement);
    XML_Parse(parser, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), XML_TRUE);
    XML_ParserFree(parser);
    benchmark::DoNotOptimize(elements);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BareExpat)->Unit(benchmark::kMillisecond);

}  // namespace
