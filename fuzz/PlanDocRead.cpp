// fuzz-links: Tavik_Zaza
// The plan's forgiving reader over arbitrary map files: whatever parses as
// JSON reads as a document whose lists match the JSON lists, never a crash.
#include <cstdint>
#include <cstdlib>

#include "Tavik_Zaza/Plan/PlanDoc.h"
#include "Tavik_Zaza/Plan/RouteCurve.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavik::JSONValue value;
  try {
    value = tavik::JSONValue::parse(tavik::ByteView(data, size));
  } catch (const tavik::JSONParseError&) {
    return 0;
  }
  tavik::PlanDoc doc = tavik::PlanDoc::read(value, value, value, value);
  if (doc.roads.size() != doc.roadBounds.size()) std::abort();
  for (const auto& route : doc.routes) {
    tavik::RouteCurve curve(route.points, route.startAt);
    curve.point(0.5);
    curve.nearest({0, 0});
  }
  doc.extent();
  return 0;
}
