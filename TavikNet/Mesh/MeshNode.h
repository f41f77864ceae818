#pragma once
// The peer of the mesh network: one object per running network identity. It
// links peers through signed hello and welcome handshakes and coded link
// frames, pings them, defends itself against floods and publishes snapshots.
// Every piece of its state belongs to one serial queue, the node queue; only
// the last published snapshot is read from other threads, under a lock.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "TavikNet/Archive/ArchiveWire.h"
#include "TavikNet/Bytes/BytesHash.h"
#include "TavikNet/Discovery/LocalDiscovery.h"
#include "TavikNet/Discovery/MainlineDHT.h"
#include "TavikNet/Gossip/GossipStore.h"
#include "TavikNet/Identity/Identity.h"
#include "TavikNet/Link/LinkExchange.h"
#include "TavikNet/Mesh/ArchiveRun.h"
#include "TavikNet/Mesh/HelloLog.h"
#include "TavikNet/Mesh/MeshConfig.h"
#include "TavikNet/Mesh/MeshDefences.h"
#include "TavikNet/Mesh/MeshPeerRecord.h"
#include "TavikNet/Mesh/MeshSnapshot.h"
#include "TavikNet/Mesh/RelaySeat.h"
#include "TavikNet/Transport/NodeQueue.h"
#include "TavikNet/Transport/PacketTransport.h"
#include "TavikNet/Wire/Handshake.h"
#include "TavikNet/Wire/PeerEntry.h"
#include "TavikNet/Wire/Wire.h"

namespace tavik {

class MeshNode : public std::enable_shared_from_this<MeshNode> {
 public:
  using Peer = MeshPeerRecord;
  using Probe = MeshProbe;
  using Defences = MeshDefences;
  using Clock = std::function<double()>;

  struct Counters {
    std::int64_t bytesIn = 0, bytesOut = 0, packetsIn = 0, packetsOut = 0, relayed = 0;
    // Own items whose gossip payload could never fit one packet.
    std::int64_t itemsTooLarge = 0;
  };
  struct Rates {
    std::int64_t bytesIn = 0, bytesOut = 0, packetsIn = 0, packetsOut = 0;
  };

  // Without a transport the node opens a UDP socket on the configured port
  // (throwing its NetError); without a queue it makes a threaded one labelled
  // "taviknet.node". `clock` is monotonic seconds, `wall` seconds since 1970.
  static std::shared_ptr<MeshNode> make(Identity identity, NodeCard card, MeshConfig config,
                                        std::shared_ptr<PacketTransport> transport,
                                        std::shared_ptr<NodeQueue> queue, Clock clock, Clock wall);
  ~MeshNode();

  // Public operations: queued on the node queue; they return at once.
  void start();
  void setLocal(std::uint8_t channel, float position, std::optional<Bytes> presence);
  void updateCard(NodeCard card);
  void connect(std::vector<Endpoint> endpoints);
  void setRelayBudget(int budget);
  // Gossip: signs and spreads an item written by this node, spreads a frame
  // it signed earlier, or passes any writer's frame on without keeping it.
  void publish(std::uint8_t topic, Bytes body, GossipItem::Scope scope, std::optional<Bytes> to);
  void publish(Bytes signedFrame);
  void forward(Bytes signedFrame, std::optional<Bytes> to, std::uint8_t hops);
  static Bytes sign(const GossipItem& item, const Identity& identity, std::uint64_t time);
  // A seed or router host text as a name and a port (6881 unless given).
  static std::optional<std::pair<std::string, std::uint16_t>> seedHost(const std::string& text);
  // Runs the stop work on the node queue and waits for it; called on the
  // node queue itself it runs at once instead of waiting for itself.
  void stop();
  // Runs one tick at once on the calling thread, for nodes made without
  // autoTick; call it where the node's other work runs.
  void tick();

  // Any thread.
  std::uint16_t port() const { return transport_->port(); }
  MeshSnapshot snapshot() const;
  const Identity& identity() const { return identity_; }
  const MeshConfig& config() const { return config_; }
  const std::shared_ptr<NodeQueue>& queue() const { return queue_; }

