// bench-links: TavikCore tinyobjloader
// Reading a 16 MiB OBJ near the model limits, ours beside tinyobjloader on
// the same plain v/vt/vn/f text, and writing a model back as OBJ text.
#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "TavikCore/Models/OBJModel.h"
#include "TavikCore/Models/OBJWriter.h"

namespace {

using namespace tavik;

// A seeded generator, so that every run measures the same text.
struct Lcg {
  std::uint64_t state = 0x2545F4914F6CDD1DULL;
  double next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  }
};

// 250,000 positions, 120,000 texture coordinates and normals and 50,000
// triangles: every count at or near the model preset, just under 16 MiB.
// Faces pick their corners at random, or, as exporters write them, from
// neighbouring lines.
std::string nearLimitText(bool coherent) {
  constexpr int positions = 250'000, extras = 120'000, triangles = 50'000;
  Lcg random;
  std::string out;
  out.reserve(16'777'216);
  char line[128];
  for (int i = 0; i < positions; ++i) {
    std::snprintf(line, sizeof line, "v %.4f %.4f %.4f\n", random.next() * 2000 - 1000, random.next() * 300,
                  random.next() * 2000 - 1000);
    out += line;
  }
  for (int i = 0; i < extras; ++i) {
    std::snprintf(line, sizeof line, "vt %.6f %.6f\n", random.next(), random.next());
    out += line;
  }
  for (int i = 0; i < extras; ++i) {
    std::snprintf(line, sizeof line, "vn %.6f %.6f %.6f\n", random.next() - 0.5, random.next() - 0.5,
                  random.next() - 0.5);
    out += line;
  }
  for (int t = 0; t < triangles; ++t) {
    out += 'f';
    for (int k = 0; k < 3; ++k) {
      int v = coherent ? (t * 5 + k) % positions + 1 : static_cast<int>(random.next() * positions) + 1;
      int e = coherent ? (t * 2 + k) % extras + 1 : static_cast<int>(random.next() * extras) + 1;
      std::snprintf(line, sizeof line, " %d/%d/%d", v, e, e);
      out += line;
    }
    out += '\n';
  }
  // Comment lines fill the rest, so the file sits right at the byte limit.
  while (out.size() + 64 <= static_cast<std::size_t>(OBJLimits::model.bytes))
    out += "# " + std::string(61, 'x') + "\n";
  return out;
}

const std::string& sampleText(bool coherent) {
  static const std::string randomText = nearLimitText(false);
  static const std::string coherentText = nearLimitText(true);
  return coherent ? coherentText : randomText;
}

void BM_OBJRead_Tavik(benchmark::State& state, bool coherent) {
  const std::string& text = sampleText(coherent);
  for (auto _ : state) {
    OBJModel model = OBJModel::read(asBytes(text), OBJLimits::model);
    benchmark::DoNotOptimize(model);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
  state.counters["MiB"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK_CAPTURE(BM_OBJRead_Tavik, random, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OBJRead_Tavik, coherent, true)->Unit(benchmark::kMillisecond);

void BM_OBJRead_TinyObjLoader(benchmark::State& state, bool coherent) {
  const std::string& text = sampleText(coherent);
  tinyobj::ObjReaderConfig config;
  config.triangulate = false;
  config.vertex_color = false;
  for (auto _ : state) {
    tinyobj::ObjReader reader;
    if (!reader.ParseFromString(text, "", config)) throw std::runtime_error(reader.Error());
    benchmark::DoNotOptimize(reader);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK_CAPTURE(BM_OBJRead_TinyObjLoader, random, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OBJRead_TinyObjLoader, coherent, true)->Unit(benchmark::kMillisecond);

void BM_OBJWrite(benchmark::State& state, OBJWriter::Precision precision) {
  OBJModel model = OBJModel::read(asBytes(sampleText(false)), OBJLimits::model);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = OBJWriter::write(model, {"bench"}, precision);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
  state.counters["MiB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK_CAPTURE(BM_OBJWrite, exact, OBJWriter::Precision::exact())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OBJWrite, decimals4, OBJWriter::Precision::decimals(4))->Unit(benchmark::kMillisecond);

}  // namespace
