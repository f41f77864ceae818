// bench-links: TavikCore
// Reading and writing a map.json at its size limit (4 MiB of routes and road
// points), beside the raw JSON parse of the same bytes: the floor the typed
// reader should stay close to.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "TavikCore/Container/MapLimits.h"
#include "TavikCore/Model/MapFile.h"

using namespace tavik;

namespace {

double coordinate(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> metres(0, 40000);
  return std::round(metres(rng) * 100) / 100;
}

MapFile::Route route(int index, int points, std::mt19937_64& rng) {
  MapFile::Route r;
  r.id = "route-" + std::to_string(index);
  r.name = "Route " + std::to_string(index);
  r.blurb = "A loop through the hills and along the lake";
  r.time = {TimeOfDay::day, TimeOfDay::sunset};
  for (int i = 0; i < points; ++i) r.points.push_back({coordinate(rng), coordinate(rng)});
  for (int i = 0; i < 60; ++i)
    r.legs.push_back(
        {250 + i * 3.5, std::round(coordinate(rng)) / 4000, "Climb " + std::to_string(i), "road"});
  for (int i = 0; i < 20; ++i) r.streets.push_back({i / 20.0, "Rue de l'\u00e9t\u00e9 " + std::to_string(i)});
  r.wind.push_back({0.1, 0.4, 4.5, 270});
  r.forks.push_back(
      {0.2, 0.3, {{coordinate(rng), coordinate(rng)}}, {{400, 2.5, std::nullopt, "road"}}, "Short cut", {}});
  return r;
}

MapFile::Network network(int roads, int pointsPerRoad, std::mt19937_64& rng) {
  MapFile::Network n;
  for (int i = 0; i <= roads; ++i)
    n.nodes.push_back({"n" + std::to_string(i), {coordinate(rng), coordinate(rng)}, 120});
  for (int i = 0; i < roads; ++i) {
    MapFile::Road road{"Road " + std::to_string(i), "tarmac", "n" + std::to_string(i),
                       "n" + std::to_string(i + 1), {},       "gravel"};
    for (int p = 0; p < pointsPerRoad; ++p)
      road.points.push_back({coordinate(rng), coordinate(rng), std::round(coordinate(rng)) / 40});
    n.roads.push_back(std::move(road));
  }
  return n;
}

// A map of 32 routes and a road network whose canonical bytes come just
// under the 4 MiB that a package allows for map.json.
const Bytes& mapAtLimit() {
  static const Bytes bytes = [] {
    std::mt19937_64 rng(42);
    MapFile map;
    map.id = "big-map";
    map.name = "Big Map";
    map.author = {"Ann", std::string(64, 'a')};
    map.world.box = {{0, 0}, 40000};
    map.world.network = network(200, 40, rng);
    for (int i = 0; i < 32; ++i) map.routes.push_back(route(i, 6500, rng));
    Bytes data = map.canonicalData();
    // Trim route points until the document fits the limit.
    const auto limit = static_cast<std::size_t>(MapLimits::standard.mapJSONBytes);
    while (data.size() > limit) {
      for (auto& r : map.routes) r.points.resize(r.points.size() - 50);
      data = map.canonicalData();
    }
    return data;
  }();
  return bytes;
}

void RawJSONParse(benchmark::State& state) {
  const Bytes& doc = mapAtLimit();
  for (auto _ : state) benchmark::DoNotOptimize(JSONValue::parse(ByteView(doc), JSONValue::ParseLimits{}));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
  state.SetLabel(std::to_string(doc.size()) + " bytes");
}

void MapFileRead(benchmark::State& state) {
  const Bytes& doc = mapAtLimit();
  for (auto _ : state) {
    std::vector<MapIssue> warnings;
    benchmark::DoNotOptimize(MapFile::fromData(doc, warnings));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

// The typed read alone, from an already parsed value.
void MapFileFromJSON(benchmark::State& state) {
  const Bytes& doc = mapAtLimit();
  const JSONValue json = JSONValue::parse(ByteView(doc));
  for (auto _ : state) {
    std::vector<MapIssue> warnings;
    benchmark::DoNotOptimize(MapFile::fromJSON(json, warnings));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

void MapFileWrite(benchmark::State& state) {
  const Bytes& doc = mapAtLimit();
  std::vector<MapIssue> warnings;
  const MapFile map = MapFile::fromData(doc, warnings);
  for (auto _ : state) benchmark::DoNotOptimize(map.canonicalData());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

void RawJSONWrite(benchmark::State& state) {
  const Bytes& doc = mapAtLimit();
  const JSONValue json = JSONValue::parse(ByteView(doc));
  for (auto _ : state) benchmark::DoNotOptimize(json.canonicalData());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

}  // namespace

BENCHMARK(RawJSONParse)->Unit(benchmark::kMillisecond);
BENCHMARK(MapFileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(MapFileFromJSON)->Unit(benchmark::kMillisecond);
BENCHMARK(RawJSONWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(MapFileWrite)->Unit(benchmark::kMillisecond);
