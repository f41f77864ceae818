// bench-links: Tavik_Zaza simdjson
// An Overpass reply of about 100 MB in its real shape (buildings, roads,
// trees, land cover ways and multipolygons, coastline, places) classified
// into the scenery's world, beside the bare JSON parse of the same bytes
// with our parser and with simdjson's DOM parser.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <string>

#include "TavikCore/Ride/SeededRNG.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "Tavik_Zaza/Maker/OSMData.h"
#include "Tavik_Zaza/OSM/OSMWorld.h"

namespace {

using namespace tavik;

class ReplyWriter {
 public:
  explicit ReplyWriter(std::size_t target) : target_(target) { text_.reserve(target + 65536); }

  std::string build() {
    text_ = R"({"version": 0.6, "generator": "Overpass API", "elements": [)";
    while (text_.size() < target_) {
      switch (rng_.below(10)) {
        case 0:
        case 1:
        case 2:
        case 3:
          way(R"("building": "house", "building:levels": "2")", 5, true);
          break;
        case 4:
        case 5:
          way(R"("highway": "residential", "name": "Via Roma", "surface": "asphalt")", 12, false);
          break;
        case 6:
          node(R"("natural": "tree", "leaf_type": "broadleaved")");
          break;
        case 7:
          way(R"("landuse": "farmland")", 40, true);
          break;
        case 8:
          relation();
          break;
        default:
          node(R"("place": "village", "name": "Borgo", "population": "1 200")");
          break;
      }
    }
    text_ += "\n]}";
    return std::move(text_);
  }

 private:
  void latLon(double lat, double lon) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, R"({"lat": %.7f, "lon": %.7f})", lat, lon);
    text_ += buffer;
  }
  void geometry(int n, bool closed, double lat, double lon) {
    text_ += R"(, "geometry": [)";
    for (int i = 0; i < n; ++i) {
      if (i) text_ += ", ";
      double a = closed ? (i == n - 1 ? 0 : i * 6.2831853 / (n - 1)) : i * 0.3;
      latLon(lat + 0.0002 * std::sin(a) + (closed ? 0 : 0.0001 * i), lon + 0.0003 * std::cos(a));
    }
    text_ += "]";
  }
  void start(const char* type) {
    text_ += first_ ? "\n" : ",\n";
    first_ = false;
    text_ += R"({"type": ")";
    text_ += type;
    text_ += R"(", "id": )" + std::to_string(++id_);
  }
  double lat() { return 45 + rng_.below(100000) * 1e-6; }
  double lon() { return 7 + rng_.below(100000) * 1e-6; }
  void way(const char* tags, int n, bool closed) {
    start("way");
    text_ += R"(, "bounds": {"minlat": 45.0, "minlon": 7.0, "maxlat": 45.1, "maxlon": 7.1}, "nodes": [)";
    for (int i = 0; i < n; ++i)
      text_ += (i ? ", " : "") + std::to_string(closed && i == n - 1 ? id_ * 100 : id_ * 100 + i);
    text_ += "]";
    geometry(n, closed, lat(), lon());
    text_ += R"(, "tags": {)";
    text_ += tags;
    text_ += "}}";
  }
  void node(const char* tags) {
    start("node");
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, R"(, "lat": %.7f, "lon": %.7f)", lat(), lon());
    text_ += buffer;
    text_ += R"(, "tags": {)";
    text_ += tags;
    text_ += "}}";
  }
  void relation() {
    start("relation");
    text_ += R"(, "members": [)";
    double a = lat(), o = lon();
    const char* roles[] = {"outer", "inner"};
    for (int m = 0; m < 2; ++m) {
      text_ += m ? ", " : "";
      text_ +=
          R"({"type": "way", "ref": )" + std::to_string(id_ * 10 + m) + R"(, "role": ")" + roles[m] + "\"";
      geometry(30, true, a, o + m * 0.00001);
      text_ += "}";
    }
    text_ += R"(], "tags": {"landuse": "forest", "type": "multipolygon"}})";
  }

  std::size_t target_;
  std::string text_;
  SeededRNG rng_{42};
  std::int64_t id_ = 0;
  bool first_ = true;
};

const std::string& reply() {
  static const std::string text = ReplyWriter(100u * 1024 * 1024).build();
  return text;
}

const JSONValue::ParseLimits limits{.depth = 16, .values = 64'000'000, .stringBytes = 1'048'576};

void ClassifyIntoWorld(benchmark::State& state) {
  const auto& text = reply();
  OSMGeo geo{{45.05, 7.05}};
  for (auto _ : state) {
    OSMData data = OSMData::read(asBytes(text));
    OSMWorld world = OSMWorld::make(data, data, geo);
    benchmark::DoNotOptimize(world.buildings.size() + world.areas.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void ReadElementsOnly(benchmark::State& state) {
  const auto& text = reply();
  for (auto _ : state) benchmark::DoNotOptimize(OSMData::read(asBytes(text)).ways.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BareParseOurs(benchmark::State& state) {
  const auto& text = reply();
  for (auto _ : state) benchmark::DoNotOptimize(JSONValue::parse(text, limits));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BareParseSimdjson(benchmark::State& state) {
  const auto& text = reply();
  simdjson::dom::parser parser;
  simdjson::padded_string padded(text);
  for (auto _ : state) {
    auto doc = parser.parse(padded);
    benchmark::DoNotOptimize(doc.error());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(ClassifyIntoWorld)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadElementsOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BareParseOurs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BareParseSimdjson)->Unit(benchmark::kMillisecond)->Iterations(3);
