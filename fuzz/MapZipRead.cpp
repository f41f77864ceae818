// fuzz-links: TavikCore
// The zip reader and the .tavikwad decoder over arbitrary archive bytes: every
// input is read or refused with a ZipError, and whatever reads writes back to
// an archive that reads the same.
#include <cstdint>
#include <cstdlib>

#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Container/MapZip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavik::ByteView bytes(data, size);
  tavik::MapZip::Limits limits;
  limits.totalRawBytes = 8 << 20;  // keep each run small; the checks are the same
  try {
    auto files = tavik::MapZip::read(bytes, limits);
    if (tavik::MapZip::read(tavik::MapZip::write(files), limits) != files) std::abort();
  } catch (const tavik::MapZip::ZipError&) {
  }
  tavik::MapWadLimits wadLimits;
  wadLimits.zip = limits;
  try {
    tavik::MapWad::decode(bytes, wadLimits);
  } catch (const tavik::MapWadError&) {
  }
  return 0;
}
