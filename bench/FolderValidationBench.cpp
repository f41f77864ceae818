// bench-links: TavikCore z
// The folder check of a map at its limits (512 files, about 128 MiB) and of a
// typical 20 MiB map, from zip bytes to report, stage by stage, beside the
// floor: reading the zip (inflate) and hashing its files, which any check
// must do. The road gap's keep-out lookup is measured against a linear scan.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "TavikCore/Check/KeepOutGrid.h"
#include "TavikCore/Check/MapFolderStages.h"
#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/Model/HeightGrid.h"

using namespace tavik;

namespace {

// Mostly-repeating bytes with some noise, so the zip stays under its own
// 64 MiB limit while inflate still has work to do.
Bytes noise(std::size_t size, std::mt19937& random) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i % 7 ? i % 251 : random());
  return bytes;
}

Bytes model(std::size_t size) {
  std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  while (text.size() < size) text += "f 1 2 3\n";
  return Bytes(text.begin(), text.end());
}

MapFile routeMap() {
  MapFile map;
  map.format = MapWad::format;
  map.id = "bench";
  map.name = "Bench";
  map.blurb = "Round and round.";
  map.author.name = "Ann";
  map.world.box = {{0, 0}, 10'000};
  MapFile::Route route;
  route.id = "main";
  route.name = "Main";
  route.points = {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}};
  route.legs = {{4200, 0, std::nullopt, "road"}};
  map.routes = {route};
  return map;
}

// `scale` 1 gives 512 files of about 128 MiB; smaller scales shrink every file.
MapWad folder(double scale) {
  std::mt19937 random(5);
  MapWad wad;
  wad.files["map.json"] = routeMap().canonicalData();
  auto picture = HeightGrid::encodePNG(1024, 1024, std::vector<std::uint16_t>(1024 * 1024, 0));
  auto sized = [&](std::size_t bytes) {
    return static_cast<std::size_t>(static_cast<double>(bytes) * scale);
  };
  for (int i = 0; i < 128; ++i) {
    auto texture = picture;
    auto pad = noise(sized(500 * 1024), random);
    texture.insert(texture.end(), pad.begin(), pad.end());  // past the header: never read
    wad.files["textures/t" + std::to_string(i) + ".png"] = texture;
    wad.files["models/m" + std::to_string(i) + ".obj"] = model(sized(250 * 1024));
    wad.files["billboards/b" + std::to_string(i) + ".png"] = noise(sized(250 * 1024), random);
    if (i < 126) wad.files["scenes/s" + std::to_string(i) + ".json"] = noise(64, random);
  }
  wad.files["props.json"] = toBytes("{}");
  return wad;
}

std::int64_t totalBytes(const MapWad& wad) {
  std::int64_t total = 0;
  for (const auto& [path, bytes] : wad.files) total += static_cast<std::int64_t>(bytes.size());
  return total;
}

const MapWad& atLimits() {
  static const MapWad wad = folder(1);
  return wad;
}
const MapWad& typical() {
  static const MapWad wad = folder(20.0 / 128);
  return wad;
}

void BM_Floor_DecodeAndHash(benchmark::State& state, const MapWad& (*wad)()) {
  auto zipped = wad().zipped();
  for (auto _ : state) benchmark::DoNotOptimize(MapWad::decode(zipped, MapWadLimits::standard).contentHash());
  state.SetBytesProcessed(state.iterations() * totalBytes(wad()));
}

void BM_Whole_CheckData(benchmark::State& state, const MapWad& (*wad)()) {
  auto zipped = wad().zipped();
  for (auto _ : state)
    benchmark::DoNotOptimize(MapValidation::check(zipped, MapLimits::standard, MapWadLimits::standard, {}));
  state.SetBytesProcessed(state.iterations() * totalBytes(wad()));
}

void BM_Whole_CheckWad(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(
        MapValidation::check(atLimits(), MapLimits::standard, MapWadLimits::standard, {}));
  state.SetBytesProcessed(state.iterations() * totalBytes(atLimits()));
}

// A report as the frame leaves it before the asset stages.
MapReport framed(const MapWad& wad) {
  MapReport report;
  std::vector<MapIssue> warnings;
  report.file = MapFile::fromData(wad.files.at("map.json"), warnings);
  return report;
}

template <void (*Stage)(const MapWad&, const MapFolderStages::Folder&, const MapWadLimits&, MapReport&)>
void BM_Stage(benchmark::State& state) {
  const auto& wad = atLimits();
  std::vector<std::string> paths;
  for (const auto& [path, bytes] : wad.files) paths.push_back(path);
  auto names = MapFolderStages::folderOf(paths);
  auto base = framed(wad);
  for (auto _ : state) {
    auto report = base;
    Stage(wad, names, MapWadLimits::standard, report);
    benchmark::DoNotOptimize(report);
  }
}

// The models stage with the shapes it keeps for grounding.
void modelsStage(const MapWad& wad, const MapFolderStages::Folder& folder, const MapWadLimits& limits,
                 MapReport& report) {
  MapFolderStages::Shapes shapes;
  MapFolderStages::models(wad, folder, limits, report, shapes);
}

void BM_Stage_ContentHash(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(atLimits().contentHash());
  state.SetBytesProcessed(state.iterations() * totalBytes(atLimits()));
}

// 32 long routes' worth of bridge and tunnel points against a lap's samples.
std::pair<std::vector<Point2>, std::vector<Point2>> keepOutCase() {
  std::mt19937 random(9);
  std::uniform_real_distribution<double> spread(0, 100'000);
  std::vector<Point2> points(250'000), samples(32 * 5'000);
  for (auto& p : points) p = {spread(random), spread(random)};
  for (auto& p : samples) p = {spread(random), spread(random)};
  return {points, samples};
}

void BM_KeepOut_Grid(benchmark::State& state) {
  auto [points, samples] = keepOutCase();
  for (auto _ : state) {
    KeepOutGrid grid(30);
    for (auto p : points) grid.insert(p);
    std::int64_t near = 0;
    for (auto s : samples) near += grid.near(s);
    benchmark::DoNotOptimize(near);
  }
}

void BM_KeepOut_LinearScan(benchmark::State& state) {
  auto [points, samples] = keepOutCase();
  samples.resize(samples.size() / 32);  // one route: the scan of 32 takes minutes
  for (auto _ : state) {
    std::int64_t near = 0;
    for (auto s : samples)
      near += std::any_of(points.begin(), points.end(), [&](Point2 p) {
        double dx = p.x - s.x, dy = p.y - s.y;
        return dx * dx + dy * dy < 900;
      });
    benchmark::DoNotOptimize(near);
  }
}

}  // namespace

BENCHMARK_CAPTURE(BM_Floor_DecodeAndHash, at_limits, atLimits)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Whole_CheckData, at_limits, atLimits)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Floor_DecodeAndHash, typical_20MiB, typical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Whole_CheckData, typical_20MiB, typical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Whole_CheckWad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage_ContentHash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage<modelsStage>)->Name("BM_Stage_Models")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage<MapFolderStages::pictures>)->Name("BM_Stage_Pictures")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage<MapFolderStages::skins>)->Name("BM_Stage_Skins")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeepOut_Grid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeepOut_LinearScan)->Unit(benchmark::kMillisecond);
