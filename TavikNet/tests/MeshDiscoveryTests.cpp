#include <gtest/gtest.h>

#include <queue>

#include "MeshTestSupport.h"
#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Discovery/SimulatedDHT.h"

namespace tavik {
namespace {

using NAT = MemorySwitch::NAT;

TEST(MeshDiscovery, SeedHostsTakeAPortOrTheDHTDefault) {
  using Parsed = std::optional<std::pair<std::string, std::uint16_t>>;
  EXPECT_EQ(MeshNode::seedHost("seed.example:9000"), (Parsed{{"seed.example", 9000}}));
  EXPECT_EQ(MeshNode::seedHost("seed.example"), (Parsed{{"seed.example", 6881}}));
  EXPECT_EQ(MeshNode::seedHost("seed.example:port"), (Parsed{{"seed.example", 6881}}));
  EXPECT_EQ(MeshNode::seedHost("seed.example:70000"), (Parsed{{"seed.example", 6881}}));
  EXPECT_EQ(MeshNode::seedHost(":::"), Parsed());
}

TEST(MeshDiscovery, InfoHashesNameTheNetworkAndItsChannels) {
  MeshSim sim;
  auto access = sim.add().access();
  auto sha1 = [](std::string_view text) {
    auto d = crypto::sha1(asBytes(text));
    return Bytes(d.begin(), d.end());
  };
  EXPECT_EQ(access.networkHash(), sha1("taviknet/test/net"));
  EXPECT_EQ(access.channelHash(7), sha1("taviknet/test/channel/7"));
}

TEST(MeshDiscovery, FoundEndpointsBecomeProbesWithinLimits) {
  MeshSim sim;
  auto& node = sim.add();
  auto access = node.access();
  Endpoint far = Endpoint::v4(0x2D200001, 6881);
  access.found({far, Endpoint::v4(0, 6881), Endpoint::v4(0x2D200002, 0)}, "dht");
  ASSERT_EQ(access.probes().size(), 1u);
  EXPECT_EQ(access.probes().at(far).source, "dht");
  access.probes().at(far).attempts = 6;
  access.found({far}, "lan");
  EXPECT_EQ(access.probes().at(far).attempts, 6);
  access.probes().at(far).attempts = 7;
  access.found({far}, "lan");
  EXPECT_EQ(access.probes().at(far).attempts, 0);
  EXPECT_EQ(access.probes().at(far).source, "dht");
  for (std::uint32_t i = 0; access.probes().size() < 2000; ++i)
    access.found({Endpoint::v4(0x2D300000 + i, 6881)}, "dht");
  access.found({Endpoint::v4(0x2D400000, 6881)}, "dht");
  EXPECT_EQ(access.probes().size(), 2000u);
  access.probes().at(far).attempts = 7;
  access.found({far}, "seed");
  EXPECT_EQ(access.probes().at(far).attempts, 0);
}

TEST(MeshDiscovery, WitnessesOfAnOwnEndpointAreCapped) {
  MeshSim sim;
  auto& node = sim.add();
  auto access = node.access();
  Endpoint seen = Endpoint::v4(0x2D500001, 40000);
  for (int i = 0; i < 500; ++i) access.noteSeen(seen, toBytes("dht 198.18.0." + std::to_string(i) + ":6881"));
  access.noteSeen(Endpoint::v4(0x2D500002, 40000), Bytes(32, 1));
  access.publishSnapshot(sim.clock);
  EXPECT_EQ(node.node->snapshot().publicEndpoints, std::vector<Endpoint>{seen});
  EXPECT_EQ(access.selfSeen().at(seen).size(), 64u);
}

TEST(MeshDiscovery, WithoutDHTOrHostsNothingIsResolvedOrMade) {
  MeshSim sim;
  auto access = sim.add().access();
  sim.run(3);
  EXPECT_EQ(access.dht4(), nullptr);
  EXPECT_FALSE(access.n.snapshot().dhtEnabled);
}

struct DHTMesh {
  MeshSim sim;
  std::unique_ptr<SimulatedDHT> dht;
  explicit DHTMesh(std::size_t nodes, std::size_t responders) {
    dht = std::make_unique<SimulatedDHT>(sim.net, responders, 12, 99);
    for (std::size_t i = 0; i < nodes; ++i) {
      MeshConfig config = sim.config();
      config.useDHT = true;
      config.dhtRouters = {};
      // Each node starts from a few saved DHT nodes of its own.
      config.cache.dhtNodes = dht->endpoints((i * 7) % responders, 4);
      sim.add(NodeRole::peer, i % 5 == 4 ? NAT::restricted : NAT::open, config);
    }
  }
  // Whether every node reaches every other over links.
  bool connected() {
    std::map<Bytes, std::size_t> index;
    for (std::size_t i = 0; i < sim.nodes.size(); ++i) index[sim.nodes[i]->key()] = i;
    std::vector<bool> met(sim.nodes.size());
    std::queue<std::size_t> next;
    next.push(0);
    met[0] = true;
    while (!next.empty()) {
      std::size_t at = next.front();
      next.pop();
      for (const auto& p : sim.nodes[at]->node->linkedPeers()) {
        auto it = index.find(p.key);
        if (it != index.end() && !met[it->second]) {
          met[it->second] = true;
          next.push(it->second);
        }
      }
    }
    return std::all_of(met.begin(), met.end(), [](bool m) { return m; });
  }
};

TEST(MeshDiscovery, FiftyNodesFindEachOtherThroughTheDHT) {
  DHTMesh mesh(50, 300);
  mesh.sim.run(40);
  int fromDHT = 0;
  for (auto& n : mesh.sim.nodes) {
    auto s = n->node->snapshot();
    EXPECT_TRUE(s.dht.bootstrapped);
    EXPECT_GT(s.dht.announces, 0);
    EXPECT_FALSE(n->node->linkedPeers().empty());
    for (const auto& p : n->node->linkedPeers()) fromDHT += p.source == "dht";
  }
  EXPECT_GT(fromDHT, 0);
  EXPECT_TRUE(mesh.connected());
  // Responders saw each node at its public address.
  auto& first = *mesh.sim.nodes[0];
  EXPECT_EQ(first.node->snapshot().publicEndpoints.front(), first.endpoint());
}

TEST(MeshDiscovery, LookupsFollowTheirIntervals) {
  DHTMesh mesh(1, 40);
  auto& node = *mesh.sim.nodes[0];
  auto access = node.access();
  mesh.sim.run(1.5);
  EXPECT_TRUE(access.lastLookup().empty());  // not before 1.5 s
  mesh.sim.run(0.1);
  Bytes key{4};
  Bytes hash = access.networkHash();
  key.insert(key.end(), hash.begin(), hash.end());
  ASSERT_TRUE(access.lastLookup().contains(key));
  double first = access.lastLookup().at(key);
  mesh.sim.run(24.9);
  EXPECT_EQ(access.lastLookup().at(key), first);
  mesh.sim.run(0.2);
  EXPECT_GT(access.lastLookup().at(key), first);
}

}  // namespace
}  // namespace tavik
