// fuzz-links: Tavik_Zaza
// GPX files over arbitrary bytes: the reader gives a track of at least four
// usable points or a refusal, never anything else.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "Tavik_Zaza/Maker/GPXTrack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    tavik::GPXTrack track = tavik::GPXTrack::parse(tavik::ByteView(data, size));
    if (track.points.size() < tavik::GPXTrack::leastPoints) std::abort();
    for (const auto& p : track.points)
      if (!(std::fabs(p.lat) <= 90 && std::fabs(p.lon) <= 180)) std::abort();
  } catch (const tavik::GPXError&) {
  }
  return 0;
}
