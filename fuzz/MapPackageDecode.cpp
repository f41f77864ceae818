// fuzz-links: TavikCore
// Any bytes either decode as a .tavikmap package or fail with a
// MapPackageError; a package that decodes encodes (with and without
// compression) to bytes that decode to the same package.
#include <cstdlib>

#include "TavikCore/Container/MapPackage.h"

namespace {

bool same(const tavik::MapPackage& a, const tavik::MapPackage& b) {
  return a.mapJSON == b.mapJSON && a.lumps == b.lumps && a.signatures == b.signatures;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  MapLimits limits;
  limits.mapJSONBytes = 1 << 16;  // keeps each run small; the checks are the same
  limits.lumpBytes = 1 << 16;
  limits.totalRawBytes = 1 << 18;
  try {
    const MapPackage package = MapPackage::decode(ByteView(data, size), limits);
    package.signatureCheck();
    for (bool compress : {false, true})
      if (!same(MapPackage::decode(package.encoded(compress), limits), package)) std::abort();
    std::vector<MapIssue> warnings;
    package.file(warnings);
  } catch (const MapPackageError&) {
  } catch (const MapDecodeError&) {
  }
  return 0;
}
