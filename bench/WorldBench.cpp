// The world of a route: building the route map and the terrain world of a
// 100 km course on the shipped loop's line, and terrain height, biome,
// coast and noise queries per second from 16 threads.
// bench-links: TavikWorld
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <thread>
#include <vector>

#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikCore/Courses/MapLap.h"
#include "TavikWorld/City/CityData.h"
#include "TavikWorld/City/CityWorld.h"
#include "TavikWorld/Index/CoastIndex.h"
#include "TavikWorld/Index/RoadIndex.h"
#include "TavikWorld/Model/WorldModel.h"
#include "TavikWorld/Route/RouteMap.h"
#include "TavikWorld/Shared/Noise.h"
#include "TavikWorld/Terrain/RoadSurfaces.h"
#include "TavikWorld/Terrain/TerrainWorld.h"

namespace {

using namespace tavik;

Course hundredKilometres() {
  std::vector<Segment> segments;
  for (int i = 0; i < 100; ++i) {
    Segment s;
    s.length = 1000;
    s.grade = (i % 7) - 3;
    s.targetPct = 0.7;
    segments.push_back(s);
  }
  return Course("Bench", "", CourseRequest{}, segments, {}, std::nullopt, UUID{});
}

RouteDesign shippedLoop() {
  auto designs = BuiltInPacks::designs();
  return designs.front();
}

void BM_RouteMapBuild100km(benchmark::State& state) {
  Course course = hundredKilometres();
  RouteDesign design = shippedLoop();
  std::size_t points = 0;
  for (auto _ : state) {
    RouteMap m = RouteMap::build(course, design, 2);
    points = m.main.xz.size();
    benchmark::DoNotOptimize(m);
  }
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_RouteMapBuild100km)->Unit(benchmark::kMillisecond);

CoastIndex island() {
  std::vector<GroundPoint> pts;
  for (int k = 0; k < 4000; ++k) {
    float a = 6.2831853f * static_cast<float>(k) / 4000;
    float r = 8000 + 600 * std::sin(a * 23) + 250 * std::cos(a * 71);
    pts.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return CoastIndex({GroundPolygon(std::move(pts))}, 200);
}

void BM_CoastIndexBuild(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(island());
}
BENCHMARK(BM_CoastIndexBuild)->Unit(benchmark::kMillisecond);

// Queries over a 20 km square, each thread on its own stripe.
void BM_CoastQueries(benchmark::State& state) {
  static const CoastIndex coast = island();
  float z = -10000 + 20000.0f * static_cast<float>(state.thread_index()) / 16;
  std::int64_t n = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      GroundPoint p{-10000 + 20.0f * static_cast<float>(i), z + static_cast<float>(i % 50)};
      benchmark::DoNotOptimize(coast.containing(p));
      benchmark::DoNotOptimize(coast.nearest(p, 400));
    }
    n += 1000;
  }
  state.SetItemsProcessed(n);
}
BENCHMARK(BM_CoastQueries)->Threads(1)->Threads(16)->UseRealTime();

void BM_NoiseFbm(benchmark::State& state) {
  float y = static_cast<float>(state.thread_index());
  std::int64_t n = 0;
  for (auto _ : state) {
    float sum = 0;
    for (int i = 0; i < 1000; ++i) sum += Noise::fbm(static_cast<float>(i) * 0.037f, y, 7, 4);
    benchmark::DoNotOptimize(sum);
    n += 1000;
  }
  state.SetItemsProcessed(n);
}
BENCHMARK(BM_NoiseFbm)->Threads(1)->Threads(16)->UseRealTime();