  // Set before start(); called on the node queue.
  std::function<void(const MeshEvent&)> onEvent;
  std::function<void(const NetCache&)> onCache;
  std::function<void(const ArchiveEvent&)> onArchive;

  // The record archive. Any thread: these check on the calling thread and
  // queue the rest; completions and events come on the node queue.
  std::optional<Bytes> record(const GossipItem& item);
  bool keep(const Bytes& signedRecord);
  void archivedEntries(std::function<void(std::vector<ArchiveStore::Entry>)> done);
  void archivedRecords(std::function<void(std::vector<Bytes>)> done);
  void fetch(const std::vector<Bytes>& slots);
  ArchiveStatus archiveStatus() const;
  static Bytes slot(ByteView writer, std::uint8_t topic, ByteView subject);
  // Node queue: an archive record heard in gossip; a server keeps it.
  void archiveHeard(const Bytes& raw, const Bytes& from);

  // Node queue only: views for the node's owner and its tests.
  std::optional<Peer> peer(const Bytes& key) const;
  std::vector<Peer> linkedPeers() const;
  const Defences& defences() const { return defences_; }
  const HelloLog& hellos() const { return hellos_; }
  const Counters& counters() const { return counters_; }
  const Rates& rates() const { return rates_; }
  bool running() const { return running_; }
  std::size_t probeCount() const { return probes_.size(); }
  bool willRelay() const;
  std::uint64_t wallMs() const;
  // Sends one link frame to a linked peer; callers keep the payload so the
  // frame stays within maxPacket (larger payloads are refused).
  bool sendLink(Wire::LinkKind kind, ByteView payload, const Bytes& to);
  // Greets one endpoint (a peer key when it is a known peer's); false only
  // when the greeting budget held the hello back.
  bool sendHello(const Endpoint& to, const std::optional<Bytes>& peer);
  void sendHelloToPeer(const Bytes& key);
  void penalise(const Bytes& key, double points, double now);
  static bool isImportant(ByteView packet);

 private:
  friend class MeshNodeTestAccess;  // tests reach the node's internal steps
  MeshNode(Identity identity, NodeCard card, MeshConfig config, std::shared_ptr<NodeQueue> queue, Clock clock,
           Clock wall);

  // Core (start, stop, tick).
  void startOnQueue();
  void stopOnQueue();
  void tickOnQueue();
  void scheduleTick();
  void prune(double now);
  void stepRates(double now);
  void publishSnapshot(double now);
  NATKind natKind() const;
  NetHealth health() const;
  double roleScale() const { return card_.role == NodeRole::peer ? 1 : 10; }
  Peer& store(Peer record) { return peers_.insert_or_assign(record.key, std::move(record)).first->second; }
  std::uint32_t myLinkFor(const Bytes& key) const;
  void raise(const MeshEvent& event) {
    if (onEvent) onEvent(event);
  }

  // Dispatch and sending.
  void receive(ByteView data, const Endpoint& from);
  void dispatch(ByteView data, const Endpoint& from, const std::optional<Bytes>& relayedBy);
  bool route(ByteView data, const Peer& peer);
  void raw(ByteView data, const Endpoint& to);
  bool sendViaRelay(ByteView data, const Bytes& target, const Bytes& relay);

  // Handshake.
  Handshake fill(const LinkExchange& exchange, bool withheld) const;
  Bytes makeHello(bool padded, const std::optional<Bytes>& cookie,
                  const std::optional<LinkExchange>& exchange, bool full);
  void noteSent(ByteView hello, const std::optional<Endpoint>& to, const LinkExchange& exchange,
                const std::optional<Bytes>& peer, bool full);
  LinkExchange sessionExchange(const Bytes& key);
  std::optional<LinkSecret> secretFor(const Peer& peer, ByteView theirs, const LinkExchange& mine) const;
  void adoptCard(const Handshake& handshake, Peer& peer) const;
  void adoptFields(const Handshake& handshake, Peer& peer) const;
  void merge(const std::vector<Endpoint>& endpoints, Peer& peer, bool fromLAN);
  void adopt(const Endpoint& endpoint, Peer& peer, double now);
  bool overLinkCap(const Handshake& handshake, const Peer& peer) const;
  bool overObserverCap(const Handshake& handshake) const;
  void receiveHello(const Wire::Signed& frame, const Handshake& handshake, const Endpoint& from,
                    const std::optional<Bytes>& relayedBy);
  void receiveWelcome(const Wire::Signed& frame, const Handshake& handshake, const Endpoint& from,
                      const std::optional<Bytes>& relayedBy);

