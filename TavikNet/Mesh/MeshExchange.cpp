// Peer exchange: linked peers describe their other direct links to each
// other within limits, a common neighbour introduces two peers so that their
// crossing greetings open both NATs, observers crawl their links, and the DHT
// nodes and relay anchors worth keeping are reported for the next start.
#include <random>

#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Mesh/MeshNode.h"

namespace tavik {

namespace {
constexpr std::int64_t entryBytes = 1136;
constexpr std::size_t exchangeEntries = 24;
constexpr float nearPeer = 400;
constexpr std::size_t keyBytes = 32;
constexpr double reachesFor = 150;
constexpr std::size_t maxReaches = 64;
constexpr int maxAnswers = 4;
constexpr std::size_t maxAnchors = 24;

bool isObserverCard(const MeshPeerRecord& p) {
  return p.card && p.card->role == NodeRole::observer;
}

std::mt19937& shuffler() {
  thread_local std::mt19937 generator(readBE<std::uint32_t>(crypto::randomBytes(4), 0));
  return generator;
}

Bytes entryList(const std::vector<PeerEntry>& entries) {
  return PeerEntry::encode(entries, entryBytes).data;
}
}  // namespace

std::optional<PeerEntry> MeshNode::entry(const Peer& p) const {
  std::vector<Endpoint> all;
  if (p.endpoint) all.push_back(*p.endpoint);
  for (const Endpoint& e : p.candidates)
    if (std::find(all.begin(), all.end(), e) == all.end()) all.push_back(e);
  std::vector<Endpoint> kept;
  for (const Endpoint& e : all)
    if (e.isGlobal()) kept.push_back(e);
  // A peer's LAN address travels with its public ones.
  auto lan = std::find_if(all.begin(), all.end(),
                          [](const Endpoint& e) { return !e.isGlobal() && !e.isLoopback(); });
  if (lan != all.end()) kept.push_back(*lan);
  if (kept.size() > PeerEntry::maxEndpoints) kept.resize(PeerEntry::maxEndpoints);
  if (kept.empty()) return std::nullopt;
  return PeerEntry{p.key, p.card ? p.card->role : NodeRole::peer, p.relays, p.channel, p.position, kept};
}

std::vector<PeerEntry> MeshNode::entries(const Peer& target, std::size_t limit) const {
  std::vector<const Peer*> chosen;
  for (const auto& [key, p] : peers_)
    if (p.isDirect() && !isObserverCard(p) && key != target.key) chosen.push_back(&p);
  // Key order first, so that equal states describe peers alike.
  std::sort(chosen.begin(), chosen.end(), [](const Peer* a, const Peer* b) { return a->key < b->key; });
  std::uint8_t channel = target.channel;
  std::stable_sort(chosen.begin(), chosen.end(), [&](const Peer* a, const Peer* b) {
    bool onA = channel != 0 && a->channel == channel, onB = channel != 0 && b->channel == channel;
    if (onA != onB) return onA;
    if (onA) {
      float da = std::fabs(a->position - target.position), db = std::fabs(b->position - target.position);
      if (da != db) return da < db;
    }
    return a->relays && !b->relays;
  });
  if (chosen.size() > limit) chosen.resize(limit);
  std::vector<PeerEntry> out;
  for (const Peer* p : chosen)
    if (auto e = entry(*p)) out.push_back(std::move(*e));
  return out;
}

void MeshNode::exchangePeersIfDue(double now) {
  if (card_.role == NodeRole::observer) return;
  std::vector<Peer> linked = linkedPeers();
  auto near = std::count_if(linked.begin(), linked.end(), [&](const Peer& p) {
    return channel_ != 0 && p.channel == channel_ && loopDistance(p.position) < nearPeer;
  });
  double interval = card_.role != NodeRole::relay && near >= 8 && now - startedAt_ >= 30 ? 6 : 2;
  if (now - lastPEX_ <= interval) return;
  lastPEX_ = now;
  std::erase_if(linked, [](const Peer& p) { return p.relay.has_value() || isObserverCard(p); });
  std::sort(linked.begin(), linked.end(), [](const Peer& a, const Peer& b) { return a.key < b.key; });
  std::shuffle(linked.begin(), linked.end(), shuffler());
  std::size_t count = card_.role == NodeRole::relay ? 24 : 6;
  if (linked.size() > count) linked.erase(linked.begin() + static_cast<std::ptrdiff_t>(count), linked.end());
  for (const Peer& p : linked) {
    auto chosen = entries(p, exchangeEntries);
    if (!chosen.empty()) sendLink(Wire::LinkKind::peers, entryList(chosen), p.key);
  }
}

void MeshNode::introduceNeighbours(const Bytes& key) {
  if (card_.role == NodeRole::observer) return;
  auto it = peers_.find(key);
  if (it == peers_.end() || isObserverCard(it->second)) return;
  auto chosen = entries(it->second, exchangeEntries);
  if (!chosen.empty()) sendLink(Wire::LinkKind::peers, entryList(chosen), key);
}

void MeshNode::countLearned() {
  learned_ = Learned();
  for (const auto& [key, p] : peers_) {
    if (p.linked) continue;
    learned_.total += 1;
    if (p.learnedFrom) learned_.by[*p.learnedFrom] += 1;
  }
}

bool MeshNode::mayLearn(const Bytes& key, const Bytes& from, double now) {
  if (key.size() != keyBytes || key == identity_.publicKey() || defences_.isBanned(key, now)) return false;
  if (peers_.contains(key)) return true;
  bool small = card_.role == NodeRole::peer;
  // One sender can't fill the table with peers it made up.
  if (learned_.total >= (small ? 4096 : 20000) || learned_.by[from] >= (small ? 256 : 4096)) return false;
  learned_.total += 1;
  learned_.by[from] += 1;
  return true;
}

void MeshNode::receivePeers(ByteView payload, const Bytes& from) {
  double now = clock_();
  auto sender = peers_.find(from);
  bool fromLAN = sender != peers_.end() && sender->second.lan;
  std::vector<PeerEntry> list = PeerEntry::decode(payload);
  if (card_.role == NodeRole::observer && sender != peers_.end()) {
    auto& reaches = sender->second.reaches;
    for (const PeerEntry& e : list)
      if (e.key.size() == keyBytes && e.key != identity_.publicKey()) reaches[e.key] = now;
    std::erase_if(reaches, [now](const auto& r) { return now - r.second >= reachesFor; });
    while (reaches.size() > maxReaches) {
      auto oldest = std::min_element(reaches.begin(), reaches.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
      reaches.erase(oldest);
    }
  }
  for (const PeerEntry& e : list) {
    if (!mayLearn(e.key, from, now)) continue;
    auto it = peers_.find(e.key);
    Peer p = it != peers_.end() ? it->second : Peer(e.key, "pex", now);
    if (it == peers_.end()) p.learnedFrom = from;
    noteVia(from, p);
    if (!p.linked) {
      merge(e.endpoints, p, fromLAN);
      p.channel = e.channel;
      p.position = e.position;
      p.relays = e.relays;
    }
    store(std::move(p));
  }
}

void MeshNode::answerGetPeers(const Bytes& requester) {
  std::vector<const Peer*> described;
  for (const auto& [key, p] : peers_)
    if (p.isDirect() && !isObserverCard(p) && key != requester) described.push_back(&p);
  std::sort(described.begin(), described.end(), [](const Peer* a, const Peer* b) { return a->key < b->key; });
  std::vector<PeerEntry> remaining;
  for (const Peer* p : described)
    if (auto e = entry(*p)) remaining.push_back(std::move(*e));
  for (int sent = 0; sent < maxAnswers && !remaining.empty(); ++sent) {
    auto encoded = PeerEntry::encode(remaining, entryBytes);
    if (encoded.count == 0) break;
    sendLink(Wire::LinkKind::peers, encoded.data, requester);
    remaining.erase(remaining.begin(), remaining.begin() + encoded.count);
  }
}

void MeshNode::crawl() {
  std::vector<Bytes> keys;
  for (const auto& [key, p] : peers_)
    if (p.linked && !isObserverCard(p)) keys.push_back(key);
  if (keys.empty()) return;
  std::sort(keys.begin(), keys.end());
  auto n = static_cast<std::int64_t>(keys.size());
  std::int64_t step = n <= 500 ? 15 : 45;
  std::int64_t c = n < step ? 1 : n / step;
  for (std::int64_t i = 0; i < c; ++i) sendLink(Wire::LinkKind::getPeers, {}, keys[(crawlIndex_ + i) % n]);
  crawlIndex_ = (crawlIndex_ + c) % n;
}

void MeshNode::receiveIntroduce(ByteView payload, const Bytes& from) {
  if (payload.size() < keyBytes) return;
  Bytes target(payload.begin(), payload.begin() + keyBytes);
  auto a = peers_.find(from), c = peers_.find(target);
  if (a == peers_.end() || c == peers_.end() || !a->second.isDirect() || !c->second.isDirect()) return;
  auto entryA = entry(a->second), entryC = entry(c->second);
  if (!entryA || !entryC) return;
  sendLink(Wire::LinkKind::introduced, entryList({*entryA}), target);
  sendLink(Wire::LinkKind::peers, entryList({*entryC}), from);
}

void MeshNode::receiveIntroduced(ByteView payload, const Bytes& from) {
  std::vector<PeerEntry> list = PeerEntry::decode(payload);
  if (list.empty()) return;
  const PeerEntry& e = list.front();
  double now = clock_();
  if (!mayLearn(e.key, from, now)) return;
  auto introducer = peers_.find(from);
  bool fromLAN = introducer != peers_.end() && introducer->second.lan;
  auto it = peers_.find(e.key);
  Peer p = it != peers_.end() ? it->second : Peer(e.key, "introduced", now);
  if (it == peers_.end()) p.learnedFrom = from;
  noteVia(from, p);
  merge(e.endpoints, p, fromLAN);
  if (!p.linked) {
    p.wanted = true;
    p.nextTry = now + 1;
    p.channel = e.channel;
    p.position = e.position;
  }
  store(std::move(p));
  // The introducer sends the other side our entry at the same moment, so
  // both greet at once and each NAT sees the other's greeting as an answer.
  sendHelloToPeer(e.key);
}

void MeshNode::reportCache() {
  if (!onCache) return;
  NetCache cache;
  for (const auto* dht : {dht4_.get(), dht6_.get()})
    if (dht) {
      auto nodes = dht->cacheableNodes();
      cache.dhtNodes.insert(cache.dhtNodes.end(), nodes.begin(), nodes.end());
    }
  std::vector<const Peer*> anchors;
  for (const auto& [key, p] : peers_)
    if (p.isDirect() && p.relays && p.endpoint->isGlobal()) anchors.push_back(&p);
  std::sort(anchors.begin(), anchors.end(), [](const Peer* a, const Peer* b) {
    bool relayA = a->card && a->card->role == NodeRole::relay,
         relayB = b->card && b->card->role == NodeRole::relay;
    if (relayA != relayB) return relayA;
    double ra = a->rtt.value_or(9), rb = b->rtt.value_or(9);
    return ra != rb ? ra < rb : a->key < b->key;
  });
  for (const Peer* p : anchors) {
    if (cache.anchors.size() == maxAnchors) break;
    cache.anchors.push_back(*p->endpoint);
  }
  if (cache.dhtNodes.empty() && cache.anchors.empty()) return;
  // A report never erases what was saved.
  if (cache.dhtNodes.empty()) cache.dhtNodes = config_.cache.dhtNodes;
  if (cache.anchors.empty()) cache.anchors = config_.cache.anchors;
  onCache(cache);
}

}  // namespace tavik