// A terrain over the shipped loop's 2,600-unit data square: an island coast
// of 4,000 points, 1,024² heights, six regions following the ground, a road
// network of 400 roads, 40 villages and lakes.
TerrainWorld::Source islandSource(const RouteDesign& design) {
  MapFile::World w;
  double size = design.dataSize;
  Point2 mid = design.dataLo + Point2{size / 2, size / 2};
  MapFile::Terrain t;
  std::vector<Point2> coast;
  for (int k = 0; k < 4000; ++k) {
    double a = 6.283185307 * k / 4000;
    double r = size * (0.42 + 0.03 * std::sin(a * 23) + 0.01 * std::cos(a * 71));
    coast.push_back(mid + Point2{r * std::cos(a), r * std::sin(a)});
  }
  t.coasts = {coast};
  t.grid = MapFile::TerrainBase{design.dataLo, size / 1023, 0, 1200};
  for (int i = 0; i < 10; ++i) {
    Point2 c = mid + Point2{size * 0.3 * std::cos(i), size * 0.3 * std::sin(i)};
    t.lakes.push_back({std::nullopt,
                       {c, c + Point2{20, 0}, c + Point2{20, 20}},
                       3,
                       std::nullopt,
                       std::nullopt,
                       std::nullopt});
  }
  w.terrain = t;
  const char* biomes[] = {"coast", "village", "forest", "alpine", "snow", "desert"};
  for (int i = 0; i < 6; ++i)
    w.regions.push_back({biomes[i], biomes[i],
                         mid + Point2{size * 0.25 * std::cos(i), size * 0.25 * std::sin(i)}, size * 0.2,
                         std::nullopt});
  w.regionsFollowGround = true;
  MapFile::Network net;
  for (int i = 0; i < 400; ++i) {
    MapFile::Road r{"road " + std::to_string(i / 4), "road", std::to_string(i),
                    std::to_string(i + 1),           {},     std::nullopt};
    if (i % 5 == 0) r.surface = "gravel";
    if (i % 37 == 0) r.kind = "bridge";
    if (i % 41 == 0) r.kind = "tunnel";
    Point2 start = mid + Point2{size * 0.35 * std::cos(i * 0.7), size * 0.35 * std::sin(i * 1.3)};
    for (int k = 0; k < 30; ++k) r.points.push_back({start.x + k * 3.0, start.y + k * 2.0, 10.0 + k});
    net.roads.push_back(std::move(r));
  }
  w.network = net;
  for (int i = 0; i < 40; ++i)
    w.villages.push_back(
        {"v", "hamlet", mid + Point2{size * 0.3 * std::cos(i * 2.1), size * 0.3 * std::sin(i * 2.1)}, 30, 8});
  HeightGrid g;
  g.width = g.height = 1024;
  g.origin = design.dataLo;
  g.cell = size / 1023;
  g.low = 0;
  g.high = 1200;
  g.samples.resize(1024 * 1024);
  for (int y = 0; y < 1024; ++y)
    for (int x = 0; x < 1024; ++x)
      g.samples[static_cast<std::size_t>(y * 1024 + x)] =
          static_cast<std::uint16_t>(32767 + 30000 * Noise::fbm(x / 97.0f, y / 97.0f, 3, 4));
  return {w, g};
}

struct BuiltWorld {
  RouteMap route;
  TerrainWorld land;
};

BuiltWorld buildWorld(const Course& course, const RouteDesign& design, const TerrainWorld::Source& source) {
  RouteMap route = RouteMap::build(course, design, 2);
  TerrainWorld land(source, design, route);
  route.extras = land.extras(design, &route.main);
  route.worldLo = land.lo;
  route.worldHi = land.hi;
  RoadSurfaces surfaces(land);
  benchmark::DoNotOptimize(surfaces);
  return {std::move(route), std::move(land)};
}

void BM_TerrainWorldBuild100km(benchmark::State& state) {
  Course course = hundredKilometres();
  RouteDesign design = shippedLoop();
  TerrainWorld::Source source = islandSource(design);
  std::size_t extras = 0;
  for (auto _ : state) {
    BuiltWorld w = buildWorld(course, design, source);
    extras = w.route.extras.size();
    benchmark::DoNotOptimize(w);
  }
  state.counters["extras"] = static_cast<double>(extras);
}
BENCHMARK(BM_TerrainWorldBuild100km)->Unit(benchmark::kMillisecond);

