// bench-links: TavikCore
// Reading a props book at the placement limit, beside parsing the same bytes
// alone (the floor any reader stands on), and expanding a book into the most
// copies a map may ask for.
#include <benchmark/benchmark.h>

#include <string>

#include "TavikCore/Models/MapProps.h"
#include "TavikCore/Models/PropCopy.h"

namespace {

using namespace tavik;

// 20,000 placements of every kind, about 2.5 MB.
const std::string& fullBook() {
  static const std::string text = [] {
    std::string out = "{\"props\": [";
    for (int i = 0; i < 20'000; ++i) {
      std::string n = std::to_string(i % 1000);
      if (i) out += ",\n";
      switch (i % 4) {
        case 0:
          out += R"({"model": "gate-)" + n + R"(", "at": [)" + n + ".25, -" + n +
                 R"(.5], "yaw": 45, "lift": 0.5})";
          break;
        case 1:
          out += R"({"model": "base:tree", "scatter": {"centre": [)" + n + R"(, 0], "radius": 40, "count": 2},
                    "vary": {"scale": [0.8, 1.2], "tint": {"paint": ["#ff0000", "#00ff00", "#0000ff"]}}})";
          break;
        case 2:
          out +=
              R"({"scene": "hut", "along": {"route": "loop", "from": 0.1, "to": 0.9, "every": 25, "side": "both"}})";
          break;
        default:
          out += R"({"billboard": {"size": [4, 2], "image": "ad.png", "sides": 2}, "at": [0, 0]})";
      }
    }
    return out + "]}";
  }();
  return text;
}

void PropsRead(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MapProps::read(asBytes(fullBook())));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fullBook().size()));
}
BENCHMARK(PropsRead)->Unit(benchmark::kMillisecond);

void JSONParseOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(JSONValue::parse(asBytes(fullBook()), {8, 2'000'000, 256}));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fullBook().size()));
}
BENCHMARK(JSONParseOnly)->Unit(benchmark::kMillisecond);

class Ring : public PropRoad {
 public:
  double length() const override { return 20'000; }
  WorldPoint position(double d) const override { return {static_cast<float>(d), 0}; }
  WorldPoint direction(double) const override { return {1, 0}; }
  float height(double) const override { return 0; }
};

// Ten scatters of 5,000 with a varied tint, and a row along a 20 km road.
void PropsCopies(benchmark::State& state) {
  std::string text = "{\"props\": [";
  for (int i = 0; i < 10; ++i)
    text += R"({"model": "tree", "scatter": {"centre": [0, 0], "radius": 5000, "count": 5000, "seed": )" +
            std::to_string(i) +
            R"(}, "vary": {"scale": [0.5, 2], "tint": {"paint": ["#102030", "#405060"]}}},)";
  text += R"({"model": "post", "along": {"route": "loop", "every": 2, "side": "both"}}]})";
  MapProps::Limits limits;
  limits.copies = 50'001;
  MapProps book = MapProps::read(asBytes(text), limits);
  Ring ring;
  MapProps::Roads roads{{"loop", &ring}};
  auto world = [](Point2 p) { return WorldPoint{static_cast<float>(p.x), static_cast<float>(p.y)}; };
  auto onRoad = [](WorldPoint p) { return p.z > -3 && p.z < 3; };
  auto segment = [](const std::string&) { return std::optional<float>(); };
  std::size_t copies = 0;
  for (auto _ : state) {
    auto out = book.copies(world, roads, onRoad, segment, 70'000);
    copies = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["copies"] = static_cast<double>(copies);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(copies));
}
BENCHMARK(PropsCopies)->Unit(benchmark::kMillisecond);

}  // namespace
