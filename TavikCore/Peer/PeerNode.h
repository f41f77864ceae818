#pragma once
// The game's node on the peer-to-peer network. It owns one mesh node and adds
// the game's layer over it: the rider's card as the node card of the
// handshake, the rider's live state as presence, every game message as a
// gossip item under its topic (published, recorded in the archive or signed
// for later), the intake that turns what peers send into checked node
// events, and snapshots of the network for the screens.
//
// Every operation may be called from any thread; network work is queued on
// the mesh node's serial queue in call order, and node events are called on
// that queue. snapshot() never waits for the queue.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "TavikCore/Community/RideProof.h"
#include "TavikCore/Peer/NetEvent.h"
#include "TavikCore/Peer/NetSnapshot.h"
#include "TavikNet/Bytes/BytesHash.h"
#include "TavikNet/Identity/Identity.h"
#include "TavikNet/Mesh/MeshNode.h"
#include "TavikWire/Messages/GameTopic.h"
#include "TavikWire/Messages/PeerCard.h"
#include "TavikWire/Messages/RiderState.h"
#include "TavikWire/Messages/TavikNetwork.h"

namespace tavik {

class PeerNode : public std::enable_shared_from_this<PeerNode> {
 public:
  using Clock = std::function<double()>;

  // The settings a node is made with. Fields left out keep their defaults;
  // mesh() turns them into the mesh node's settings.
  struct Config {
    std::string network{TavikNetwork::main};
    std::uint16_t port = 0;  // 0: any free port
    bool useDHT = true;
    bool useLAN = true;
    int maxConnections = 40;
    std::vector<Endpoint> seeds;
    std::vector<std::string> seedHosts = TavikNetwork::seedHosts();  // "host:port" each
    std::vector<std::string> routerHosts;
    NetCache cache;
    std::optional<bool> relays;
    int relayBudget = 32000;
    int relayAllowance = 8000;
    // The lap length in metres of the map on a channel, when the map is known.
    std::function<std::optional<float>(std::uint8_t channel)> lapLength = [](std::uint8_t) {
      return std::optional<float>();
    };
    bool autoTick = true;
    // The work the node asks of others; it also caps the work a rating must show.
    int powBits = 20;
    // The signed-record archive's policy; a node with one keeps the ledger.
    std::optional<ArchivePolicy> archive;
    bool archives = false;  // serve the archive to others (only with a policy)
    std::optional<std::filesystem::path> archiveDirectory;

    MeshConfig mesh() const;
  };

  // Fails with the mesh node's error when it can't be made (for example when
  // the port can't be bound). Without a transport the mesh node opens its own
  // UDP socket; without a queue it makes its own serial queue. `clock` is
  // monotonic seconds, `wall` seconds since 1970.
  static std::shared_ptr<PeerNode> make(Identity identity, const PeerCard& card, Config config,
                                        std::shared_ptr<PacketTransport> transport = nullptr,
                                        std::shared_ptr<NodeQueue> queue = nullptr, Clock clock = uptime,
                                        Clock wall = now);
  // With the default settings.
  static std::shared_ptr<PeerNode> make(Identity identity, const PeerCard& card);
  static double uptime();
  static double now();

  PeerNode(const PeerNode&) = delete;
  PeerNode& operator=(const PeerNode&) = delete;

  const Identity& identity() const { return identity_; }
  const Config& config() const { return config_; }
  MeshNode& mesh() const { return *mesh_; }
  const std::shared_ptr<NodeQueue>& queue() const { return mesh_->queue(); }
  std::uint16_t port() const { return mesh_->port(); }

  // Where node events go, on the mesh node's queue. Set it before start().
  std::function<void(const NetEvent&)> onEvent;
  // The mesh node's own hook for the DHT nodes and anchors worth keeping for
  // the next start (store them with NetCacheStore).
  std::function<void(const NetCache&)>& onCache() { return mesh_->onCache; }

  void start() { mesh_->start(); }
  void stop() { mesh_->stop(); }
  void tick() { mesh_->tick(); }
  void connect(std::vector<Endpoint> endpoints) { mesh_->connect(std::move(endpoints)); }
  void setRelayBudget(int budget) { mesh_->setRelayBudget(budget); }

