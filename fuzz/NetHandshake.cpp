// fuzz-links: TavikNet
// The handshake of every hello and welcome is decoded before its signature is
// checked, so it meets raw attacker bytes: it must refuse cleanly, and what it
// accepts must encode to a form that decodes back to the same handshake.
#include <cstdlib>

#include "TavikNet/Wire/Handshake.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavik;
  auto handshake = Handshake::decode(tavik::ByteView(data, size));
  if (!handshake) return 0;
  // A withheld profile is never sent, whatever bytes a sender put there.
  if (handshake->withheld) handshake->card.profile.clear();
  auto again = Handshake::decode(handshake->encoded());
  if (!again || !(*again == *handshake)) std::abort();
  return 0;
}
