// Relays, the client side: which relay carries a link, wrapping packets for
// it and unwrapping what it passes on, reacting when a relay fails us, the
// seat leases a node behind a strict NAT keeps, and the periodic upkeep.
#include <cmath>
#include <limits>

#include "TavikNet/Mesh/MeshNode.h"

namespace tavik {

namespace {
constexpr double seatAskEvery = 4;
constexpr double renewBefore = 45;
constexpr double deniedFor = 60;
constexpr double leaseQuietFor = 30;
constexpr double refusalMemory = 10;
constexpr double directWithin = 12;
constexpr float relayedNear = 600;
constexpr std::size_t keyBytes = 32;
constexpr double unmeasured = 9;
}  // namespace

std::optional<Bytes> MeshNode::pickRelay(const Peer& p, const std::vector<Bytes>& among) const {
  double now = clock_();
  std::vector<Bytes> candidates = among.empty() ? usableRelays(p) : among;
  std::erase_if(candidates, [&](const Bytes& key) {
    auto lease = leases_.find(key);
    return p.failedRelays.contains(key) || (lease != leases_.end() && lease->second.refusedUntil > now);
  });
  const Bytes* best = nullptr;
  auto rank = [&](const Bytes& key) {
    auto it = peers_.find(key);
    bool offers = it != peers_.end() && it->second.relays;
    double rtt = it != peers_.end() && it->second.rtt ? *it->second.rtt : unmeasured;
    return std::pair{!offers, rtt};
  };
  for (const Bytes& key : candidates)
    if (!best || rank(key) < rank(*best)) best = &key;
  if (!best) return std::nullopt;
  return *best;
}

bool MeshNode::mayRelay(const Peer& p, const std::vector<Peer>& relayed) const {
  if (static_cast<int>(relayed.size()) < config_.maxRelayedLinks) return true;
  if (channel_ == 0 || p.channel != channel_) return false;
  float d = loopDistance(p.position);
  if (!(d < relayedNear) || relayed.empty()) return false;
  for (const Peer& r : relayed) {
    if (r.channel != channel_) return true;
    float other = loopDistance(r.position);
    if (!(other < relayedNear) || other > d) return true;
  }
  return false;
}

bool MeshNode::sendViaRelay(ByteView data, const Bytes& target, const Bytes& relay) {
  auto it = peers_.find(relay);
  if (it == peers_.end() || !it->second.isDirect() || !it->second.secret) return false;
  Bytes payload = target;
  payload.insert(payload.end(), data.begin(), data.end());
  return sendLink(Wire::LinkKind::relay, payload, relay);
}

void MeshNode::relayLost(const Bytes& key, const Bytes& relay) {
  auto it = peers_.find(key);
  if (it == peers_.end() || it->second.relay != relay) return;
  Peer p = it->second;
  p.failedRelays.insert(relay);
  p.relay.reset();
  p.relay = pickRelay(p, {});
  bool rerouted = p.relay.has_value();
  bool stale = p.linked && (!p.endpoint || clock_() - p.lastDirect > directWithin);
  store(std::move(p));
  if (rerouted)
    sendHelloToPeer(key);
  else if (stale)
    unlink(key, true);
}

void MeshNode::askForSeat(const Bytes& relay, double now) {
  RelayLease lease = leases_.contains(relay) ? leases_.at(relay) : RelayLease();
  if (lease.refusedUntil > now || !(now - lease.askedAt > seatAskEvery)) return;
  auto it = peers_.find(relay);
  if (it == peers_.end() || !it->second.isDirect()) return;
  lease.askedAt = now;
  leases_.insert_or_assign(relay, lease);
  sendLink(Wire::LinkKind::relayRequest, {}, relay);
}

void MeshNode::receiveRelayGrant(ByteView payload, const Bytes& from) {
  if (payload.size() < 6) return;
  double now = clock_();
  RelayLease& lease = leases_[from];
  lease.unseated = 0;
  lease.heardAt = now;
  lease.granted = true;
  lease.until = now + readBE<std::uint16_t>(payload, 4);
  lease.refusedUntil = never;
}

void MeshNode::receiveRelayDenied(const Bytes& from) {
  RelayLease& lease = leases_[from];
  lease.granted = false;
  lease.refusedUntil = clock_() + deniedFor;
  std::vector<Bytes> carried;
  for (const auto& [key, p] : peers_)
    if (p.relay == from) carried.push_back(key);
  std::sort(carried.begin(), carried.end());
  for (const Bytes& key : carried) relayLost(key, from);
}

void MeshNode::receiveRelayFailed(ByteView payload, const Bytes& from) {
  if (payload.size() <= keyBytes) return;
  std::uint8_t code = payload[keyBytes];
  Bytes target(payload.begin(), payload.begin() + keyBytes);
  if (code == static_cast<std::uint8_t>(RelayRefusal::unreachable) ||
      code == static_cast<std::uint8_t>(RelayRefusal::full)) {
    relayLost(target, from);
    return;
  }
  if (code != static_cast<std::uint8_t>(RelayRefusal::noSeat)) return;
  double now = clock_();
  RelayLease& lease = leases_[from];
  lease.unseated += 1;
  // Of two peers meeting refusals about each other, the larger key asks first.
  int threshold = target < identity_.publicKey() ? 3 : 7;
  if (lease.unseated >= threshold || natKind() == NATKind::strict) lease.wanted = true;
  lease.heardAt = now;
  if (lease.wanted) askForSeat(from, now);
}

void MeshNode::receiveRelayed(ByteView payload, const Bytes& from, const Endpoint& endpoint,
                              const std::optional<Bytes>& relayedBy) {
  if (relayedBy || payload.size() <= keyBytes) return;
  Bytes origin(payload.begin(), payload.begin() + keyBytes);
  if (origin == identity_.publicKey()) return;
  // The relay names the origin; only the inner frame's own checks prove it,
  // so the relay becomes a way to the origin only after they pass.
  acceptedFrom_.reset();
  Bytes relay = from;
  dispatch(payload.subspan(keyBytes), endpoint, relay);
  if (acceptedFrom_ != origin) return;
  auto it = peers_.find(origin);
  if (it != peers_.end()) noteVia(relay, it->second);
}

void MeshNode::relayUpkeep(double now) {
  std::set<Bytes> inUse;
  for (const auto& [key, p] : peers_)
    if ((p.linked || p.wanted) && p.relay) inUse.insert(*p.relay);
  std::set<Bytes> wanted;
  if (natKind() == NATKind::strict) {
    wanted = inUse;
    std::vector<Bytes> anchors;
    for (const auto& [key, p] : peers_)
      if (p.linked && !p.relay && p.endpoint && p.relays) anchors.push_back(key);
    std::sort(anchors.begin(), anchors.end());
    auto limit = static_cast<std::size_t>(std::max(1, config_.anchors));
    for (const Bytes& key : anchors) {
      if (wanted.size() >= limit) break;
      wanted.insert(key);
    }
  }
  for (const auto& [key, lease] : leases_)
    if (lease.wanted && inUse.contains(key)) wanted.insert(key);
  for (const Bytes& key : wanted) {
    auto lease = leases_.find(key);
    if (!(lease != leases_.end() && lease->second.granted && lease->second.until - now >= renewBefore))
      askForSeat(key, now);
  }
  std::erase_if(leases_, [&](const auto& entry) {
    const RelayLease& l = entry.second;
    return !wanted.contains(entry.first) && !(l.refusedUntil > now) &&
           now - std::max(l.askedAt, l.heardAt) > leaseQuietFor;
  });
  std::erase_if(seats_, [&](const auto& entry) {
    auto holder = peers_.find(entry.first);
    return entry.second.isExpired(now) || holder == peers_.end() || !holder->second.isDirect();
  });
  std::erase_if(lastRefusalSent_, [now](const auto& entry) { return !(now - entry.second < refusalMemory); });
  chooseNearRelayed();
  std::vector<const Peer*> relayed;
  for (const auto& [key, p] : peers_)
    if (p.linked && p.relay) relayed.push_back(&p);
  auto excess = static_cast<std::ptrdiff_t>(relayed.size()) - config_.maxRelayedLinks;
  if (excess <= 0) return;
  std::sort(relayed.begin(), relayed.end(), [](const Peer* a, const Peer* b) { return a->key < b->key; });
  auto distance = [&](const Peer* p) {
    float d = loopDistance(p->position);
    bool near = channel_ != 0 && p->channel == channel_ && d < relayedNear;
    return near ? static_cast<double>(d) : std::numeric_limits<double>::infinity();
  };
  std::stable_sort(relayed.begin(), relayed.end(),
                   [&](const Peer* a, const Peer* b) { return distance(a) > distance(b); });
  std::vector<Bytes> drop;
  for (std::ptrdiff_t i = 0; i < excess; ++i) drop.push_back(relayed[static_cast<std::size_t>(i)]->key);
  for (const Bytes& key : drop) {
    sendLink(Wire::LinkKind::bye, {}, key);
    unlink(key, false);
  }
}

}  // namespace tavik
