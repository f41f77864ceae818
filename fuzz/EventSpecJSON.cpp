// fuzz-links: TavikCore
// Any bytes either fail to read as an event or give one whose stored form
// reads back equal, with a race id, title and joining window.
#include <cstdlib>

#include "TavikCore/Race/EventSpec.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  try {
    const JSONValue json = JSONValue::parse(ByteView(data, size), JSONValue::ParseLimits{16, 10000, 4096});
    const EventSpec event = EventSpec::read(json);
    if (EventSpec::read(JSONValue::parse(event.json().canonicalText())) != event) std::abort();
    event.id();
    event.title();
    event.subtitle();
    event.isJoinable(event.start);
    event.categoryRaces();
    event.workoutPct(event.start);
  } catch (const JSONParseError&) {
  } catch (const MapDecodeError&) {
  }
  return 0;
}
