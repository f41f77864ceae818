#pragma once
// A simulated network of mesh nodes on the in-memory switch, driven by a fake
// clock: every node shares one inline queue, so a run is single-threaded and
// repeats exactly.
#include <memory>
#include <vector>

#include "TavikNet/Mesh/MeshNode.h"
#include "TavikNet/Transport/MemorySwitch.h"

namespace tavik {

class MeshNodeTestAccess {
 public:
  explicit MeshNodeTestAccess(MeshNode& node) : n(node) {}
  MeshNode& n;
  MeshDefences& defences() { return n.defences_; }
  // The record archive.
  ArchiveRun& archive() { return n.archive_; }
  void receiveLedger(Wire::LinkKind kind, ByteView payload, const Bytes& from) {
    n.receiveLedger(kind, payload, from);
  }
  void sendBusy(Wire::LinkKind kind, double seconds, const Bytes& to) { n.sendBusy(kind, seconds, to); }
  bool isBusy(const Bytes& key, Wire::LinkKind kind, double now) const { return n.isBusy(key, kind, now); }
  ArchiveStatus archiveStatus() const { return n.archiveStatus(0.0); }
  void receiveOffer(const std::vector<ArchiveStore::Entry>& e, const Bytes& from) {
    n.receiveOffer(e, from, 0);
  }
  void intakeTick(double now) { n.intakeTick(now); }
  double intakeWait() const { return n.intakeWait(); }
  void archiveTidy(double now) { n.archiveTidy(now); }
  std::vector<ArchiveSlot> offerable(const Bytes& to, double now, double wall) {
    return n.offerable(to, n.archive_.sessions.at(to), now, wall);
  }
  void answerWant(const std::vector<ArchiveSlot>& slots, const Bytes& from) { n.answerWant(slots, from); }
  void offeredBusy(const Bytes& key, double until) { n.offeredBusy(key, until); }
  void serveWant(const std::vector<ArchiveSlot>& slots, const Bytes& from, double now) {
    n.serveWant(slots, from, now);
  }
  std::unordered_map<std::uint32_t, Bytes>& linkIndex() { return n.linkIndex_; }
  MeshNode::Peer& peer(const Bytes& key) { return n.peers_.at(key); }
  bool hasPeer(const Bytes& key) const { return n.peers_.contains(key); }
  std::uint32_t linkSalt() const { return n.linkSalt_; }
  const LinkExchange& exchange() const { return n.exchange_; }
  Bytes makeHello(bool padded, std::optional<Bytes> cookie, bool full) {
    return n.makeHello(padded, cookie, std::nullopt, full);
  }
  void noteTiming(const Bytes& key, std::uint64_t echo, std::uint64_t theirTime) {
    n.noteTiming(key, echo, theirTime);
  }
  void penalise(const Bytes& key, double points, double now) { n.penalise(key, points, now); }
  void noteProvisional(const Bytes& key) { n.noteProvisional(key); }
  void overAllowance(const Bytes& writer, std::uint64_t time, double now) {
    n.overAllowance(writer, time, now);
  }
  bool admitLinkPacket(const Bytes& key, Wire::LinkKind kind, ByteView payload, double now) {
    return n.admitLinkPacket(key, kind, payload, now);
  }
  void defenceUpkeep(double now) { n.defenceUpkeep(now); }
  void stepRates(double now) { n.stepRates(now); }
  void receive(ByteView data, const Endpoint& from) { n.receive(data, from); }
  std::size_t welcomeSize(std::uint64_t echo, const std::optional<Endpoint>& seen, bool full) {
    return n.welcomeSize(echo, seen, full);
  }
  static Bytes makeCookie(const Endpoint& e, ByteView sender, const MeshDefences::Key& key) {
    return MeshNode::makeCookie(e, sender, key);
  }
  void unlink(const Bytes& key, bool wanted) { n.unlink(key, wanted); }
  void insert(MeshNode::Peer record) { n.store(std::move(record)); }
  void chooseWanted(double now) { n.chooseWanted(now); }
  double score(const MeshNode::Peer& p, double now) const { return n.score(p, now); }
  void reachChanged() { n.reachChanged(); }
  NATKind natKind() const { return n.natKind(); }
  NetHealth health() const { return n.health(); }
  void noteSeen(const Endpoint& e, const Bytes& by) { n.noteSeen(e, by); }
  std::optional<double>& unsolicitedAt() { return n.unsolicitedAt_; }
  bool& everHeard() { return n.everHeard_; }
  void publishSnapshot(double now) { n.publishSnapshot(now); }
  std::optional<double> presenceInterval(const MeshNode::Peer& p) const { return n.presenceInterval(p); }
  void receivePresence(ByteView payload, std::uint32_t counter, const Bytes& from) {
    n.receivePresence(payload, counter, from);
  }
  std::uint8_t channel() const { return n.channel_; }
  int relayBudget() const { return n.relayBudget_; }
  double& lastStats() { return n.lastStats_; }
  MeshNode::Counters& counters() { return n.counters_; }
  // Discovery, peer exchange and gossip.
  GossipStore& store() { return n.store_; }
  MainlineDHT* dht4() { return n.dht4_.get(); }
  std::unordered_map<Endpoint, MeshNode::Probe>& probes() { return n.probes_; }
  void found(const std::vector<Endpoint>& e, const std::string& source) { n.found(e, source); }
  std::optional<PeerEntry> entry(const MeshNode::Peer& p) const { return n.entry(p); }
  std::vector<PeerEntry> entries(const MeshNode::Peer& target, std::size_t limit) const {
    return n.entries(target, limit);
  }
  void receivePeers(ByteView payload, const Bytes& from) { n.receivePeers(payload, from); }
  void receiveIntroduced(ByteView payload, const Bytes& from) { n.receiveIntroduced(payload, from); }
  void receiveGossip(ByteView payload, const Bytes& from) { n.receiveGossip(payload, from); }
  void crawl() { n.crawl(); }
  std::int64_t crawlIndex() const { return n.crawlIndex_; }
  void reportCache() { n.reportCache(); }
  Bytes networkHash() const { return n.networkHash(); }
  Bytes channelHash(std::uint8_t c) const { return n.channelHash(c); }
  std::map<Bytes, double>& lastLookup() { return n.lastLookup_; }
  const std::unordered_map<Endpoint, std::set<Bytes>>& selfSeen() const { return n.selfSeen_; }
  // Relays.
  std::unordered_map<Bytes, RelaySeat, BytesHash>& seats() { return n.seats_; }
  std::unordered_map<Bytes, RelayLease, BytesHash>& leases() { return n.leases_; }
  const RelayStats& relayStats() const { return n.relayStats_; }
  std::optional<Bytes> pickRelay(const MeshNode::Peer& p, const std::vector<Bytes>& among) const {
    return n.pickRelay(p, among);
  }
  bool mayRelay(const MeshNode::Peer& p, const std::vector<MeshNode::Peer>& relayed) const {
    return n.mayRelay(p, relayed);
  }
  void askForSeat(const Bytes& relay, double now) { n.askForSeat(relay, now); }
  void receiveRelayGrant(ByteView payload, const Bytes& from) { n.receiveRelayGrant(payload, from); }
  void receiveRelayFailed(ByteView payload, const Bytes& from) { n.receiveRelayFailed(payload, from); }
  void receiveRelayRequest(const Bytes& from) { n.receiveRelayRequest(from); }
  void receiveRelay(ByteView payload, const Bytes& from) { n.receiveRelay(payload, from, std::nullopt); }
  void receiveRelayed(ByteView payload, const Bytes& from, const Endpoint& e) {
    n.receiveRelayed(payload, from, e, std::nullopt);
  }
  void relayUpkeep(double now) { n.relayUpkeep(now); }
  void setRelayBudget(int budget) { n.relayBudget_ = budget; }
  void setChannel(std::uint8_t channel, float position) {
    n.channel_ = channel;
    n.position_ = position;
  }
};

// A signed hello from any identity, as an attacker or a test would make it.
inline Bytes forgedHello(const Identity& id, std::size_t payloadSize = 0,
                         std::optional<Bytes> cookie = std::nullopt, std::uint64_t time = 1,
                         std::string network = "test") {
  Handshake h;
  h.card = NodeCard{NodeRole::peer, std::move(network), "tests", id.nonce(), {}};
  h.exchange = LinkExchange().publicKey();
  h.linkSalt = 1;
  h.cookie = std::move(cookie);
  Bytes payload = h.encoded();
  if (payload.size() < payloadSize) payload.resize(payloadSize, 0);
  return Wire::seal(Wire::SignedKind::hello, payload, id, time);
}

struct MeshSim {
  static constexpr int testPowBits = 4;
  double clock = 1000;
  double wallStart = 1.7e9;
  std::shared_ptr<MemorySwitch> net = MemorySwitch::make(0.02, 0, 0, 7);
  std::shared_ptr<NodeQueue> queue = NodeQueue::inlineQueue();

