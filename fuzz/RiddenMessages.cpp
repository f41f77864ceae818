// fuzz-links: TavikCore
// A ridden-course body from a peer: nothing throws, and a message that reads
// writes back to bytes that read to an equal message.
#include <cstdint>
#include <cstdlib>

#include "TavikCore/Ledger/RiddenMsg.h"
#include "TavikWire/Messages/JSONWire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavik;
  const auto ridden = JSONWire::decode<RiddenMsg>(tavik::ByteView(data, size));
  if (!ridden) return 0;
  (void)ridden->isPlausible();
  (void)ridden->key();
  const Bytes again = JSONWire::encode(*ridden);
  if (!again.empty() && JSONWire::decode<RiddenMsg>(again) != ridden) std::abort();
  return 0;
}
