// The hello and welcome handshake: filling and padding greetings, the log of
// hellos sent, the exchange key per peer, and the two receive operations.
#include <cmath>

#include "TavikNet/Mesh/MeshNode.h"

namespace tavik {

namespace {

constexpr std::size_t maxHelloPayload = 1092;  // 1092 + 108 = the 1200-byte packet budget
constexpr std::size_t helloPadding = 128;
constexpr std::size_t maxCandidates = 6;

std::string newSource(const std::optional<Bytes>& relayedBy, const Endpoint& from, std::string otherwise) {
  if (relayedBy) return "relay";
  if (from.isPrivate()) return "lan";
  return otherwise;
}

}  // namespace

Handshake MeshNode::fill(const LinkExchange& exchange, bool withheld) const {
  Handshake h;
  h.card = card_;
  h.exchange = exchange.publicKey();
  h.linkSalt = linkSalt_;
  h.channel = channel_;
  if (channel_ != 0) h.position = position_;
  h.relays = willRelay();
  h.addresses = const_cast<MeshNode*>(this)->ownAddresses();
  h.archives = archive_.server;
  h.ledgerClient = !archive_.server && archive_.policy.has_value();
  h.withheld = withheld && !actAsVersion09_;
  return h;
}

Bytes MeshNode::makeHello(bool padded, const std::optional<Bytes>& cookie,
                          const std::optional<LinkExchange>& exchange, bool full) {
  std::uint64_t now = wallMs();
  Handshake h = fill(exchange ? *exchange : exchange_, !full);
  h.cookie = cookie;
  Bytes payload = h.encoded();
  if (padded) {
    Handshake whole = h;
    whole.withheld = false;
    std::size_t target = std::min(whole.encoded().size() + helloPadding, maxHelloPayload);
    if (payload.size() < target) payload.resize(target, 0);
  }
  return Wire::seal(Wire::SignedKind::hello, payload, identity_, now);
}

void MeshNode::noteSent(ByteView hello, const std::optional<Endpoint>& to, const LinkExchange& exchange,
                        const std::optional<Bytes>& peerKey, bool full) {
  std::uint64_t time = readBE<std::uint64_t>(hello, 36);
  hellos_.note(time, to, HelloLog::Sent{clock_(), exchange, peerKey});
  if (!peerKey) return;
  auto it = peers_.find(*peerKey);
  if (it == peers_.end()) return;
  Peer& p = it->second;
  if (p.exchange && p.exchange->publicKey() == exchange.publicKey()) p.exchangeSent = true;
  if (full)
    p.cardSent = true;
  else if (!p.withholds)
    p.cardSent = false;
}

LinkExchange MeshNode::sessionExchange(const Bytes& key) {
  if (actAsVersion09_) return exchange_;
  auto it = peers_.find(key);
  if (it != peers_.end() && it->second.exchange) return *it->second.exchange;
  LinkExchange fresh;
  if (it != peers_.end()) it->second.exchange = fresh;
  return fresh;
}

std::optional<LinkSecret> MeshNode::secretFor(const Peer& p, ByteView theirs,
                                              const LinkExchange& mine) const {
  if (p.secret && p.theirExchange && *p.theirExchange == Bytes(theirs.begin(), theirs.end()) &&
      p.secretMine && *p.secretMine == mine.publicKey())
    return p.secret;
  return LinkSecret::derive(mine, theirs, identity_.publicKey(), p.key);
}

void MeshNode::adoptCard(const Handshake& h, Peer& p) const {
  p.archives = h.archives;
  p.ledgerClient = h.ledgerClient;
  if (h.withheld && !actAsVersion09_) {
    p.withholds = true;
    NodeCard card = h.card;
    card.profile = p.card ? p.card->profile : Bytes();
    p.card = std::move(card);
  } else {
    p.card = h.card;
  }
}

void MeshNode::adoptFields(const Handshake& h, Peer& p) const {
  adoptCard(h, p);
  p.relays = h.relays;
  p.channel = h.channel;
  if (h.position) p.position = *h.position;
}

void MeshNode::merge(const std::vector<Endpoint>& endpoints, Peer& p, bool fromLAN) {
  for (auto e = endpoints.rbegin(); e != endpoints.rend(); ++e) {
    if (e->port == 0 || !e->isUsable() || isSelf(*e) || (!fromLAN && e->isPrivate())) continue;
    std::erase(p.candidates, *e);
    p.candidates.insert(p.candidates.begin(), *e);
  }
  if (p.candidates.size() > maxCandidates) p.candidates.resize(maxCandidates);
}

void MeshNode::adopt(const Endpoint& e, Peer& p, double now) {
  if (!e.isV4()) p.lastDirect6 = now;
  bool keepSix =
      p.endpoint && !p.endpoint->isV4() && e.isV4() && *p.endpoint != e && now - p.lastDirect6 < 15;
  if (!keepSix) p.endpoint = e;
  p.relay.reset();
  p.lastDirect = now;
  p.lan = p.endpoint->isPrivate();
  probes_.erase(e);
}

bool MeshNode::overObserverCap(const Handshake& h) const {
  if (h.card.role != NodeRole::observer || card_.role == NodeRole::observer) return false;
  int observers = 0;
  for (const auto& [key, p] : peers_)
    if (p.linked && p.card && p.card->role == NodeRole::observer) ++observers;
  int cap = config_.maxObservers * (card_.role == NodeRole::relay ? 4 : 1);
  return observers >= cap;
}

bool MeshNode::overLinkCap(const Handshake& h, const Peer& p) const {
  if (h.card.role == NodeRole::observer && card_.role != NodeRole::observer) return overObserverCap(h);
  int limit = config_.maxLinks;
  if (channel_ != 0 && h.channel == channel_ && h.position && loopDistance(*h.position) < 600) limit *= 2;
  auto linked = static_cast<int>(linkedPeers().size());
  return linked >= limit + 10 && !p.wanted && card_.role != NodeRole::relay;
}

void MeshNode::receiveHello(const Wire::Signed& frame, const Handshake& h, const Endpoint& from,
                            const std::optional<Bytes>& relayedBy) {
  double now = clock_();
  const Bytes& key = frame.sender;
  auto existing = peers_.find(key);
  bool existed = existing != peers_.end();
  Peer p = existed ? existing->second : Peer(key, newSource(relayedBy, from, "inbound"), now);
  if (!p.linked && overLinkCap(h, p)) return;
  LinkExchange mine = actAsVersion09_ ? exchange_ : (p.exchange ? *p.exchange : LinkExchange());
  p.exchange = mine;
  auto secret = secretFor(p, h.exchange, mine);
  if (!secret) return;
  bool sameDirect = p.linked && !relayedBy && p.endpoint == from && !p.relay;
  adoptFields(h, p);
  std::vector<Endpoint> candidates;
  if (!relayedBy && !p.linked) candidates.push_back(from);
  candidates.insert(candidates.end(), h.addresses.begin(), h.addresses.end());
  merge(candidates, p, !relayedBy && from.isPrivate());
  std::uint32_t theirLink = Handshake::linkID(h.linkSalt, key, identity_.publicKey());
  bool samePair = p.theirExchange == h.exchange && p.secretMine == mine.publicKey();
  if (p.linked) {
    if (!samePair) p.pending = Peer::Pending{*secret, h.exchange, theirLink, mine.publicKey()};
  } else {
    if (!samePair) {
      p.window = ReplayWindow();
      p.presenceCounter = 0;
    }
    p.secret = *secret;
    p.secretMine = mine.publicKey();
    p.theirExchange = h.exchange;
    p.theirLink = theirLink;
    p.pending.reset();
    if (relayedBy) {
      p.relay = relayedBy;
      noteVia(*relayedBy, p);
    }
  }
  p.exchangeSent = true;
  bool full;
  if (sameDirect) {
    p.cardSent = true;
    full = true;
  } else if (p.withholds) {
    full = false;
  } else {
    full = p.linked;
    p.cardSent = p.linked;
  }
  linkIndex_[myLinkFor(key)] = key;
  store(std::move(p));
  if (!existed) noteProvisional(key);

  Handshake welcome = fill(mine, !full);
  welcome.echo = frame.time;
  if (!relayedBy) welcome.seen = from;
  Bytes sealed = Wire::seal(Wire::SignedKind::welcome, welcome.encoded(), identity_, wallMs());
  if (relayedBy)
    sendViaRelay(sealed, key, *relayedBy);
  else
    raw(sealed, from);
}

void MeshNode::receiveWelcome(const Wire::Signed& frame, const Handshake& h, const Endpoint& from,
                              const std::optional<Bytes>& relayedBy) {
  double now = clock_();
  auto sent = hellos_.take(h.echo, relayedBy ? std::nullopt : std::optional<Endpoint>(from), now);
  if (!sent) return;
  const Bytes& key = frame.sender;
  auto existing = peers_.find(key);
  std::string source = "seed";
  if (auto probe = probes_.find(from); probe != probes_.end()) source = probe->second.source;
  Peer p = existing != peers_.end() ? existing->second : Peer(key, newSource(relayedBy, from, source), now);
  bool wasLinked = p.linked;
  if (!p.linked && overObserverCap(h)) return;
  adoptFields(h, p);
  if (p.exchange && p.exchangeSent && p.exchange->publicKey() != sent->exchange.publicKey()) {
    // It answers a hello made with an older key pair: greet again.
    if (!relayedBy && !p.linked) merge({from}, p, from.isPrivate());
    bool linked = p.linked;
    store(std::move(p));
    if (!linked) sendHelloToPeer(key);
    return;
  }
  p.exchange = sent->exchange;
  p.exchangeSent = true;
  auto secret = secretFor(p, h.exchange, sent->exchange);
  if (!secret) return;
  std::vector<Endpoint> candidates;
  if (!relayedBy) candidates.push_back(from);
  candidates.insert(candidates.end(), h.addresses.begin(), h.addresses.end());
  merge(candidates, p, !relayedBy && from.isPrivate());
  bool samePair = p.theirExchange == h.exchange && p.secretMine == sent->exchange.publicKey();
  if (!(wasLinked && samePair)) {
    if (!samePair) {
      p.window = ReplayWindow();
      p.presenceCounter = 0;
    }
    p.secret = *secret;
    p.secretMine = sent->exchange.publicKey();
    p.theirExchange = h.exchange;
    p.theirLink = Handshake::linkID(h.linkSalt, key, identity_.publicKey());
    p.pending.reset();
    if (!wasLinked) p.linkedAt = now;
  }
  p.linked = true;
  p.attempts = 0;
  p.lastHeard = now;
  if (!relayedBy) {
    adopt(from, p, now);
    if (h.seen) noteSeen(*h.seen, key);
  } else if (!(wasLinked && p.endpoint)) {
    p.relay = relayedBy;
    noteVia(*relayedBy, p);
  }
  linkIndex_[myLinkFor(key)] = key;
  bool cardSent = store(std::move(p)).cardSent;
  noteTiming(key, h.echo, frame.time);
  sendPing(key);
  if (!cardSent) sendCard(key, false);
  if (!wasLinked) {
    raise(MeshEvent::joined(key));
    introduceNeighbours(key);
  }
}

}  // namespace tavik
