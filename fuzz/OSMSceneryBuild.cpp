// fuzz-links: Tavik_Zaza
// Overpass replies over arbitrary bytes, read into the scenery world and built
// into scenery (every layer but the drawn chart) along a fixed loop: the
// builders never fail and never crash, whatever the reply holds.
#include <cstdint>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/JSON/MapDecodeError.h"
#include "Tavik_Zaza/OSM/OSMBuild.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  OSMData reply;
  try {
    reply = OSMData::read(ByteView(data, size));
  } catch (const JSONParseError&) {
    return 0;
  } catch (const MapDecodeError&) {
    return 0;
  }
  const OSMWorld world = OSMWorld::make(reply, reply, OSMGeo{{45, 7}});
  OSMBuild build;
  build.request.name = "Fuzz Loop";
  build.request.geo.origin = {45, 7};
  build.request.box = {{-1000, -1000}, 2000};
  build.request.routes = {{{-300, -300}, {300, -300}, {300, 300}, {-300, 300}}};
  build.request.ground = [](Point2 p) -> std::optional<double> { return 100 + p.x / 100; };
  for (auto layer : OSMScenery::allLayers())
    if (layer != OSMScenery::Layer::chart) build.request.layers.insert(layer);
  build.build(world);
  return 0;
}
