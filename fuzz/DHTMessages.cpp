// fuzz-links: TavikNet
// DHT datagrams come from anyone on the internet: the bencode reader takes any
// bytes within its depth and length limits, what it accepts writes back to a
// value that reads the same, and a DHT node handles any datagram without
// harm, including answers to a query it is waiting for.
#include <cstdlib>

#include "TavikNet/Discovery/MainlineDHT.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavik;
  ByteView bytes(data, size);
  if (auto value = Bencode::decode(bytes)) {
    if (Bencode::decode(Bencode::encode(*value)) != value) std::abort();
  }
  Endpoint router = Endpoint::v4(0xC6120001, 6881);
  Bytes transaction;
  MainlineDHT dht(
      Endpoint::Family::v4, [] { return 100.0; },
      [&](ByteView sent, const Endpoint&) {
        auto query = Bencode::decode(sent);
        if (!query || !(*query)["t"] || !(*query)["t"]->bytes()) std::abort();
        transaction = *(*query)["t"]->bytes();
      });
  dht.bootstrap({router}, {});
  dht.lookup(Bytes(20, 7), true);
  dht.handle(bytes, router);
  // The same datagram made to answer the pending query, when it parses.
  if (auto value = Bencode::decode(bytes); value && value->dict() && !transaction.empty()) {
    BValue::Dict answer = *value->dict();
    answer["t"] = transaction;
    answer["y"] = BValue::text("r");
    dht.handle(Bencode::encode(BValue(answer)), router);
  }
  dht.tick();
  return 0;
}
