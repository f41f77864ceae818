// bench-links: TavikCore
// Reading the largest roadside book and sign kit a map may hold, each beside
// parsing the same bytes alone under the book's limits (the floor any reader
// stands on).
#include <benchmark/benchmark.h>

#include <string>

#include "TavikCore/Books/RoadsideBook.h"
#include "TavikCore/Books/SignKit.h"

namespace {

using namespace tavik;

// 256 scene kinds of 8 variants each and 64 decks: about 0.6 MB.
const std::string& roadside() {
  static const std::string text = [] {
    std::string out = R"({"scenes": {)";
    for (int k = 0; k < 256; ++k) {
      out += (k ? ",\n\"k" : "\"k") + std::to_string(k) +
             R"(": {"radius": 6, "setback": [2, 8], "rise": 1.5, "step": 0.5, "side": "sea", "landmarks": 100,
             "line": {"from": 1, "to": 20, "every": 4, "clear": 2, "margin": 1, "end": [1, -2]}, "variants": [)";
      for (int v = 0; v < 8; ++v)
        out += std::string(v ? ", " : "") + R"({"flavour": ["alpine", "other"], "biome": ["snow", "coast"],
               "scenes": ["hut-)" +
               std::to_string(v) + R"(", "pier"], "arms": {"model": "base:arm", "first": 2,
               "step": 1, "tints": {"paint": ["#ff0000", "#00ff00"]}}})";
      out += "]}";
    }
    out += R"(}, "decks": [)";
    for (int d = 0; d < 64; ++d) {
      out += std::string(d ? ", " : "") + R"({"biome": ["coast", "city"], "flavour": ["other"], "big": [)";
      for (int c = 0; c < 32; ++c)
        out += std::string(c ? ", " : "") + "[\"k" + std::to_string(c * 7) + "\", 5]";
      out += "]}";
    }
    return out + R"(], "spacing": {"coast": [300, 40]}})";
  }();
  return text;
}

// 32 styles and 4,096 street areas, a third of the names with accents.
const std::string& signs() {
  static const std::string text = [] {
    std::string out = R"({"signs": {)";
    for (int s = 0; s < 32; ++s)
      out += (s ? ", \"s" : "\"s") + std::to_string(s) + R"(": {"plate": "wood.png", "size": [512, 128],
             "text": {"color": "#FFaa00", "x": 4, "y": 32, "width": 120, "fit": 110, "font": 40, "least": 12},
             "board": [1.2, 0.6]})";
    out += R"(}, "areas": {)";
    for (int a = 0; a < 4'096; ++a)
      out += std::string(a ? ", " : "") + "\"" + (a % 3 ? "High Street " : "Rue de l\u2019\u00c9glise ") +
             std::to_string(a) + R"(": "N 12")";
    return out + "}}";
  }();
  return text;
}

void bytes(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void RoadsideRead(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RoadsideBook::read(asBytes(roadside())));
  bytes(state, roadside());
}
void RoadsideParseOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(JSONValue::parse(roadside(), RoadsideBook::file.limits));
  bytes(state, roadside());
}
void SignsRead(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SignKit::read(asBytes(signs())));
  bytes(state, signs());
}
void SignsParseOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(JSONValue::parse(signs(), SignKit::file.limits));
  bytes(state, signs());
}
BENCHMARK(RoadsideRead)->Unit(benchmark::kMillisecond);
BENCHMARK(RoadsideParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(SignsRead)->Unit(benchmark::kMillisecond);
BENCHMARK(SignsParseOnly)->Unit(benchmark::kMillisecond);

}  // namespace
