// fuzz-links: TavikNet
// Summaries, id ranges and wants arrive from linked peers: the decoders take
// any bytes, and what they accept encodes back to the bytes they read.
#include <cstdlib>

#include "TavikNet/Gossip/GossipStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavik;
  ByteView bytes(data, size);
  if (auto summary = GossipStore::decodeSummary(bytes); summary && summary->digests.size() <= 80) {
    Bytes again = GossipStore::encode(summary->digests, summary->channel);
    if (GossipStore::decodeSummary(again) != summary) std::abort();
  }
  if (auto range = GossipStore::decodeRange(bytes)) {
    if (GossipStore::decodeRange(GossipStore::encode(range->range, range->channel)) != range) std::abort();
  }
  auto wanted = GossipStore::decodeWanted(bytes);
  if (GossipStore::decodeWanted(GossipStore::encodeWanted(wanted, 255)) != wanted) std::abort();
  return 0;
}
