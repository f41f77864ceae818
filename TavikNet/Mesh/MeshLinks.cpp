// Coded link frames between linked peers: acceptance (link id, code, pending
// keys, replay window, allowance), pings and pongs, and unlinking.
#include "TavikNet/Mesh/MeshNode.h"

namespace tavik {

namespace {
constexpr double relaySwitchAfter = 12;
}  // namespace

void MeshNode::receiveLink(const Wire::LinkFrame& frame, const Endpoint& from,
                           const std::optional<Bytes>& relayedBy) {
  auto indexed = linkIndex_.find(frame.link);
  if (indexed == linkIndex_.end()) return;
  auto it = peers_.find(indexed->second);
  if (it == peers_.end()) return;
  // Work on a copy: a frame that fails a later step leaves the record as it was.
  Peer p = it->second;
  if (!(p.secret && frame.isGenuine(*p.secret))) {
    if (!(p.pending && frame.isGenuine(p.pending->secret))) return;
    p.secret = p.pending->secret;
    p.theirExchange = p.pending->exchange;
    p.theirLink = p.pending->link;
    p.secretMine = p.pending->mine;
    p.pending.reset();
    p.window = ReplayWindow();
    p.presence.reset();
    p.presenceCounter = 0;
    p.cardSent = false;
  }
  if (!p.window.accept(frame.counter)) return;
  double now = clock_();
  Bytes key = p.key;
  if (!admitLinkPacket(key, frame.kind, frame.payload, now)) return;
  acceptedFrom_ = key;
  if (relayedBy) {
    if (!p.endpoint || now - p.lastDirect > relaySwitchAfter) p.relay = relayedBy;
  } else {
    adopt(from, p, now);
  }
  p.lastHeard = now;
  bool joined = !p.linked;
  if (joined) {
    p.linked = true;
    p.linkedAt = now;
    p.attempts = 0;
  }
  bool cardSent = store(std::move(p)).cardSent;
  if (joined) raise(MeshEvent::joined(key));
  if (!cardSent) sendCard(key, false);
  if (joined) introduceNeighbours(key);
  handleLink(frame, key, from, relayedBy);
}

void MeshNode::handleLink(const Wire::LinkFrame& frame, const Bytes& key, const Endpoint& from,
                          const std::optional<Bytes>& relayedBy) {
  using Kind = Wire::LinkKind;
  if (Wire::isLedger(frame.kind)) return receiveLedger(frame.kind, frame.payload, key);
  switch (frame.kind) {
    case Kind::ping: {
      Bytes payload(frame.payload.begin(),
                    frame.payload.begin() + std::min<std::size_t>(frame.payload.size(), 8));
      appendBE(payload, wallMs());
      sendLink(Kind::pong, payload, key);
      break;
    }
    case Kind::pong:
      if (frame.payload.size() >= 16)
        noteTiming(key, readBE<std::uint64_t>(frame.payload, 0), readBE<std::uint64_t>(frame.payload, 8));
      break;
    case Kind::presence:
      receivePresence(frame.payload, frame.counter, key);
      break;
    case Kind::bye:
      unlink(key, false);
      break;
    case Kind::peers:
      receivePeers(frame.payload, key);
      break;
    case Kind::getPeers:
      answerGetPeers(key);
      break;
    case Kind::introduce:
      receiveIntroduce(frame.payload, key);
      break;
    case Kind::introduced:
      receiveIntroduced(frame.payload, key);
      break;
    case Kind::gossip:
      receiveGossip(frame.payload, key);
      break;
    case Kind::summary:
      answerSummary(frame.payload, key);
      break;
    case Kind::ids:
      receiveIDs(frame.payload, key);
      break;
    case Kind::want:
      receiveWant(frame.payload, key);
      break;
    case Kind::relay:
      receiveRelay(frame.payload, key, relayedBy);
      break;
    case Kind::relayed:
      receiveRelayed(frame.payload, key, from, relayedBy);
      break;
    case Kind::relayFailed:
      receiveRelayFailed(frame.payload, key);
      break;
    case Kind::relayRequest:
      receiveRelayRequest(key);
      break;
    case Kind::relayGrant:
      receiveRelayGrant(frame.payload, key);
      break;
    case Kind::relayDenied:
      receiveRelayDenied(key);
      break;
    default:
      // The ledger is handled by the archive service.
      break;
  }
}

void MeshNode::sendPing(const Bytes& key) {
  Bytes payload;
  appendBE(payload, wallMs());
  sendLink(Wire::LinkKind::ping, payload, key);
}

void MeshNode::noteTiming(const Bytes& key, std::uint64_t echo, std::uint64_t theirTime) {
  auto it = peers_.find(key);
  if (it == peers_.end()) return;
  std::uint64_t now = wallMs();
  if (echo < 1 || echo > now || now - echo >= 10000) return;
  Peer& p = it->second;
  double sample = static_cast<double>(now - echo) / 1000;
  p.rtt = p.rtt ? 0.7 * *p.rtt + 0.3 * sample : sample;
  double offsetSample =
      (static_cast<double>(theirTime) - (static_cast<double>(echo) + static_cast<double>(now - echo) * 0.5)) /
      1000;
  p.offset = p.offset ? 0.8 * *p.offset + 0.2 * offsetSample : offsetSample;
}

void MeshNode::unlink(const Bytes& key, bool wanted) {
  auto it = peers_.find(key);
  if (it == peers_.end()) return;
  double now = clock_();
  Peer& p = it->second;
  bool wasLinked = p.linked;
  p.linked = false;
  p.wanted = wanted;
  p.relay.reset();
  p.failedRelays.clear();
  p.presence.reset();
  p.attempts = 0;
  p.introduced = false;
  p.nextTry = now + 2;
  if (wasLinked) {
    p.exchange.reset();
    p.exchangeSent = false;
    p.secret.reset();
    p.secretMine.reset();
    p.theirExchange.reset();
    p.pending.reset();
    p.cardSent = false;
    raise(MeshEvent::left(key));
  }
  // Peers that reached us through this one look for another relay.
  std::vector<Bytes> carried;
  for (const auto& [other, record] : peers_)
    if (record.relay == key) carried.push_back(other);
  std::sort(carried.begin(), carried.end());
  Bytes relay = key;
  for (const Bytes& other : carried) relayLost(other, relay);
}

}  // namespace tavik
