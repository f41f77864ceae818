// bench-links: TavikCore simdjson
// Parse and canonical write of map-like documents, ours beside RapidJSON and
// (parse only) simdjson's DOM parser.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>

#include <map>
#include <random>

#include "TavikFoundation/JSON/JSONValue.h"

using namespace tavik;

namespace {

// A map.json-like document of about `targetBytes`: routes of road points,
// legs, streets and named places.
const Bytes& mapLikeDocument(std::size_t targetBytes) {
  static std::map<std::size_t, Bytes> cache;
  auto found = cache.find(targetBytes);
  if (found != cache.end()) return found->second;
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> coord(-20000, 20000);
  JSONArray routes;
  std::size_t approx = 0;
  for (int r = 0; approx < targetBytes; ++r) {
    JSONArray points, legs, streets;
    for (int i = 0; i < 2000; ++i)
      points.push_back(
          JSONValue::pt({std::round(coord(rng) * 100) / 100, std::round(coord(rng) * 100) / 100}));
    for (int i = 0; i < 40; ++i)
      legs.push_back(JSONValue::object({{"metres", JSONValue::number(100 + i * 7.5)},
                                        {"grade", JSONValue::number(std::round(coord(rng)) / 4000)},
                                        {"name", JSONValue::string("Col du Leg " + std::to_string(i))}}));
    for (int i = 0; i < 20; ++i)
      streets.push_back(
          JSONValue::object({{"u", JSONValue::number(i / 20.0)},
                             {"name", JSONValue::string("Rue \u00e9t\u00e9 " + std::to_string(i))}}));
    routes.push_back(JSONValue::object({{"id", JSONValue::string("route-" + std::to_string(r))},
                                        {"name", JSONValue::string("Route " + std::to_string(r))},
                                        {"points", JSONValue::array(std::move(points))},
                                        {"legs", JSONValue::array(std::move(legs))},
                                        {"streets", JSONValue::array(std::move(streets))},
                                        {"loop", JSONValue::boolean(true)}}));
    approx += 2000 * 20 + 40 * 50 + 20 * 30;
  }
  JSONValue doc =
      JSONValue::object({{"format", JSONValue::number(2)}, {"routes", JSONValue::array(std::move(routes))}});
  return cache.emplace(targetBytes, doc.prettyData()).first->second;
}

JSONValue::ParseLimits benchLimits() {
  return {48, 100'000'000, 65536};
}

void OursParse(benchmark::State& state) {
  const Bytes& doc = mapLikeDocument(static_cast<std::size_t>(state.range(0)) << 20);
  for (auto _ : state) benchmark::DoNotOptimize(JSONValue::parse(ByteView(doc), benchLimits()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

void RapidJSONParse(benchmark::State& state) {
  const Bytes& doc = mapLikeDocument(static_cast<std::size_t>(state.range(0)) << 20);
  std::string text(doc.begin(), doc.end());
  for (auto _ : state) {
    rapidjson::Document d;
    d.Parse<rapidjson::kParseFullPrecisionFlag>(text.c_str(), text.size());
    benchmark::DoNotOptimize(d.HasParseError());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

void SimdjsonParse(benchmark::State& state) {
  const Bytes& doc = mapLikeDocument(static_cast<std::size_t>(state.range(0)) << 20);
  simdjson::padded_string text(reinterpret_cast<const char*>(doc.data()), doc.size());
  simdjson::dom::parser parser;
  for (auto _ : state) {
    auto result = parser.parse(text);
    benchmark::DoNotOptimize(result.error());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

void OursCanonicalWrite(benchmark::State& state) {
  const Bytes& doc = mapLikeDocument(static_cast<std::size_t>(state.range(0)) << 20);
  JSONValue value = JSONValue::parse(ByteView(doc), benchLimits());
  std::size_t written = 0;
  for (auto _ : state) {
    Bytes out = value.canonicalData();
    written = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
}

void RapidJSONWrite(benchmark::State& state) {
  const Bytes& doc = mapLikeDocument(static_cast<std::size_t>(state.range(0)) << 20);
  std::string text(doc.begin(), doc.end());
  rapidjson::Document d;
  d.Parse<rapidjson::kParseFullPrecisionFlag>(text.c_str(), text.size());
  std::size_t written = 0;
  for (auto _ : state) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    d.Accept(writer);
    written = buffer.GetSize();
    benchmark::DoNotOptimize(buffer.GetString());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
}

}  // namespace

BENCHMARK(OursParse)->Arg(4)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(RapidJSONParse)->Arg(4)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(SimdjsonParse)->Arg(4)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(OursCanonicalWrite)->Arg(4)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(RapidJSONWrite)->Arg(4)->Arg(40)->Unit(benchmark::kMillisecond);
