// The model kit: building meshes with the primitives, reading and converting
// the whole base model library, and a 10,000-animal herd; figures per model
// and per triangle.
// bench-links: TavikModelKit
#include <benchmark/benchmark.h>

#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikCore/Ride/SeededRNG.h"
#include "TavikModelKit/Assets/Herds.h"
#include "TavikModelKit/Library/ModelLibrary.h"

namespace {

using namespace tavik;

const char* const baseModels[] = {"crate", "tree", "house", "lamp", "cow", "bird"};

void BM_MeshPrimitives(benchmark::State& state) {
  long long triangles = 0;
  for (auto _ : state) {
    MeshData m;
    SeededRNG rng(5);
    for (int i = 0; i < 100; ++i) {
      glm::vec3 at(float(i), 0, 0);
      m.box(at, {1, 2, 1}, 0.3f, {1, 0, 0}, std::nullopt, {0, 0});
      m.prism(at, 1, 0.5f, 2, 12, {0, 1, 0}, std::nullopt, {0, 0}, std::nullopt, 0, true);
      m.blob(at, {1, 1, 1}, {0, 0, 1}, rng, 0.1f, {0, 0}, std::nullopt, std::nullopt);
      m.cap({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, 1, {1, 1, 1}, {0, 0}, false);
    }
    triangles = (long long)(m.indices.size() / 3);
    benchmark::DoNotOptimize(m.positions.data());
  }
  state.counters["triangles/s"] =
      benchmark::Counter(double(triangles), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MeshPrimitives);

void BM_BaseLibraryLoad(benchmark::State& state) {
  ModelLibrary::useResources(BuiltInPacks::locate()->parent_path());
  auto materials = ModelLibrary::materials("base");
  long long triangles = 0;
  for (auto _ : state) {
    triangles = 0;
    for (const char* name : baseModels) {
      auto model = ModelLibrary::load(*ModelLibrary::url(name, ModelLibrary::Level::near), name, materials,
                                      ModelLibrary::Level::near, "base");
      triangles += model->triangles();
    }
  }
  state.counters["models/s"] =
      benchmark::Counter(double(std::size(baseModels)), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["triangles/s"] =
      benchmark::Counter(double(triangles), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BaseLibraryLoad)->Unit(benchmark::kMicrosecond);

void BM_Herd10000(benchmark::State& state) {
  ModelLibrary::useResources(BuiltInPacks::locate()->parent_path());
  HerdBook::Herd herd;
  herd.model = "cow";
  herd.count = 10'000;
  herd.spread = 400;
  herd.spacing = 1;
  long long triangles = 0;
  for (auto _ : state) {
    MeshData mesh;
    Herds::place(
        herd, mesh, [](float x, float z) { return 0.01f * x; }, 11);
    triangles = (long long)(mesh.indices.size() / 3);
  }
  state.counters["models/s"] = benchmark::Counter(10'000, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["triangles/s"] =
      benchmark::Counter(double(triangles), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Herd10000)->Unit(benchmark::kMillisecond);

}  // namespace