  // Link frames.
  void receiveLink(const Wire::LinkFrame& frame, const Endpoint& from, const std::optional<Bytes>& relayedBy);
  void handleLink(const Wire::LinkFrame& frame, const Bytes& key, const Endpoint& from,
                  const std::optional<Bytes>& relayedBy);
  void sendPing(const Bytes& key);
  void noteTiming(const Bytes& key, std::uint64_t echo, std::uint64_t theirTime);
  void unlink(const Bytes& key, bool wanted);

  // Hello senders.
  bool cardGoes(const Bytes& key, bool proved) const;
  void sendCard(const Bytes& key, bool force);

  // Defences.
  bool admitGreeting(const Wire::Signed& frame, const Handshake& handshake, const Endpoint& from,
                     const std::optional<Bytes>& relayedBy, std::size_t size);
  std::size_t welcomeSize(std::uint64_t echo, const std::optional<Endpoint>& seen, bool full) const;
  static Bytes makeCookie(const Endpoint& endpoint, ByteView sender, const Defences::Key& key);
  void receiveCookie(ByteView data, const Endpoint& from);
  std::optional<Bytes> heldCookie(const Endpoint& endpoint) const;
  bool mayGreet(const Endpoint& endpoint, bool proved);
  void noteProvisional(const Bytes& key);
  void forgetProvisional(const Bytes& key);
  bool admitLinkPacket(const Bytes& key, Wire::LinkKind kind, ByteView payload, double now);
  void overAllowance(const Bytes& writer, std::uint64_t time, double now);
  void defenceUpkeep(double now);

  // Link upkeep and reach changes.
  std::optional<float> loopDistanceTo(const Peer& peer) const;
  bool isNear(const Peer& peer) const;
  double score(const Peer& peer, double now) const;
  std::vector<Bytes> usableRelays(const Peer& peer) const;
  std::optional<Bytes> pickRelay(const Peer& peer, const std::vector<Bytes>& among) const;
  bool mayRelay(const Peer& peer, const std::vector<Peer>& relayed) const;

  // Relays: the client side (leases, relayed links) and the relaying side
  // (seats).
  void relayLost(const Bytes& key, const Bytes& relay);
  void askForSeat(const Bytes& relay, double now);
  void receiveRelayGrant(ByteView payload, const Bytes& from);
  void receiveRelayDenied(const Bytes& from);
  void receiveRelayFailed(ByteView payload, const Bytes& from);
  void receiveRelayed(ByteView payload, const Bytes& from, const Endpoint& endpoint,
                      const std::optional<Bytes>& relayedBy);
  void relayUpkeep(double now);
  std::int64_t seatCapacity() const;
  void receiveRelayRequest(const Bytes& from);
  void receiveRelay(ByteView payload, const Bytes& from, const std::optional<Bytes>& relayedBy);
  void carry(const Bytes& holder, const Bytes& from, const Bytes& target, ByteView inner, double now);
  void refuse(RelayRefusal reason, const Bytes& target, const Bytes& to);
  void endLink(const Bytes& key);
  void chooseWanted(double now);
  void maintain(double now);
  void reachChanged();

  // Presence.
  float loopDistance(float other) const;
  std::optional<double> presenceInterval(const Peer& peer) const;
  void fanOut(double now);
  void receivePresence(ByteView payload, std::uint32_t counter, const Bytes& from);
  void chooseNearRelayed();

