// fuzz-links: Tavik_Zaza
// Overpass replies over arbitrary bytes: the reply check never fails, and the
// reader gives data or a decoding error, never anything else.
#include <cstdint>
#include <cstdlib>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/JSON/MapDecodeError.h"
#include "Tavik_Zaza/Maker/OSMData.h"
#include "Tavik_Zaza/Maker/OverpassClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavik::ByteView bytes(data, size);
  tavik::OverpassClient::problem(bytes);
  try {
    tavik::OSMData read = tavik::OSMData::read(bytes);
    tavik::OSMData merged = read;
    merged.merge(read);
    if (merged.ways.size() > read.ways.size() || merged.nodes.size() > read.nodes.size()) std::abort();
    for (const auto& way : read.ways) way.closed();
  } catch (const tavik::JSONParseError&) {
  } catch (const tavik::MapDecodeError&) {
  }
  return 0;
}
