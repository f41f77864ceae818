// bench-links: TavikCore z
// The package check of a map at its limits (a 24 MiB package, 32 routes,
// 250,000 road points, a 16 MiB city), stage by stage, in MB/s of package
// bytes, beside the floor: zlib inflate and SHA-256 of the same entries.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <map>
#include <random>
#include <stdexcept>

#include "TavikCore/Check/MapValidation.h"
#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Identity/Identity.h"

using namespace tavik;

namespace {

constexpr std::size_t roads = 4000;
// 250,000 road points: the first half of the roads has one point more.
constexpr std::size_t pointsPerRoad = 62;
constexpr std::size_t cityBytes = 16'000'000;
constexpr std::size_t blobBytes = 9'900'000;  // two of them, random, stored as they are

std::string sha256Hex(ByteView bytes) {
  auto digest = crypto::sha256(bytes);
  return hex(Bytes(digest.begin(), digest.end()));
}

MapFile::Network network() {
  MapFile::Network net;
  for (std::size_t k = 0; k < roads; ++k) {
    double y = 10 + static_cast<double>(k) * 2;
    auto id = std::to_string(k);
    net.nodes.push_back({"n" + id, {100, y}, 0});
    MapFile::Road road{"R" + id, "tarmac", "n" + id, "n" + id, {}, std::nullopt};
    std::size_t count = pointsPerRoad + (k < roads / 2 ? 1 : 0);
    for (std::size_t i = 0; i < count; ++i) {
      bool out = i < count / 2;
      double x = 100 + static_cast<double>(out ? i : count - 1 - i) * 150;
      road.points.push_back({x, y + (out ? 0 : 1), 0});
    }
    net.roads.push_back(std::move(road));
  }
  return net;
}

MapFile::Route route(std::size_t r) {
  MapFile::Route route;
  route.id = "route-" + std::to_string(r);
  route.name = "Route " + std::to_string(r);
  for (int i = 0; i < 100; ++i) {
    double a = i * 2 * 3.14159265358979 / 100;
    route.points.push_back({std::round(8000 + 3000 * std::cos(a)), std::round(8000 + 3000 * std::sin(a))});
  }
  for (int j = 0; j < 40; ++j) route.legs.push_back({470, j % 2 ? 2.0 : -2.0, std::nullopt, "road"});
  route.nodes = {"n0"};
  return route;
}

// A city at its limits: 60,000 buildings with footprints, 200,000 trees,
// and named streets (which the checks only scan) filling it to 16 MB.
Bytes cityJSON(std::mt19937_64& rng) {
  std::uniform_int_distribution<int> coord(0, 99'999);
  auto pair = [&] { return "[" + std::to_string(coord(rng)) + "," + std::to_string(coord(rng)) + "]"; };
  std::string text = R"({"route":[],"thames":[],"thamesCentre":[],"lakes":[],"greens":[],"bridges":[],)"
                     R"("rails":[],"footprints":[],"lap":12000,"buildings":[)";
  for (int b = 0; b < 60'000; ++b)
    text += (b ? "," : "") + std::string(R"({"name":"Hall )") + std::to_string(b) + R"(","outline":[)" +
            pair() + "," + pair() + "," + pair() + "," + pair() + "]}";
  text += R"(],"trees":[)";
  for (int t = 0; t < 200'000; ++t) text += (t ? "," : "") + pair();
  text += R"(],"streets":[)";
  for (int s = 0; text.size() < cityBytes - 64; ++s)
    text += (s ? "," : "") + std::string(R"({"name":"Street )") + std::to_string(s) + R"(","line":[)" +
            pair() + "," + pair() + "]}";
  return toBytes(text + "]}");
}

struct Fixture {
  MapPackage package;
  Bytes bytes;
  std::vector<Bytes> deflated;  // each entry's stream, for the floor
  std::vector<std::size_t> rawSizes;

  Fixture() {
    std::mt19937_64 rng(17);
    Identity::Seed seed;
    seed.fill(7);
    Identity author(seed, 0);
    MapFile map;
    map.id = "limits";
    map.name = "Limits";
    map.author = {"Ann", hex(author.publicKey())};
    map.world.box = {{0, 0}, 20'000};
    map.world.network = network();
    for (std::size_t r = 0; r < 32; ++r) map.routes.push_back(route(r));
    Bytes city = cityJSON(rng);
    std::map<std::string, Bytes> lumps{{"city.json", city}};
    for (const char* name : {"photos-1.bin", "photos-2.bin"}) {
      Bytes blob(blobBytes);
      for (auto& b : blob) b = static_cast<std::uint8_t>(rng());
      lumps[name] = std::move(blob);
    }
    for (const auto& [name, lump] : lumps)
      map.world.lumps.push_back({name, name == "city.json" ? "city" : "city-photos", sha256Hex(lump),
                                 static_cast<std::int64_t>(lump.size())});
    map.routes[0].city = "city.json";
    for (auto& r : map.routes) r.city = "city.json";
    package = MapPackage{map.canonicalData(), lumps, {}};
    package.signatures.push_back({author.publicKey(), author.sign(package.signedMessage())});
    bytes = package.encoded(true);
    std::vector<const Bytes*> entries{&package.mapJSON};
    for (const auto& [name, lump] : package.lumps) entries.push_back(&lump);
    for (const Bytes* raw : entries) {
      rawSizes.push_back(raw->size());
      deflated.push_back(MapPackage::deflate(*raw).value_or(*raw));
    }
    auto report = MapValidation::check(bytes, MapLimits::standard, false);
    if (!report.errors().empty()) throw std::runtime_error(report.errors()[0].description());
  }
};

const Fixture& fixture() {
  static const Fixture f;
  return f;
}

void perPackageByte(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture().bytes.size()));
  state.counters["package_MiB"] = static_cast<double>(fixture().bytes.size()) / (1 << 20);
}

void BM_Floor_InflateAndSHA256(benchmark::State& state) {
  const auto& f = fixture();
  Bytes out;
  for (auto _ : state) {
    for (std::size_t i = 0; i < f.deflated.size(); ++i) {
      out.resize(f.rawSizes[i]);
      z_stream z{};
      inflateInit2(&z, -15);
      z.next_in = const_cast<Bytef*>(f.deflated[i].data());
      z.avail_in = static_cast<uInt>(f.deflated[i].size());
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      if (f.deflated[i].size() == f.rawSizes[i])
        std::copy(f.deflated[i].begin(), f.deflated[i].end(), out.begin());
      else
        inflate(&z, Z_FINISH);
      inflateEnd(&z);
      benchmark::DoNotOptimize(crypto::sha256(out));
    }
  }
  perPackageByte(state);
}

void BM_Whole_CheckData(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(MapValidation::check(fixture().bytes, MapLimits::standard, false));
  perPackageByte(state);
}

void BM_Stage_Decode(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MapPackage::decode(fixture().bytes, MapLimits::standard));
  perPackageByte(state);
}

void BM_Stage_ReadMapJSON(benchmark::State& state) {
  std::vector<MapIssue> warnings;
  for (auto _ : state) benchmark::DoNotOptimize(MapFile::fromData(fixture().package.mapJSON, warnings));
  perPackageByte(state);
}

void BM_Stage_Canonical(benchmark::State& state) {
  std::vector<MapIssue> warnings;
  auto file = MapFile::fromData(fixture().package.mapJSON, warnings);
  for (auto _ : state) benchmark::DoNotOptimize(file.canonicalData() == fixture().package.mapJSON);
  perPackageByte(state);
}

void BM_Stage_LumpDigests(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& [name, bytes] : fixture().package.lumps) benchmark::DoNotOptimize(crypto::sha256(bytes));
  perPackageByte(state);
}

void BM_Stage_CityFile(benchmark::State& state) {
  const auto& city = fixture().package.lumps.at("city.json");
  for (auto _ : state)
    benchmark::DoNotOptimize(MapValidation::cityIssues(city, "city.json", MapLimits::standard));
  perPackageByte(state);
}

void BM_Stage_Signatures(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(fixture().package.signatureCheck());
  perPackageByte(state);
}

void BM_Stage_RuleChecks(benchmark::State& state) {
  std::vector<MapIssue> warnings;
  auto file = MapFile::fromData(fixture().package.mapJSON, warnings);
  auto hash = fixture().package.contentHash();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        MapValidation::validate(file, hash, MapLimits::standard, false, false, std::nullopt, std::nullopt));
  perPackageByte(state);
}

}  // namespace

BENCHMARK(BM_Floor_InflateAndSHA256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Whole_CheckData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage_ReadMapJSON)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage_Canonical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage_LumpDigests)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage_CityFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage_Signatures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage_RuleChecks)->Unit(benchmark::kMillisecond);
