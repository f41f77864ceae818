#pragma once
// Peer nodes on the in-memory switch, driven by a fake clock and a fake wall
// clock: every node shares one inline queue, so a run is single-threaded and
// repeats exactly.
#include <memory>
#include <vector>

#include "TavikCore/Peer/PeerNode.h"
#include "TavikNet/Transport/MemorySwitch.h"
#include "TavikWire/Messages/JSONWire.h"

namespace tavik {

class PeerNodeTestAccess {
 public:
  explicit PeerNodeTestAccess(PeerNode& node) : n(node) {}
  PeerNode& n;
  void handle(const MeshEvent& event) { n.handle(event); }
  void handleArchive(const ArchiveEvent& event) { n.handleArchive(event); }
  std::optional<PeerCard> card(const NodeCard& card) { return n.card(card); }
  NetSnapshot snapshot(const MeshSnapshot& mesh) { return n.snapshot(mesh); }
  std::size_t cachedCards() const {
    std::lock_guard lock(n.cardsLock_);
    return n.cards_.size();
  }
};

inline PeerCard testCard(std::string name, std::uint64_t pow, std::string network = "test") {
  PeerCard card;
  card.name = std::move(name);
  card.flag = "nz";
  card.category = "B";
  card.massKg = 72;
  card.app = std::string(TavikNetwork::appVersion);
  card.network = std::move(network);
  card.pow = pow;
  return card;
}

inline ResultMsg raceResult(std::uint64_t race, std::optional<std::int64_t> place = std::nullopt) {
  ResultMsg r;
  r.race = race;
  r.map = "zaza-one";
  r.mode = "race";
  r.name = "Ana";
  r.laps = 3;
  r.place = place;
  return r;
}

struct PeerSim {
  static constexpr int testPowBits = 4;
  double clock = 1000;
  double wall = 1.7e9;
  std::shared_ptr<MemorySwitch> net = MemorySwitch::make(0.02, 0, 0, 11);
  std::shared_ptr<NodeQueue> queue = NodeQueue::inlineQueue();

  struct Node {
    std::shared_ptr<MemoryTransport> transport;
    std::shared_ptr<PeerNode> node;
    std::vector<NetEvent> events;
    const Bytes& key() const { return node->identity().publicKey(); }
    Endpoint endpoint() const { return transport->endpoint(); }
    template <class Case>
    std::vector<Case> seen() const {
      std::vector<Case> out;
      for (const auto& e : events)
        if (auto c = e.as<Case>()) out.push_back(*c);
      return out;
    }
  };
  std::vector<std::unique_ptr<Node>> nodes;

  PeerNode::Config config() const {
    PeerNode::Config c;
    c.network = "test";
    c.autoTick = false;
    c.powBits = testPowBits;
    c.useDHT = false;
    c.useLAN = false;
    return c;
  }

  Node& add(std::optional<PeerNode::Config> settings = std::nullopt, std::string name = "Rider") {
    auto node = std::make_unique<Node>();
    node->transport = net->makeTransport(MemorySwitch::NAT::open, false, false);
    node->transport->now = [this] { return clock; };
    Identity id = Identity::generate(testPowBits);
    node->node = PeerNode::make(
        id, testCard(name, id.nonce()), settings ? *settings : config(), node->transport, queue,
        [this] { return clock; }, [this] { return wall; });
    Node* raw = node.get();
    node->node->onEvent = [raw](const NetEvent& e) { raw->events.push_back(e); };
    node->node->start();
    nodes.push_back(std::move(node));
    return *raw;
  }

  // Moves both clocks on in 50 ms ticks, delivering datagrams and ticking
  // every node.
  void run(double seconds) {
    double end = clock + seconds;
    while (clock < end - 1e-9) {
      clock += 0.05;
      wall += 0.05;
      net->deliver(clock);
      for (auto& n : nodes) n->node->tick();
    }
  }
  // Links every node to the first.
  void linkAll(double seconds = 5) {
    std::vector<Endpoint> first{nodes.front()->endpoint()};
    for (std::size_t i = 1; i < nodes.size(); ++i) nodes[i]->node->connect(first);
    run(seconds);
  }
};

}  // namespace tavik
