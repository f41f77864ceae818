// fuzz-links: TavikCore
// Any text either is no start time or one on a whole second that reads the
// same with spaces around it.
#include <cmath>
#include <cstdlib>
#include <string>

#include "TavikCore/Race/SpecialEvent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto date = SpecialEvent::parseDate(text);
  if (!date) return 0;
  if (std::floor(*date) != *date) std::abort();
  if (SpecialEvent::parseDate(" " + text + "\t") != date) std::abort();
  return 0;
}