const BuiltWorld& sharedWorld() {
  static const BuiltWorld world = [] {
    RouteDesign design = shippedLoop();
    return buildWorld(hundredKilometres(), design, islandSource(design));
  }();
  return world;
}

// Every thread visits the same spread of points over the terrain's bounds,
// each starting at its own place, so one thread and sixteen do alike work.
template <class Query>
void terrainQueries(benchmark::State& state, Query query) {
  const TerrainWorld& land = sharedWorld().land;
  GroundPoint span = land.hi - land.lo;
  auto offset = static_cast<std::uint32_t>(state.thread_index()) * 7919u;
  std::int64_t n = 0;
  for (auto _ : state) {
    for (std::uint32_t i = 0; i < 1000; ++i) {
      std::uint32_t k = (i + offset) * 2654435761u;
      GroundPoint p{land.lo.x + span.x * static_cast<float>(k & 0xFFFF) / 65536,
                    land.lo.z + span.z * static_cast<float>(k >> 16) / 65536};
      query(land, p);
    }
    n += 1000;
  }
  state.SetItemsProcessed(n);
}

void BM_TerrainHeight(benchmark::State& state) {
  terrainQueries(state,
                 [](const TerrainWorld& t, GroundPoint p) { benchmark::DoNotOptimize(t.gridHeight(p)); });
}
BENCHMARK(BM_TerrainHeight)->Threads(1)->Threads(16)->UseRealTime();

void BM_BiomeWeights(benchmark::State& state) {
  terrainQueries(state, [](const TerrainWorld& t, GroundPoint p) { benchmark::DoNotOptimize(t.biome(p)); });
}
BENCHMARK(BM_BiomeWeights)->Threads(1)->Threads(16)->UseRealTime();

void BM_ReefAndShore(benchmark::State& state) {
  terrainQueries(state, [](const TerrainWorld& t, GroundPoint p) {
    float shore = t.shoreDistance(p, 900);
    benchmark::DoNotOptimize(t.reef(p, -shore));
  });
}
BENCHMARK(BM_ReefAndShore)->Threads(1)->Threads(16)->UseRealTime();

// A city at the validator's limits: 60,000 buildings in a 12 km square and
// 200,000 trees, with a winding river of 2,000 points across it.
std::string cityText() {
  std::string t = R"({"lap": 12000, "route": [[0, 0], [1, 1]], "thamesCentre": [], "lakes": [], "greens": [],
                      "bridges": [], "rails": [], "footprints": [], "thames": [[)";
  for (int i = 0; i < 1000; ++i)
    t += "[" + std::to_string(i * 12) + "," + std::to_string(6000 + 300 * std::sin(i * 0.05)) + "],";
  for (int i = 999; i >= 0; --i)
    t += "[" + std::to_string(i * 12) + "," + std::to_string(6150 + 300 * std::sin(i * 0.05)) + "]" +
         (i ? "," : "");
  t += "]], \"buildings\": [";
  for (int i = 0; i < 60000; ++i) {
    double x = (i % 245) * 48.0 + 10;
    double y = (i / 245) * 48.0 + 10;
    char b[200];
    std::snprintf(
        b, sizeof b, "%s{\"p\":[[%g,%g],[%g,%g],[%g,%g],[%g,%g]],\"h\":%d,\"s\":%d,\"r\":0,\"k\":%d}",
        i ? "," : "", x, y, x + 20, y, x + 20, y + 12, x, y + 12, 6 + i % 20, i % 5, i % 3 == 0 ? 1 : 0);
    t += b;
  }
  t += "], \"trees\": [";
  for (int i = 0; i < 200000; ++i) {
    char b[80];
    std::snprintf(b, sizeof b, "%s[%d,%d,%d,%d,%d]", i ? "," : "", (i * 37) % 11760, (i * 91) % 11760,
                  5 + i % 9, 3, i % 4);
    t += b;
  }
  return t + "]}";
}

double peakMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024;
}

