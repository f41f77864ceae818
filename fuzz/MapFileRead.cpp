// fuzz-links: TavikCore
// Any bytes either read as a map.json or fail with a MapDecodeError; a map
// that reads writes canonical bytes that read back to the same map and the
// same bytes. The same bytes go through the roads JSON reader too.
#include <cstdlib>

#include "TavikCore/Model/MapFile.h"
#include "TavikCore/Model/MapIsland.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  const ByteView bytes(data, size);
  try {
    std::vector<MapIssue> warnings;
    const MapFile map = MapFile::fromData(bytes, warnings);
    const Bytes canonical = map.canonicalData();
    std::vector<MapIssue> again;
    const MapFile back = MapFile::fromData(canonical, again);
    if (!again.empty() || back.canonicalData() != canonical) std::abort();
    if (auto island = back.world.island()) MapFile::networkFromRoadsJSON(island->networkJSON, "island");
  } catch (const MapDecodeError&) {
  }
  try {
    MapFile::networkFromRoadsJSON(bytes, "roads.json");
  } catch (const MapDecodeError&) {
  } catch (const JSONParseError&) {
  }
  return 0;
}
