#pragma once
// A population of DHT nodes on the simulated switch, standing in for the
// public DHT in tests and benchmarks: each answers pings, "find_node",
// "get_peers" (with the peers announced to it, the nodes it knows nearest the
// target and a token) and "announce_peer", and reports the sender's address
// under "ip".
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "TavikNet/Discovery/MainlineDHT.h"
#include "TavikNet/Transport/MemorySwitch.h"

namespace tavik {

class SimulatedDHT {
 public:
  struct Responder {
    Bytes id;
    std::shared_ptr<MemoryTransport> transport;
    std::vector<std::size_t> known;  // indexes of the nodes this one knows
    std::map<Bytes, std::set<Endpoint>> peers;
    std::int64_t queries = 0;
  };

  // `count` nodes, each knowing `known` others drawn by `seed` plus its
  // nearest neighbours by id, so lookups converge as on the real DHT.
  SimulatedDHT(std::shared_ptr<MemorySwitch> net, std::size_t count, std::size_t known, std::uint64_t seed);

  std::vector<Endpoint> endpoints(std::size_t first, std::size_t count) const;
  const std::vector<Responder>& responders() const { return responders_; }
  std::int64_t queries() const;

 private:
  void answer(std::size_t index, ByteView data, const Endpoint& from);
  Bytes nearest(std::size_t index, const Bytes& target) const;

  std::shared_ptr<MemorySwitch> net_;
  std::vector<Responder> responders_;
};

}  // namespace tavik