void BM_CityRead60k(benchmark::State& state) {
  static const std::string text = cityText();
  std::size_t buildings = 0;
  for (auto _ : state) {
    CityData c = CityData::read(asBytes(text));
    buildings = c.buildings.size() + c.trees.size();
    benchmark::DoNotOptimize(c);
  }
  state.counters["MiB"] = static_cast<double>(text.size()) / (1 << 20);
  state.counters["items"] = static_cast<double>(buildings);
  state.counters["peakMiB"] = peakMiB();
}
BENCHMARK(BM_CityRead60k)->Unit(benchmark::kMillisecond);

void BM_CityWorldBuild60k(benchmark::State& state) {
  static const CityData data = CityData::read(asBytes(cityText()));
  RouteDesign design;
  design.dataFile = "bench-city";
  design.dataSize = 12000;
  RouteMap map;
  map.scale = 12000;
  map.centre = {6000, 6000};
  std::size_t fieldPoints = 0;
  for (auto _ : state) {
    auto city = CityWorld::build(data, design, map);
    fieldPoints = city && city->riverField ? city->riverField->values.size() : 0;
    benchmark::DoNotOptimize(city);
  }
  state.counters["fieldPoints"] = static_cast<double>(fieldPoints);
  state.counters["peakMiB"] = peakMiB();
}
BENCHMARK(BM_CityWorldBuild60k)->Unit(benchmark::kMillisecond);

void BM_RiverFieldSamples(benchmark::State& state) {
  static const auto city = [] {
    RouteDesign design;
    design.dataFile = "bench-city";
    design.dataSize = 12000;
    RouteMap map;
    map.scale = 12000;
    map.centre = {6000, 6000};
    return CityWorld::build(CityData::read(asBytes(cityText())), design, map);
  }();
  float z = -400 + 50.0f * static_cast<float>(state.thread_index());
  std::int64_t n = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(city->bankDistance({-6000 + 12.0f * i, z}));
    n += 1000;
  }
  state.SetItemsProcessed(n);
}
BENCHMARK(BM_RiverFieldSamples)->Threads(1)->Threads(16)->UseRealTime();

