// bench-links: TavikCore
// Reading theme.json: the whole reader beside the bare parse of the same
// bytes, for a typical theme and for one with every zone the caps allow.
#include <benchmark/benchmark.h>

#include <string>

#include "TavikCore/Theme/MapTheme.h"

using namespace tavik;

namespace {

const MapTheme::TextureNames textures{"grass", "rock", "sky", "a", "b"};

const std::string look =
    R"("music":"dark","sky":{"zenith":"#010203","horizon":"#a0b0c0","stars":true,"height":40},
 "sun":{"color":"#ffffff","strength":1.2,"height":30,"from":90},"ambient":{"color":"#101010","strength":0.5},
 "fog":{"color":"#202020","near":100,"far":3000},"road":{"color":"#333333","edge":"#ffffff","tile":10},
 "water":{"color":"#0000ff","glow":0,"flow":1})";

const std::string& typicalTheme() {
  static const std::string text =
      R"({"time":["night","day"],"weather":"rain","youWear":"knight",)" + look +
      R"(,"ground":{"layers":[{"texture":"grass","normal":"a"},{"texture":"rock","from":30}]},
 "plants":{"birch":"none","pine":"my-pine"},
 "zones":[{"route":"r","from":0.9,"to":0.1,"music":"bright","gate":{"at":"both"}},
          {"route":"r","from":0.2,"to":0.4,"indoors":{"lamps":"#ffee00"},"sky":{"texture":"sky"}}],
 "shading":{"build":{"photos":"base:atlas","materials":{"brick":{"tile":3},"slate":{}}}}})";
  return text;
}

// 32 zones, each with a full look, spread so no route passes its caps.
const std::string& fullZonesTheme() {
  static const std::string text = [] {
    std::string zones;
    for (int i = 0; i < MapTheme::maxZones; ++i)
      zones += std::string(i ? "," : "") + R"({"route":"r)" + std::to_string(i) +
               R"(","from":0.25,"to":0.75,)" + look + R"(,"indoors":{},"gate":{"at":"end"}})";
    return R"({"ground":{"kinds":{"grass":{"texture":"grass"},"rock":{"texture":"rock"}}},"zones":[)" +
           zones + "]}";
  }();
  return text;
}

void themeRead(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    auto result = MapTheme::read(asBytes(text), textures, std::nullopt, "theme.json");
    if (!result.theme) state.SkipWithError("the theme did not read");
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void parseOnly(benchmark::State& state, const std::string& text) {
  for (auto _ : state) benchmark::DoNotOptimize(JSONValue::parse(asBytes(text), MapTheme::parseLimits));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ThemeRead_Typical(benchmark::State& state) {
  themeRead(state, typicalTheme());
}
void BM_JSONParse_Typical(benchmark::State& state) {
  parseOnly(state, typicalTheme());
}
void BM_ThemeRead_FullZones(benchmark::State& state) {
  themeRead(state, fullZonesTheme());
}
void BM_JSONParse_FullZones(benchmark::State& state) {
  parseOnly(state, fullZonesTheme());
}

}  // namespace

BENCHMARK(BM_ThemeRead_Typical);
BENCHMARK(BM_JSONParse_Typical);
BENCHMARK(BM_ThemeRead_FullZones);
BENCHMARK(BM_JSONParse_FullZones);
