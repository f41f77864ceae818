// fuzz-links: TavikCore
// A tally subject text from a peer: a text that parses writes back to
// exactly itself.
#include <cstdint>
#include <cstdlib>

#include "TavikCore/Ledger/TallySubject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavik;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto subject = TallySubject::parse(text))
    if (subject->description() != text) std::abort();
  return 0;
}
