// fuzz-links: TavikNet
// Peer lists and gossip items arrive from linked peers: both decoders take
// any bytes, and what they accept re-encodes to an equal value.
#include <cstdlib>

#include "TavikNet/Wire/GossipItem.h"
#include "TavikNet/Wire/PeerEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavik;
  ByteView bytes(data, size);
  auto entries = PeerEntry::decode(bytes);
  auto encoded = PeerEntry::encode(entries, 1 << 20);
  if (encoded.count != static_cast<int>(entries.size()) || PeerEntry::decode(encoded.data) != entries)
    std::abort();
  if (auto item = GossipItem::decode(bytes)) {
    if (GossipItem::decode(item->encoded()) != item) std::abort();
  }
  GossipItem::peek(bytes);
  return 0;
}
