// bench-links: TavikCore
// A course is generated whenever the rider changes the next ride's request,
// and a world plan made for every ride; the plan's weights are read for every
// ground sample the world takes, so they must stay a walk over the zones.
#include <benchmark/benchmark.h>

#include "TavikCore/Courses/CourseGenerator.h"
#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Courses/WorldPlan.h"

namespace {

using namespace tavik;

RouteDesign abstractDesign() {
  RouteDesign d;
  d.id = "bench-abstract";
  d.points = {{0, 0}, {1, 0}, {1.2, 0.6}, {1, 1}, {0, 1}};
  d.splits = {SplitDesign{0.2, 0.45, {{1.4, 0.3}}, {}, {}, {}}, SplitDesign{0.6, 0.85, {}, {}, {}, {}}};
  return d;
}

RouteDesign trueScaleDesign() {
  RouteDesign d = abstractDesign();
  d.id = "bench-true-scale";
  d.metresPerUnit = 1500;
  d.legs = {Leg::up(900, 5, std::string("Bench Hill")), Leg::down(700, 4), Leg::flat(1500, 0.5),
            Leg::up(400, 7), Leg::flat(2000, 0)};
  return d;
}

CourseRequest request(std::int64_t type, std::int64_t minutes) {
  CourseRequest r;
  r.type = static_cast<CourseType>(type);
  r.durationMin = minutes;
  r.seed = 20260101;
  return r;
}

void runGenerate(benchmark::State& state, const RouteDesign& design) {
  const CourseRequest req = request(state.range(0), state.range(1));
  MapLap::of(design);  // the lap is cached before any ride is generated
  std::size_t segments = 0;
  for (auto _ : state) {
    Course c = CourseGenerator::make(req, 250, 80, design);
    segments = c.segments.size();
    benchmark::DoNotOptimize(c);
  }
  state.counters["segments"] = static_cast<double>(segments);
}

void BM_GenerateAbstract(benchmark::State& state) {
  static const RouteDesign design = abstractDesign();
  runGenerate(state, design);
}

void BM_GenerateTrueScale(benchmark::State& state) {
  static const RouteDesign design = trueScaleDesign();
  runGenerate(state, design);
}

void everyTypeAndLength(benchmark::internal::Benchmark* b) {
  b->ArgNames({"type", "min"});
  for (std::int64_t type = 0; type < 10; ++type)
    for (std::int64_t minutes : {20, 45, 180}) b->Args({type, minutes});
}

BENCHMARK(BM_GenerateAbstract)->Apply(everyTypeAndLength)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerateTrueScale)->Apply(everyTypeAndLength)->Unit(benchmark::kMicrosecond);

void BM_WorldPlanMake(benchmark::State& state) {
  const RouteDesign design = abstractDesign();
  const Course course = CourseGenerator::make(request(8, 180), 250, 80, design);
  const SceneryChoice choice{WorldChoice::tour, TimeChoice::auto_, WeatherChoice::auto_};
  for (auto _ : state) benchmark::DoNotOptimize(WorldPlan::make(course, choice, design));
}
BENCHMARK(BM_WorldPlanMake);

void BM_WorldPlanWeights(benchmark::State& state) {
  const RouteDesign design = abstractDesign();
  const Course course = CourseGenerator::make(request(8, 180), 250, 80, design);
  const WorldPlan plan = WorldPlan::make(
      course, SceneryChoice{WorldChoice::tour, TimeChoice::auto_, WeatherChoice::auto_}, design);
  double s = 0;
  const double step = course.totalLength / 4096;
  for (auto _ : state) {
    benchmark::DoNotOptimize(plan.weights(s));
    s = s + step > course.totalLength ? 0 : s + step;
  }
  state.counters["zones"] = static_cast<double>(plan.zones.size());
}
BENCHMARK(BM_WorldPlanWeights);

}  // namespace