  // The record archive: run, own records, dispatch and shared sends.
  void archiveStart();
  void archiveStop();
  void archiveTick(double now);
  void archiveTidy(double now);
  void loadArchive();
  void keepOwn(const Bytes& raw);
  void trimOutbox();
  void saveAcks();
  void compactIfNeeded();
  ArchiveStatus archiveStatus(double now) const;
  void receiveLedger(Wire::LinkKind kind, ByteView payload, const Bytes& from);
  void answerDigests(const ArchiveWire::Digests& ask, const Bytes& from, double now);
  void answerEntries(const ArchiveWire::Entries& ask, const Bytes& from, double now);
  void receiveBusy(std::uint8_t kind, std::uint16_t seconds, const Bytes& from, double now);
  bool sendLedger(Wire::LinkKind kind, ByteView payload, const Bytes& to);
  std::vector<Bytes> linkedArchives() const;
  void want(const std::vector<ArchiveSlot>& slots, const Bytes& from, double now);
  void sendBusy(Wire::LinkKind kind, double seconds, const Bytes& to);
  bool isBusy(const Bytes& key, Wire::LinkKind kind, double now) const;
  void raiseArchived(const ArchivePolicy::Opened& opened);
  // Fetches and record intake.
  void fetchOnQueue(const std::vector<ArchiveSlot>& slots);
  void fetchTick(double now);
  void receiveRecords(const std::vector<Bytes>& raws, const Bytes& from, double now);
  void refuseUnopened(ByteView raw, const Bytes& from, double now);
  // A client's offers and deliveries.
  void clientTick(double now);
  std::vector<ArchiveSlot> offerable(const Bytes& to, const ArchiveRun::Session& session, double now,
                                     double wall) const;
  bool hasPendingWork(const Bytes& to, double wall) const;
  void sendWanted(double now);
  void answerWant(const std::vector<ArchiveSlot>& slots, const Bytes& from);
  void receiveAck(const std::vector<Bytes>& ids, const Bytes& from);
  void receiveHeldOffer(const std::vector<ArchiveStore::Entry>& entries, const Bytes& from);
  void offeredBusy(const Bytes& key, double until);
  void newRecordToOffer();
  // A server's intake, serving, inventory and sync.
  void receiveOffer(const std::vector<ArchiveStore::Entry>& entries, const Bytes& from, double now);
  void intakeTick(double now);
  double intakeWait() const;
  void serveWant(const std::vector<ArchiveSlot>& slots, const Bytes& from, double now);
  bool takeServe(const Bytes& key, double now);
  void inventoryTick(double now);
  void sendOffers(const std::vector<ArchiveStore::Entry>& entries, const Bytes& to);
  void syncTick(double now);
  void syncDigests(std::uint8_t level, std::uint16_t node, const std::vector<ArchiveStore::Digest>& digests,
                   const Bytes& from);
  void syncEntries(const ArchiveWire::Entries& answer, const Bytes& from);

  // The few discovery services the link layer needs.
  void found(const std::vector<Endpoint>& endpoints, const std::string& source);
  void tryProbes(double now);
  bool isSelf(const Endpoint& endpoint);
  std::vector<Endpoint> localEndpoints();
  void noteSeen(const Endpoint& endpoint, const Bytes& by);
  std::vector<Endpoint> publicEndpoints() const;
  std::vector<Endpoint> ownAddresses();
  static void noteVia(const Bytes& relay, Peer& peer);

  // Discovery driver: seeds, host names, the DHT and the local network.
  void startDiscovery();
  void resolved(const std::vector<Endpoint>& seeds, const std::vector<Endpoint>& routers);
  void restartDHT();
  std::unique_ptr<MainlineDHT> makeDHT(Endpoint::Family family);
  void lookups(double now);
  void lookupOn(MainlineDHT& dht, double now, const std::vector<Peer>& linked);
  bool lookupDue(MainlineDHT& dht, const Bytes& hash, double interval, double now, bool announce);
  Bytes networkHash() const;
  Bytes channelHash(std::uint8_t channel) const;

