// fuzz-links: TavikWorld
// Any bytes read as a city file or a street-detail file either give a
// record or are refused with the reader's own error; whatever reads is then
// laid into world space without a fault, and far-flung cities are refused.
#include <cstdlib>

#include "TavikWorld/City/CityData.h"
#include "TavikWorld/City/CityDetail.h"
#include "TavikWorld/City/CityWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  ByteView bytes(data, size);
  RouteDesign design;
  design.dataSize = 1000;
  RouteMap map;
  map.scale = 2000;
  map.centre = {1000, 1000};
  try {
    CityData city = CityData::read(bytes);
    auto world = CityWorld::build(city, design, map);
    if (world && world->buildingsIndex.polys.size() != world->buildings.size()) std::abort();
  } catch (const CityData::Unreadable&) {
  }
  try {
    CityDetail detail = CityDetail::read(bytes);
    CityDetail::World placed(detail, 2, [](Point2 p) {
      return GroundPoint{static_cast<float>(p.x * 2 - 1000), static_cast<float>(p.y * 2 - 1000)};
    });
    if (placed.shops.size() > detail.shops.size()) std::abort();
  } catch (const CityDetail::Unreadable&) {
  }
  return 0;
}