  bool keepsLedger() const { return config_.archive.has_value(); }
  ArchiveStatus archiveStatus() const { return mesh_->archiveStatus(); }
  // Asks the archive peers for the records in these 16-byte slots.
  void fetch(const std::vector<Bytes>& slots) { mesh_->fetch(slots); }
  // Passes a signed item frame on unchanged.
  void reshare(Bytes frame, std::optional<Bytes> to, std::uint8_t hops) {
    mesh_->forward(std::move(frame), std::move(to), hops);
  }
  NetSnapshot snapshot() const;

  // The local rider's live state every ride tick; nothing when off the road.
  void setLocal(const std::optional<RiderState>& state);
  // The map channel of the last state given; 0 for none.
  std::uint8_t channel() const;
  void updateCard(const PeerCard& card);
  static NodeCard nodeCard(const PeerCard& card);

  // Publishing: each returns at once.
  void publish(const CrossingMsg& msg);
  void sendThumbs(const Bytes& to, std::uint64_t race);
  void report(const ReportMsg& msg);
  void publish(const HideList& list);
  void publish(const StartMsg& msg);
  // Recorded and the record flooded on a node that keeps the ledger;
  // flooded as a plain item otherwise or when the archive refuses it.
  void publish(const ResultMsg& msg);
  // A best lap on a node that keeps the ledger is recorded and forwarded 3
  // hops, and the record comes back; any other lap is flooded.
  std::optional<Bytes> publish(const LapMsg& msg, bool best);
  // Recorded where the archive takes it, otherwise signed now; forwarded 3
  // hops either way. The caller keeps the frame to share it again later.
  // A message that can't be written as JSON (a number that isn't finite) is
  // neither sent nor recorded, and its frame comes back empty.
  Bytes publish(const RatingMsg& msg);
  // Records a ready item in the archive; the record, or nothing when the
  // archive doesn't take it or the body is empty. Nothing is flooded.
  std::optional<Bytes> record(const GossipItem& item);
  // The item the node builds for a message body of a topic: the topic's
  // scope, no addressee, and the node's channel (0 for ratings and tallies).
  GossipItem item(GameTopic topic, Bytes body) const;

  // Signers for frames made away from a running node. Times are seconds
  // since 1970; one before 1970 signs as 0, one past the range of 64-bit
  // milliseconds as the largest.
  static Bytes sign(const LapMsg& msg, std::uint8_t map, const Identity& identity, double at);
  static Bytes sign(const RatingMsg& msg, const Identity& identity, double at);
  static std::uint64_t milliseconds(double seconds);

  static constexpr std::size_t maxCachedCards = 4000;
  static constexpr std::uint8_t forwardHops = 3;

 private:
  friend class PeerNodeTestAccess;  // tests drive the intake and the card cache directly
  PeerNode(Identity identity, Config config, Clock wall);

  std::optional<PeerCard> card(const NodeCard& nodeCard) const;
  NetSnapshot snapshot(const MeshSnapshot& mesh) const;
  PeerSnapshot peerSnapshot(const MeshPeer& peer, PeerCard card) const;
  void flood(GameTopic topic, Bytes body, std::optional<Bytes> to = std::nullopt);

  // The intake: mesh and archive events turned into node events.
  void handle(const MeshEvent& event);
  void handleArchive(const ArchiveEvent& event);
  void handleItem(const MeshEvent& event);
  void handleRating(const MeshEvent& event);
  bool isFresh(GameTopic topic, std::uint64_t signedAt) const;
  void raise(NetEvent::Value value) const;

  const Identity identity_;
  const Config config_;
  const Clock wall_;
  std::shared_ptr<MeshNode> mesh_;
  mutable std::mutex cardsLock_;
  mutable std::unordered_map<Bytes, PeerCard, BytesHash> cards_;
  mutable std::mutex channelLock_;
  std::uint8_t channel_ = 0;
};

}  // namespace tavik
