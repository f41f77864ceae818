// bench-links: TavikCore
// The speed step runs ten times a second for every rider of a ride, and the
// steady speed times every stretch of a generated course.
#include <benchmark/benchmark.h>

#include "TavikCore/Ride/Physics.h"
#include "TavikCore/Ride/SeededRNG.h"

namespace {

void PhysicsStep(benchmark::State& state) {
  double v = 8;
  double grade = -4;
  for (auto _ : state) {
    v = tavik::Physics::step(v, 230, grade, 82, 0.1, 0.7);
    grade = grade > 8 ? -4 : grade + 0.01;
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(PhysicsStep);

void PhysicsSteadySpeed(benchmark::State& state) {
  double grade = -4;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tavik::Physics::steadySpeed(230, grade, 82));
    grade = grade > 8 ? -4 : grade + 0.01;
  }
}
BENCHMARK(PhysicsSteadySpeed);

void SeededRNGBoundedDraw(benchmark::State& state) {
  tavik::SeededRNG rng(7);
  for (auto _ : state) benchmark::DoNotOptimize(rng.below(1000));
}
BENCHMARK(SeededRNGBoundedDraw);

}  // namespace