  struct Node {
    std::shared_ptr<MemoryTransport> transport;
    std::shared_ptr<MeshNode> node;
    std::vector<MeshEvent> events;
    const Bytes& key() const { return node->identity().publicKey(); }
    Endpoint endpoint() const { return transport->endpoint(); }
    int count(MeshEvent::Kind kind, const Bytes& peer) const {
      int n = 0;
      for (const auto& e : events) n += e.kind == kind && e.key == peer;
      return n;
    }
    bool linkedTo(const Node& other) const {
      auto p = node->peer(other.key());
      return p && p->linked;
    }
    MeshNodeTestAccess access() { return MeshNodeTestAccess(*node); }
  };
  std::vector<std::unique_ptr<Node>> nodes;

  MeshConfig config(std::string network = "test") {
    MeshConfig c(std::move(network));
    c.autoTick = false;
    c.powBits = testPowBits;
    c.useDHT = false;
    c.useLAN = false;
    return c;
  }
  double wall() const { return wallStart + clock; }

  Node& add(NodeRole role = NodeRole::peer, std::optional<MemorySwitch::NAT> nat = MemorySwitch::NAT::open,
            std::optional<MeshConfig> settings = std::nullopt, int powBits = testPowBits) {
    auto node = std::make_unique<Node>();
    node->transport = net->makeTransport(nat, false, false);
    node->transport->now = [this] { return clock; };
    Identity id = Identity::generate(powBits);
    NodeCard card{role, "test", "tests", id.nonce(), {}};
    node->node = MeshNode::make(
        id, card, settings ? *settings : config(), node->transport, queue, [this] { return clock; },
        [this] { return wall(); });
    Node* raw = node.get();
    node->node->onEvent = [raw](const MeshEvent& e) { raw->events.push_back(e); };
    node->node->start();
    nodes.push_back(std::move(node));
    return *raw;
  }

  // Moves time on in 50 ms ticks, delivering datagrams and ticking every node.
  void run(double seconds) {
    double end = clock + seconds;
    while (clock < end - 1e-9) {
      clock += 0.05;
      net->deliver(clock);
      for (auto& n : nodes) n->node->tick();
    }
  }
  // Delivers what is due now without ticking.
  void deliver(double after = 0.05) {
    clock += after;
    net->deliver(clock);
  }
};

}  // namespace tavik
