// bench-links: TavikCore
// Game messages per second through a peer node's intake on one core: a
// linked peer's gossip frame is checked against the node's defences, its
// signature verified, the item kept in the gossip store, fanned out to the
// other linked riders on the map and handed to the game's intake, which
// tests its freshness, decodes it and tests its plausibility before the host
// sees it. Beside it, the bare Ed25519 verification of the same frames, the
// floor of that work.
#include <benchmark/benchmark.h>

#include "TavikCore/Peer/PeerNode.h"
#include "TavikNet/Transport/MemorySwitch.h"
#include "TavikNet/tests/MeshTestSupport.h"
#include "TavikWire/Messages/JSONWire.h"

namespace {

using namespace tavik;

constexpr int benchBits = 4;
constexpr double wallAt = 1.7e9;
constexpr std::int64_t framesMade = 20000;

PeerCard benchCard(const Identity& id) {
  PeerCard card;
  card.name = "Bench";
  card.app = "tavik/1.1";
  card.network = "bench";
  card.pow = id.nonce();
  return card;
}

// Crossings signed by 64 writers, each frame different.
const std::vector<Bytes>& frames() {
  static const std::vector<Bytes> made = [] {
    std::vector<Identity> writers;
    for (int i = 0; i < 64; ++i) writers.push_back(Identity::generate(benchBits));
    std::vector<Bytes> out;
    for (std::int64_t i = 0; i < framesMade; ++i) {
      CrossingMsg msg{42, CrossingMsg::Kind::lap, 0, i % 1000 + 1, static_cast<double>(i)};
      GossipItem item{GameTopics::raw(GameTopic::crossing), GameTopics::scope(GameTopic::crossing), 3,
                      std::nullopt, JSONWire::encode(msg)};
      out.push_back(MeshNode::sign(item, writers[i % writers.size()], PeerNode::milliseconds(wallAt - 1)));
    }
    return out;
  }();
  return made;
}

// One receiving node linked to four riders on the same map. Once linked the
// switch drops every datagram: the fan-out's sends are made and counted, but
// the riders do no work inside the measurement.
struct Riders {
  double clock = 1000;
  std::shared_ptr<MemorySwitch> net = MemorySwitch::make(0.02, 0, 0, 3);
  std::shared_ptr<NodeQueue> queue = NodeQueue::inlineQueue();
  std::vector<std::shared_ptr<MemoryTransport>> transports;
  std::vector<std::shared_ptr<PeerNode>> nodes;
  std::int64_t events = 0;

  Riders() {
    for (int i = 0; i < 5; ++i) {
      auto transport = net->makeTransport(MemorySwitch::NAT::open, false, false);
      transport->now = [this] { return clock; };
      PeerNode::Config config;
      config.network = "bench";
      config.useDHT = false;  // no public bootstrap hosts and no DNS-SD here
      config.useLAN = false;
      config.autoTick = false;
      config.powBits = benchBits;
      Identity id = Identity::generate(benchBits);
      auto node = PeerNode::make(
          id, benchCard(id), config, transport, queue, [this] { return clock; }, [] { return wallAt; });
      RiderState state;
      state.map = 3;
      node->setLocal(state);
      node->start();
      if (!nodes.empty()) node->connect({transports.front()->endpoint()});
      transports.push_back(transport);
      nodes.push_back(node);
    }
    nodes.front()->onEvent = [this](const NetEvent& e) { events += e.kind() == NetEvent::Kind::crossing; };
    for (int i = 0; i < 100; ++i) {
      clock += 0.05;
      net->deliver(clock);
      for (auto& n : nodes) n->tick();
    }
    net->loss = 1;
  }
};

void IntakeOfCrossings(benchmark::State& state) {
  const auto& made = frames();
  Riders riders;
  PeerNode& node = *riders.nodes.front();
  MeshNodeTestAccess mesh(node.mesh());
  Bytes from = riders.nodes[1]->identity().publicKey();
  auto linked = node.mesh().linkedPeers().size();
  std::size_t i = 0;
  Bytes payload;
  for (auto _ : state) {
    // Every budget refills between items: this measures work, not refusals.
    riders.clock += 1;
    const Bytes& frame = made[i++ % made.size()];
    payload.assign(1, 3);  // hops left
    payload.insert(payload.end(), frame.begin(), frame.end());
    mesh.receiveGossip(payload, from);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["reported"] = static_cast<double>(riders.events);
  state.counters["linked"] = static_cast<double>(linked);
}

void BareVerifyOfTheSameFrames(benchmark::State& state) {
  const auto& made = frames();
  std::size_t i = 0;
  for (auto _ : state) {
    auto opened = Wire::peek(made[i++ % made.size()]);
    benchmark::DoNotOptimize(Wire::verify(*opened));
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

// Each frame is new to the node only once, so runs stay within the frames made.
BENCHMARK(IntakeOfCrossings)->Iterations(framesMade);
BENCHMARK(BareVerifyOfTheSameFrames)->Iterations(framesMade);
