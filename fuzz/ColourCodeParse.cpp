// fuzz-links: TavikCore
// Any typed text is a colour of 24 bits or one of the problems; a colour
// written back as a hex code reads as the same colour.
#include <cstdlib>
#include <string_view>

#include "TavikCore/Racing/ColourCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  const auto result = ColourCode::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (const auto* colour = std::get_if<std::uint32_t>(&result)) {
    if (*colour > 0xFFFFFF) std::abort();
    if (ColourCode::colour(ColourCode::hex(*colour)) != *colour) std::abort();
    if (ColourCode::colour(ColourCode::rgb(*colour)) != *colour) std::abort();
  }
  return 0;
}
