// fuzz-links: TavikFoundation
// Any bytes either parse or fail with a JSONParseError; what parses writes
// canonical bytes that parse back to the same value and the same bytes.
#include <cstdlib>

#include "TavikFoundation/JSON/JSONValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  JSONValue::ParseLimits limits{64, 100000, 4096};
  try {
    JSONValue value = JSONValue::parse(ByteView(data, size), limits);
    Bytes canonical = value.canonicalData();
    JSONValue again = JSONValue::parse(ByteView(canonical), JSONValue::ParseLimits{64, 100000, 1 << 20});
    if (!(again == value) || again.canonicalData() != canonical) std::abort();
    value.prettyData();
  } catch (const JSONParseError&) {
  }
  return 0;
}
