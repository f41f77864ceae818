// fuzz-links: TavikCore
// Any typed text reads as a race, a missing map, a newer format or nothing,
// never failing; a race's event is a private one that writes back to the
// same code.
#include <cstdlib>
#include <string_view>

#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Race/PrivateCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  PrivateCode::isComplete(text);
  PrivateCode::invite(text);
  const auto reading = PrivateCode::read(text);
  if (const auto* race = std::get_if<PrivateCode::Race>(&reading)) {
    const EventSpec& event = race->event;
    if (!event.isPrivate) std::abort();
    const std::string letters = PrivateCode::letters(text);
    if (letters.size() <= 12) {
      const auto design = event.design();
      if (!design) std::abort();
      const std::string again = PrivateCode::make(event.mode, design->index, event.laps, event.start,
                                                  static_cast<std::uint16_t>(event.nonce), event.waitFor);
      if (PrivateCode::decode(again) != event) std::abort();
    }
    event.id();
  }
  return 0;
}
