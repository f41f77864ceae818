// fuzz-links: TavikCore
// A tally message body from a peer: a body that reads writes back to bytes
// that read to an equal message, and its subject's text parses back.
#include <cstdint>
#include <cstdlib>

#include "TavikCore/Ledger/TallyMsg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavik;
  const auto tally = TallyMsg::from(ByteView(data, size));
  if (!tally) return 0;
  const Bytes again = tally->encoded();
  if (again.empty() || TallyMsg::from(again) != tally) std::abort();
  if (TallySubject::parse(tally->subject().description()) != tally->subject()) std::abort();
  return 0;
}
