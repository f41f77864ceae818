// fuzz-links: TavikCore
// Any bytes either are no status file or give specials that each pass the
// entry checks again and become events, with one problem line per entry left out.
#include <cstdlib>

#include "TavikCore/Race/EventSpec.h"
#include "TavikCore/Race/SpecialsFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  const auto reading = SpecialsFeed::read(ByteView(data, size));
  if (!reading) return 0;
  if (reading->specials.size() > SpecialEvent::maxCount) std::abort();
  for (const SpecialEvent& special : reading->specials) {
    if (special.id.empty() || special.title.empty()) std::abort();
    if (SpecialEvent::fromJSON(special.json()) != special) std::abort();
    special.event().id();
    special.resolved();
  }
  return 0;
}
