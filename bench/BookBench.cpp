// bench-links: TavikCore
// Reading the largest roadside book, sign kit and landmark book a map may
// hold, each beside parsing the same bytes alone under the book's limits (the
// floor any reader stands on); and the chart's JPEG probe walking a full MiB
// of segments beside the container's picture header reader.
#include <benchmark/benchmark.h>

#include <string>

#include "TavikCore/Books/JPEGHeader.h"
#include "TavikCore/Books/LandmarkBook.h"
#include "TavikCore/Books/RoadsideBook.h"
#include "TavikCore/Books/SignKit.h"
#include "TavikCore/Container/PictureHeader.h"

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

// 4,096 placed models, 1,024 sites with a path each and 64 landmarks that
// turn and carry signs and a board: near the parse limit of 50,000 values.
const std::string& landmarks() {
  static const std::string text = [] {
    std::string out = R"({"landmarks": {)";
    for (int k = 0; k < 64; ++k)
      out += (k ? ", \"k" : "\"k") + std::to_string(k) + R"(": {"model": "base:mill", "place": "faceRoad",
             "turn": {"sails": {"period": [4, 6, 8], "phase": 0.5}}, "footprint": [[0, 0, 4, 4]],
             "signs": [{"at": [0, 1, 2], "size": [2, 1], "style": "blue", "text": "Moulin de la Gal\u00e8te"}],
             "board": {"textures": ["a.png", "b.png"], "frames": 4, "program": [0, 7, "go"], "centre": [0, 5, 0]}})";
    out += R"(}, "placed": [)";
    for (int p = 0; p < 4'096; ++p)
      out += std::string(p ? ", " : "") + R"({"model": "lamp", "at": [)" + std::to_string(p) +
             R"(, 3.5], "y": 2})";
    out += R"(], "sites": [)";
    for (int s = 0; s < 1'024; ++s)
      out += std::string(s ? ", " : "") + R"({"kind": "k)" + std::to_string(s % 64) +
             R"(", "at": [1, 2], "paths": {"walk": [[0, 0, 0], [5, 5, 1]]}})";
    return out + "]}";
  }();
  return text;
}

// A baseline JPEG whose frame header sits behind a MiB of 64 KiB segments.
const Bytes& jpeg() {
  static const Bytes data = [] {
    Bytes out = {0xFF, 0xD8};
    while (out.size() + 65'537 < JPEGHeader::scanBytes) {
      out.insert(out.end(), {0xFF, 0xE1, 0xFF, 0xFF});
      out.resize(out.size() + 65'533, 0);
    }
    out.insert(out.end(), {0xFF, 0xC0, 0x00, 0x11, 0x08, 0x10, 0x00, 0x10, 0x00, 3,   1,
                           0x22, 0,    2,    0x11, 1,    3,    0x11, 1,    0xFF, 0xDA});
    return out;
  }();
  return data;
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
void LandmarksRead(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(LandmarkBook::read(asBytes(landmarks())));
  bytes(state, landmarks());
}
void LandmarksParseOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(JSONValue::parse(landmarks(), LandmarkBook::file.limits));
  bytes(state, landmarks());
}
void ChartJPEGProbe(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(JPEGHeader::size(jpeg()));
}
void PictureHeaderProbe(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PictureHeader::size(jpeg()));
}
BENCHMARK(RoadsideRead)->Unit(benchmark::kMillisecond);
BENCHMARK(RoadsideParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(SignsRead)->Unit(benchmark::kMillisecond);
BENCHMARK(SignsParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(LandmarksRead)->Unit(benchmark::kMillisecond);
BENCHMARK(LandmarksParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(ChartJPEGProbe);
BENCHMARK(PictureHeaderProbe);

}  // namespace
