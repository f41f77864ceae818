// fuzz-links: TavikCore
// Any bytes, taken as a package's map.json and as a city file, give a report
// and never an exception: the validator never throws.
#include <cstdlib>

#include "TavikCore/Check/MapValidation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  try {
    const Bytes bytes(data, data + size);
    const MapPackage package{bytes, {{"city.json", bytes}}, {}};
    const MapReport report = MapValidation::check(package, MapLimits::standard, false);
    if (report.issues.empty()) std::abort();  // at least the lump or signature findings
    MapValidation::cityIssues(bytes, "city.json", MapLimits::standard);
  } catch (...) {
    std::abort();
  }
  return 0;
}