  // Peer exchange, introductions, crawl and the saved cache.
  std::optional<PeerEntry> entry(const Peer& peer) const;
  std::vector<PeerEntry> entries(const Peer& target, std::size_t limit) const;
  void exchangePeersIfDue(double now);
  void introduceNeighbours(const Bytes& key);
  void countLearned();
  bool mayLearn(const Bytes& key, const Bytes& from, double now);
  void receivePeers(ByteView payload, const Bytes& from);
  void answerGetPeers(const Bytes& requester);
  void crawl();
  void receiveIntroduce(ByteView payload, const Bytes& from);
  void receiveIntroduced(ByteView payload, const Bytes& from);
  void reportCache();

  // Gossip.
  void originate(const GossipItem& item);
  void originateSigned(const Bytes& frame);
  void flood(ByteView frame, const GossipItem& item, std::uint8_t hops, const std::optional<Bytes>& from,
             const Bytes& writer);
  void forwardOnQueue(const Bytes& frame, const std::optional<Bytes>& to, std::uint8_t hops);
  void receiveGossip(ByteView payload, const Bytes& from);
  void reconcile();
  void answerSummary(ByteView payload, const Bytes& from);
  void receiveIDs(ByteView payload, const Bytes& from);
  void receiveWant(ByteView payload, const Bytes& from);
  void sendItem(const GossipStore::ID& id, const Bytes& to);
  bool isEffectively(const GossipItem& item, std::uint8_t option) const;

  const Identity identity_;
  const MeshConfig config_;
  const std::shared_ptr<NodeQueue> queue_;
  std::shared_ptr<PacketTransport> transport_;
  const Clock clock_;
  const Clock wall_;
  const LinkExchange exchange_;
  const std::uint32_t linkSalt_;
  NodeCard card_;
  bool running_ = false;
  double startedAt_ = 0;
  struct Timer;
  std::shared_ptr<Timer> timer_;
  std::unordered_map<Bytes, Peer, BytesHash> peers_;
  std::unordered_map<std::uint32_t, Bytes> linkIndex_;
  std::unordered_map<Endpoint, Probe> probes_;
  HelloLog hellos_;
  double lastWanted_ = 0;
  std::uint8_t channel_ = 0;
  float position_ = 0;
  std::optional<Bytes> presence_;
  std::set<Bytes> nearRelayed_;
  ArchiveRun archive_{std::nullopt, false, 0};
  int relayBudget_;
  double lastRelayUpkeep_ = 0;
  double lastReconcile_ = 0;
  double lastCrawl_ = 0;
  double lastPrune_ = 0;
  double lastCache_ = 0;
  Defences defences_;
  bool actAsVersion09_ = false;
  std::unordered_map<Endpoint, std::set<Bytes>> selfSeen_;
  std::unordered_map<Endpoint, double> sentTo_;
  std::optional<double> unsolicitedAt_;
  bool everHeard_ = false;
  double lastRelayAt_ = never;
  double localCacheAt_ = never;
  std::vector<Endpoint> localCache_;
  Counters counters_;
  Rates rates_;
  double lastStats_ = 0;
  double lastSnapshot_ = 0;
  // Relays.
  std::unordered_map<Bytes, RelaySeat, BytesHash> seats_;
  std::unordered_map<Bytes, RelayLease, BytesHash> leases_;
  RelayStats relayStats_;
  std::unordered_map<Bytes, double, BytesHash> lastRefusalSent_;
  // The key of the last frame that passed its checks, so a relayed packet's
  // claimed origin is believed only once its own frame proves it.
  std::optional<Bytes> acceptedFrom_;
  // Discovery, peer exchange and gossip.
  std::vector<Endpoint> routers_;
  std::unique_ptr<MainlineDHT> dht4_;
  std::unique_ptr<MainlineDHT> dht6_;
  std::shared_ptr<LocalDiscovery> lan_;
  std::map<Bytes, double> lastLookup_;
  struct Learned {
    std::int64_t total = 0;
    std::unordered_map<Bytes, std::int64_t, BytesHash> by;
  } learned_;
  double lastPEX_ = 0;
  std::int64_t crawlIndex_ = 0;
  GossipStore store_{1200, 30};
  mutable std::mutex snapshotLock_;
  MeshSnapshot snapshot_;
};

}  // namespace tavik