// A terrain source at the map limits that matter to the world model: 4,000
// network roads of 62 points (248,000 in all), 16 coasts of 5,000 points,
// 64 regions following the ground, 32 lakes, 256 islets and 64 villages,
// over a 16 km box with 2,048² heights.
TerrainWorld::Source limitsSource(const RouteDesign& design) {
  MapFile::World w;
  double size = design.dataSize;
  Point2 mid = design.dataLo + Point2{size / 2, size / 2};
  MapFile::Terrain t;
  for (int c = 0; c < 16; ++c) {
    Point2 at = mid + Point2{size * 0.3 * std::cos(c * 0.4), size * 0.3 * std::sin(c * 0.4)};
    double radius = c == 0 ? size * 0.45 : size * 0.02;
    std::vector<Point2> ring;
    for (int k = 0; k < 5000; ++k) {
      double a = 6.283185307 * k / 5000;
      double r = radius * (1 + 0.05 * std::sin(a * 37));
      ring.push_back((c == 0 ? mid : at) + Point2{r * std::cos(a), r * std::sin(a)});
    }
    t.coasts.push_back(ring);
  }
  t.grid = MapFile::TerrainBase{design.dataLo, size / 2047, -50, 1500};
  for (int i = 0; i < 32; ++i) {
    Point2 c = mid + Point2{size * 0.35 * std::cos(i), size * 0.35 * std::sin(i)};
    t.lakes.push_back({std::nullopt,
                       {c, c + Point2{40, 0}, c + Point2{40, 40}, c + Point2{0, 40}},
                       20,
                       std::nullopt,
                       std::nullopt,
                       std::nullopt});
  }
  for (int i = 0; i < 256; ++i)
    t.islets.push_back(
        {mid + Point2{size * 0.47 * std::cos(i), size * 0.47 * std::sin(i)}, 20, 6, i % 2 == 0});
  w.terrain = t;
  const char* biomes[] = {"coast", "village", "forest", "alpine", "snow", "desert", "city", "village"};
  for (int i = 0; i < 64; ++i)
    w.regions.push_back({"r", biomes[i % 8],
                         mid + Point2{size * 0.4 * std::cos(i * 0.7), size * 0.4 * std::sin(i * 1.1)},
                         size * 0.08, std::nullopt});
  w.regionsFollowGround = true;
  MapFile::Network net;
  for (int i = 0; i < 4000; ++i) {
    MapFile::Road r{"road",
                    i % 97 == 0 ? "bridge" : "road",
                    "n" + std::to_string(i),
                    "n" + std::to_string(i + 1),
                    {},
                    i % 5 == 0 ? std::optional<std::string>("gravel") : std::nullopt};
    Point2 start = mid + Point2{size * 0.4 * std::cos(i * 0.37), size * 0.4 * std::sin(i * 0.91)};
    for (int k = 0; k < 62; ++k) r.points.push_back({start.x + k * 4.0, start.y + k * 1.5, 20.0 + k});
    net.roads.push_back(std::move(r));
  }
  w.network = net;
  for (int i = 0; i < 64; ++i)
    w.villages.push_back(
        {"v", "hamlet", mid + Point2{size * 0.2 * std::cos(i), size * 0.2 * std::sin(i)}, 120, 20});
  HeightGrid g;
  g.width = g.height = 2048;
  g.origin = design.dataLo;
  g.cell = size / 2047;
  g.low = -50;
  g.high = 1500;
  g.samples.resize(2048 * 2048);
  for (int y = 0; y < 2048; ++y)
    for (int x = 0; x < 2048; ++x)
      g.samples[static_cast<std::size_t>(y * 2048 + x)] =
          static_cast<std::uint16_t>(20000 + 18000 * Noise::fbm(x / 173.0f, y / 173.0f, 5, 4));
  return {w, g};
}

RouteDesign limitsDesign() {
  RouteDesign d = shippedLoop();
  d.id = "limits";
  d.dataFile = "bench-limits";
  d.dataLo = {0, 0};
  d.dataSize = 16000;
  d.metresPerUnit = 1.0;
  return d;
}

void BM_WorldModelAtLimits(benchmark::State& state) {
  RouteDesign design = limitsDesign();
  auto source = limitsSource(design);
  Course course = MapLap::of(design)->course();
  std::int64_t nodes = 0;
  for (auto _ : state) {
    WorldModel w(course, SceneryChoice{}, 2, design, source);
    nodes = w.fields().w * w.fields().h;
    benchmark::DoNotOptimize(w);
  }
  state.counters["fieldNodes"] = static_cast<double>(nodes);
  state.counters["peakMiB"] = peakMiB();
}
BENCHMARK(BM_WorldModelAtLimits)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GroundSamples(benchmark::State& state) {
  static const WorldModel* world = [] {
    RouteDesign design = limitsDesign();
    return new WorldModel(MapLap::of(design)->course(), SceneryChoice{}, 2, design, limitsSource(design));
  }();
  GroundPoint lo = world->route().boundsLo(), span = world->route().boundsHi() - lo;
  auto offset = static_cast<std::uint32_t>(state.thread_index()) * 7919u;
  std::int64_t n = 0;
  for (auto _ : state) {
    for (std::uint32_t i = 0; i < 1000; ++i) {
      std::uint32_t k = (i + offset) * 2654435761u;
      benchmark::DoNotOptimize(world->ground(lo.x + span.x * static_cast<float>(k & 0xFFFF) / 65536,
                                             lo.z + span.z * static_cast<float>(k >> 16) / 65536));
    }
    n += 1000;
  }
  state.SetItemsProcessed(n);
}
BENCHMARK(BM_GroundSamples)->Threads(1)->Threads(16)->UseRealTime();

}  // namespace
