#include "TavikNet/Mesh/MeshNode.h"

#include <asio.hpp>
#include <cmath>

#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Transport/UDPSocket.h"

namespace tavik {

namespace {

std::uint32_t randomSalt() {
  while (true) {
    std::uint32_t salt = readBE<std::uint32_t>(crypto::randomBytes(4), 0);
    if (salt != 0) return salt;
  }
}

}  // namespace

struct MeshNode::Timer {
  asio::steady_timer timer;
};

MeshNode::MeshNode(Identity identity, NodeCard card, MeshConfig config, std::shared_ptr<NodeQueue> queue,
                   Clock clock, Clock wall)
    : identity_(std::move(identity)),
      config_(std::move(config)),
      queue_(std::move(queue)),
      clock_(std::move(clock)),
      wall_(std::move(wall)),
      linkSalt_(randomSalt()),
      card_(std::move(card)),
      relayBudget_(config_.relayBudget) {}

std::shared_ptr<MeshNode> MeshNode::make(Identity identity, NodeCard card, MeshConfig config,
                                         std::shared_ptr<PacketTransport> transport,
                                         std::shared_ptr<NodeQueue> queue, Clock clock, Clock wall) {
  if (!queue) queue = NodeQueue::threaded("taviknet.node");
  if (!transport) transport = UDPSocket::open(config.port, queue);
  std::shared_ptr<MeshNode> node(new MeshNode(std::move(identity), std::move(card), std::move(config), queue,
                                              std::move(clock), std::move(wall)));
  node->transport_ = std::move(transport);
  return node;
}

MeshNode::~MeshNode() {
  if (timer_) timer_->timer.cancel();
}

void MeshNode::start() {
  queue_->async([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->startOnQueue();
  });
}

void MeshNode::stop() {
  queue_->sync([this] { stopOnQueue(); });
}

void MeshNode::tick() {
  tickOnQueue();
}

void MeshNode::setLocal(std::uint8_t channel, float position, std::optional<Bytes> presence) {
  queue_->async([weak = weak_from_this(), channel, position, presence = std::move(presence)] {
    auto self = weak.lock();
    if (!self) return;
    self->channel_ = presence ? channel : 0;
    self->position_ = position;
    self->presence_ = presence;
  });
}

void MeshNode::updateCard(NodeCard card) {
  queue_->async([weak = weak_from_this(), card = std::move(card)] {
    auto self = weak.lock();
    if (!self) return;
    self->card_ = card;
    for (const Peer& peer : self->linkedPeers()) self->sendCard(peer.key, true);
  });
}

void MeshNode::connect(std::vector<Endpoint> endpoints) {
  queue_->async([weak = weak_from_this(), endpoints = std::move(endpoints)] {
    if (auto self = weak.lock()) self->found(endpoints, "seed");
  });
}

void MeshNode::setRelayBudget(int budget) {
  queue_->async([weak = weak_from_this(), budget] {
    if (auto self = weak.lock()) self->relayBudget_ = std::max(0, budget);
  });
}

MeshSnapshot MeshNode::snapshot() const {
  std::lock_guard lock(snapshotLock_);
  return snapshot_;
}

std::optional<MeshNode::Peer> MeshNode::peer(const Bytes& key) const {
  auto it = peers_.find(key);
  if (it == peers_.end()) return std::nullopt;
  return it->second;
}

std::vector<MeshNode::Peer> MeshNode::linkedPeers() const {
  std::vector<Peer> out;
  for (const auto& [key, peer] : peers_)
    if (peer.linked) out.push_back(peer);
  return out;
}

bool MeshNode::willRelay() const {
  if (card_.role == NodeRole::observer) return false;
  if (config_.relays) return *config_.relays;
  if (card_.role == NodeRole::relay) return true;
  return !transport_->reach().expensive;
}

std::uint64_t MeshNode::wallMs() const {
  double seconds = wall_();
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  return static_cast<std::uint64_t>(std::min(seconds, 1e15) * 1000);
}

std::uint32_t MeshNode::myLinkFor(const Bytes& key) const {
  return Handshake::linkID(linkSalt_, identity_.publicKey(), key);
}

void MeshNode::startOnQueue() {
  if (running_) return;
  running_ = true;
  startedAt_ = clock_();
  defences_.rearm(roleScale(), startedAt_);
  archiveStart();
  std::weak_ptr<MeshNode> weak = weak_from_this();
  transport_->setHandler([weak](ByteView data, const Endpoint& from) {
    if (auto self = weak.lock()) self->receive(data, from);
  });
  transport_->setReachHandler([weak](const NetworkReach&) {
    if (auto self = weak.lock()) self->reachChanged();
  });
  store_ = GossipStore(1200, 30);
  store_.maxEntries = card_.role == NodeRole::peer ? 5000 : 50000;
  store_.maxBytes = card_.role == NodeRole::peer ? 4000000 : 40000000;
  transport_->start();
  startDiscovery();
  if (config_.autoTick && queue_->context()) {
    timer_ = std::make_shared<Timer>(Timer{asio::steady_timer(*queue_->context())});
    scheduleTick();
  }
}

void MeshNode::scheduleTick() {
  if (!timer_) return;
  std::weak_ptr<Timer> armed = timer_;
  timer_->timer.expires_after(std::chrono::milliseconds(50));
  timer_->timer.async_wait([weak = weak_from_this(), armed](const asio::error_code& error) {
    auto self = weak.lock();
    // A timer that was cancelled or replaced since it was armed stays quiet.
    if (error || !self || !self->timer_ || self->timer_ != armed.lock()) return;
    self->tickOnQueue();
    self->scheduleTick();
  });
}

void MeshNode::stopOnQueue() {
  if (!running_) return;
  for (const Peer& peer : linkedPeers()) sendLink(Wire::LinkKind::bye, {}, peer.key);
  archiveStop();
  running_ = false;
  archive_.started = false;
  if (lan_) {
    lan_->stop();
    lan_.reset();
  }
  if (timer_) {
    timer_->timer.cancel();
    timer_.reset();
  }
  transport_->close();
  std::lock_guard lock(snapshotLock_);
  snapshot_.running = false;
  snapshot_.health.state = NetHealth::State::stopped;
}

void MeshNode::tickOnQueue() {
  if (!running_) return;
  double now = clock_();
  if (dht4_) dht4_->tick();
  if (dht6_) dht6_->tick();
  lookups(now);
  if (lan_) lan_->poll(now);
  tryProbes(now);
  if (now - lastWanted_ > 1) {
    lastWanted_ = now;
    countLearned();
    chooseWanted(now);
  }
  maintain(now);
  fanOut(now);
  exchangePeersIfDue(now);
  if (card_.role == NodeRole::observer && now - lastCrawl_ > 1) {
    lastCrawl_ = now;
    crawl();
  }
  if (now - lastRelayUpkeep_ > 2) {
    lastRelayUpkeep_ = now;
    relayUpkeep(now);
  }
  defenceUpkeep(now);
  if (now - lastReconcile_ > 3) {
    lastReconcile_ = now;
    reconcile();
  }
  archiveTick(now);
  if (now - lastPrune_ > 30) {
    lastPrune_ = now;
    prune(now);
  }
  if (now - lastStats_ >= 1) stepRates(now);
  if (now - lastSnapshot_ > 0.2) {
    lastSnapshot_ = now;
    publishSnapshot(now);
  }
  if (now - lastCache_ > 120 && now - startedAt_ > 30) {
    lastCache_ = now;
    reportCache();
  }
}

void MeshNode::prune(double now) {
  store_.prune(wall_());
  hellos_.prune(now);
  std::erase_if(sentTo_, [now](const auto& entry) { return now - entry.second >= 120; });
}

void MeshNode::stepRates(double now) {
  double e = std::max(now - lastStats_, 1.0);
  auto rate = [e](std::int64_t& counter) {
    auto value = static_cast<std::int64_t>(static_cast<double>(counter) / e);
    counter = 0;
    return value;
  };
  rates_ = Rates{rate(counters_.bytesIn), rate(counters_.bytesOut), rate(counters_.packetsIn),
                 rate(counters_.packetsOut)};
  lastStats_ = now;
}

}  // namespace tavik
