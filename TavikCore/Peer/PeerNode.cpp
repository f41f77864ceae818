#include "TavikCore/Peer/PeerNode.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "TavikWire/Messages/JSONWire.h"

namespace tavik {
namespace {

PeerCard::Role roleOf(NodeRole role) {
  switch (role) {
    case NodeRole::peer:
      return PeerCard::Role::rider;
    case NodeRole::observer:
      return PeerCard::Role::observer;
    case NodeRole::relay:
      return PeerCard::Role::node;
  }
  return PeerCard::Role::rider;
}

NodeRole nodeRoleOf(PeerCard::Role role) {
  switch (role) {
    case PeerCard::Role::rider:
      return NodeRole::peer;
    case PeerCard::Role::observer:
      return NodeRole::observer;
    case PeerCard::Role::node:
      return NodeRole::relay;
  }
  return NodeRole::peer;
}

DHTStats combined(const DHTStats& v4, const DHTStats& v6) {
  DHTStats d;
  d.nodes = v4.nodes + v6.nodes;
  d.queriesSent = v4.queriesSent;
  d.responses = v4.responses;
  d.lookupsDone = v4.lookupsDone + v6.lookupsDone;
  d.peersFound = v4.peersFound + v6.peersFound;
  d.announces = v4.announces + v6.announces;
  d.bootstrapped = v4.bootstrapped || v6.bootstrapped;
  return d;
}

}  // namespace

MeshConfig PeerNode::Config::mesh() const {
  MeshConfig m(network);
  m.port = port;
  m.useDHT = useDHT;
  m.useLAN = useLAN;
  m.maxLinks = maxConnections;
  m.seeds = seeds;
  m.seedHosts = seedHosts;
  m.routerHosts = routerHosts;
  m.cache = cache;
  m.relays = relays;
  m.relayBudget = relayBudget;
  m.relayAllowance = relayAllowance;
  m.loopLength = lapLength;
  m.autoTick = autoTick;
  m.powBits = powBits;
  m.archive = archive;
  m.archives = archives && archive.has_value();
  m.archiveDirectory = archiveDirectory;
  m.topicRule = [](std::uint8_t topic) { return GameTopics::rule(topic); };
  return m;
}

double PeerNode::uptime() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double PeerNode::now() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

PeerNode::PeerNode(Identity identity, Config config, Clock wall)
    : identity_(std::move(identity)), config_(std::move(config)), wall_(std::move(wall)) {}

std::shared_ptr<PeerNode> PeerNode::make(Identity identity, const PeerCard& card, Config config,
                                         std::shared_ptr<PacketTransport> transport,
                                         std::shared_ptr<NodeQueue> queue, Clock clock, Clock wall) {
  std::shared_ptr<PeerNode> node(new PeerNode(identity, std::move(config), wall));
  node->mesh_ = MeshNode::make(std::move(identity), nodeCard(card), node->config_.mesh(),
                               std::move(transport), std::move(queue), std::move(clock), std::move(wall));
  // The hooks hold the peer node weakly: the mesh node is the peer node's,
  // and events that come after the host dropped the node go nowhere.
  std::weak_ptr<PeerNode> weak = node;
  node->mesh_->onEvent = [weak](const MeshEvent& event) {
    if (auto self = weak.lock()) self->handle(event);
  };
  node->mesh_->onArchive = [weak](const ArchiveEvent& event) {
    if (auto self = weak.lock()) self->handleArchive(event);
  };
  return node;
}

std::shared_ptr<PeerNode> PeerNode::make(Identity identity, const PeerCard& card) {
  return make(std::move(identity), card, Config());
}

NodeCard PeerNode::nodeCard(const PeerCard& card) {
  return NodeCard{nodeRoleOf(card.role), card.network, card.app, card.pow, JSONWire::encode(card)};
}

void PeerNode::updateCard(const PeerCard& card) {
  mesh_->updateCard(nodeCard(card));
}

// The rider card inside a peer's node card, decoded once per distinct profile
// and amended by what the handshake authenticated. The cache holds the card
// as decoded and the amending is done on every lookup: two peers may show the
// same profile bytes, and each must be reported with its own role, network
// and work.
std::optional<PeerCard> PeerNode::card(const NodeCard& nodeCard) const {
  std::optional<PeerCard> found;
  {
    std::lock_guard lock(cardsLock_);
    if (auto hit = cards_.find(nodeCard.profile); hit != cards_.end()) found = hit->second;
  }
  if (!found) {
    found = JSONWire::decode<PeerCard>(nodeCard.profile);
    if (!found || !found->isPlausible()) return std::nullopt;
    std::lock_guard lock(cardsLock_);
    // Emptied whole rather than evicted: memory stays flat under many
    // short-lived peers with no bookkeeping per entry.
    if (cards_.size() > maxCachedCards) cards_.clear();
    cards_.insert_or_assign(nodeCard.profile, *found);
  }
  found->role = roleOf(nodeCard.role);
  found->network = nodeCard.network;
  found->pow = nodeCard.pow;
  return found;
}

PeerSnapshot PeerNode::peerSnapshot(const MeshPeer& peer, PeerCard card) const {
  PeerSnapshot p;
  p.key = peer.key;
  p.card = std::move(card);
  if (peer.presence) p.state = RiderState::read(*peer.presence);
  p.stateAge = p.state ? peer.presenceAge : std::numeric_limits<double>::infinity();
  p.connected = peer.linked;
  p.linkedFor = peer.linkedFor;
  p.viaRelay = peer.viaRelay;
  p.relay = peer.relay;
  p.onLAN = peer.onLAN;
  p.endpoint = peer.endpoint;
  p.rtt = peer.rtt;
  p.clockOffset = peer.clockOffset;
  p.lastHeardAge = peer.lastHeardAge;
  p.source = peer.source;
  p.archives = peer.archives;
  p.reaches = peer.reaches;
  return p;
}

NetSnapshot PeerNode::snapshot() const {
  return snapshot(mesh_->snapshot());
}

NetSnapshot PeerNode::snapshot(const MeshSnapshot& mesh) const {
  NetSnapshot s;
  for (const auto& peer : mesh.peers) {
    if (!peer.card) continue;
    if (auto checked = card(*peer.card)) s.peers.push_back(peerSnapshot(peer, std::move(*checked)));
  }
  s.publicEndpoint = mesh.publicEndpoint();
  s.localPort = mesh.localPort;
  s.dht = combined(mesh.dht, mesh.dht6);
  s.dhtEnabled = mesh.dhtEnabled;
  s.probes = mesh.probes;
  s.connected = mesh.linked;
  s.bytesInPerSec = mesh.bytesInPerSec;
  s.bytesOutPerSec = mesh.bytesOutPerSec;
  s.packetsInPerSec = mesh.packetsInPerSec;
  s.packetsOutPerSec = mesh.packetsOutPerSec;
  s.relayedBytes = mesh.relayedBytes;
  s.clockOffset = mesh.clockOffset;
  s.running = mesh.running;
  s.network = config_.network;
  s.health = mesh.health;
  s.relay = mesh.relay;
  s.archive = mesh.archive;
  return s;
}

void PeerNode::setLocal(const std::optional<RiderState>& state) {
  std::uint8_t channel = state ? state->map : 0;
  {
    std::lock_guard lock(channelLock_);
    channel_ = channel;
  }
  if (!state) {
    mesh_->setLocal(0, 0, std::nullopt);
    return;
  }
  // Encoded only on a map: off the road there is nothing for peers to draw.
  std::optional<Bytes> presence;
  if (channel != 0) presence = state->encoded();
  mesh_->setLocal(channel, state->progress, std::move(presence));
}

std::uint8_t PeerNode::channel() const {
  std::lock_guard lock(channelLock_);
  return channel_;
}

GossipItem PeerNode::item(GameTopic topic, Bytes body) const {
  bool channelless = topic == GameTopic::rating || topic == GameTopic::tally;
  return GossipItem{GameTopics::raw(topic), GameTopics::scope(topic),
                    channelless ? std::uint8_t(0) : channel(), std::nullopt, std::move(body)};
}

// A message whose JSON can't be made (a number that isn't finite) encodes as
// no bytes; it is not sent, since no peer could read it.
void PeerNode::flood(GameTopic topic, Bytes body, std::optional<Bytes> to) {
  if (body.empty()) return;
  mesh_->publish(GameTopics::raw(topic), std::move(body), GameTopics::scope(topic), std::move(to));
}

void PeerNode::publish(const CrossingMsg& msg) {
  flood(GameTopic::crossing, JSONWire::encode(msg));
}

void PeerNode::sendThumbs(const Bytes& to, std::uint64_t race) {
  flood(GameTopic::thumbs, JSONWire::encode(ThumbsMsg{hex(to), race}), to);
}

void PeerNode::report(const ReportMsg& msg) {
  flood(GameTopic::report, JSONWire::encode(msg));
}

void PeerNode::publish(const HideList& list) {
  flood(GameTopic::hideList, JSONWire::encode(list));
}

void PeerNode::publish(const StartMsg& msg) {
  flood(GameTopic::start, JSONWire::encode(msg));
}

void PeerNode::publish(const ResultMsg& msg) {
  Bytes body = JSONWire::encode(msg);
  if (keepsLedger()) {
    if (auto record = this->record(item(GameTopic::result, body))) {
      mesh_->publish(std::move(*record));
      return;
    }
  }
  flood(GameTopic::result, std::move(body));
}

std::optional<Bytes> PeerNode::publish(const LapMsg& msg, bool best) {
  Bytes body = JSONWire::encode(msg);
  if (best && keepsLedger()) {
    if (auto record = this->record(item(GameTopic::lap, body))) {
      mesh_->forward(*record, std::nullopt, forwardHops);
      return record;
    }
  }
  flood(GameTopic::lap, std::move(body));
  return std::nullopt;
}

Bytes PeerNode::publish(const RatingMsg& msg) {
  GossipItem rating = item(GameTopic::rating, JSONWire::encode(msg));
  if (rating.body.empty()) return {};
  std::optional<Bytes> frame;
  if (keepsLedger()) frame = record(rating);
  if (!frame) frame = MeshNode::sign(rating, identity_, milliseconds(wall_()));
  mesh_->forward(*frame, std::nullopt, forwardHops);
  return *frame;
}

std::optional<Bytes> PeerNode::record(const GossipItem& item) {
  if (item.body.empty()) return std::nullopt;
  return mesh_->record(item);
}

std::uint64_t PeerNode::milliseconds(double seconds) {
  if (!(seconds > 0)) return 0;
  double ms = seconds * 1000;
  // 2^64 as a double; anything at or past it is out of range.
  if (ms >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(ms);
}

Bytes PeerNode::sign(const LapMsg& msg, std::uint8_t map, const Identity& identity, double at) {
  GossipItem lap{GameTopics::raw(GameTopic::lap), GameTopics::scope(GameTopic::lap), map, std::nullopt,
                 JSONWire::encode(msg)};
  return MeshNode::sign(lap, identity, milliseconds(at));
}

Bytes PeerNode::sign(const RatingMsg& msg, const Identity& identity, double at) {
  GossipItem rating{GameTopics::raw(GameTopic::rating), GameTopics::scope(GameTopic::rating), 0, std::nullopt,
                    JSONWire::encode(msg)};
  return MeshNode::sign(rating, identity, milliseconds(at));
}

}  // namespace tavik
