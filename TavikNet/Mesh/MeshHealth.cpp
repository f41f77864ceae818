// What the node says about itself: the kind of NAT it sits behind, its
// health, and the snapshot it publishes for readers on other threads.
#include <cmath>

#include "TavikNet/Mesh/MeshNode.h"

namespace tavik {

namespace {
constexpr double openFor = 900;
constexpr double easyShare = 0.7;
constexpr double startingFor = 12;
constexpr double blockedAfter = 20;
constexpr double relayingFor = 10;
constexpr double listUnlinkedFor = 60;
constexpr double reachesFor = 150;
constexpr double maxOffset = 600;
}  // namespace

NATKind MeshNode::natKind() const {
  double now = clock_();
  if (unsolicitedAt_ && now - *unsolicitedAt_ < openFor) return NATKind::open;
  std::set<Bytes> reporters;
  std::size_t endpoints = 0, most = 0;
  for (const auto& [e, keys] : selfSeen_) {
    if (!e.isV4() || e.isPrivate()) continue;
    ++endpoints;
    most = std::max(most, keys.size());
    reporters.insert(keys.begin(), keys.end());
  }
  if (reporters.size() < 2) return NATKind::unknown;
  if (endpoints == 1) return NATKind::easy;
  return static_cast<double>(most) >= easyShare * static_cast<double>(reporters.size()) ? NATKind::easy
                                                                                        : NATKind::strict;
}

NetHealth MeshNode::health() const {
  NetHealth h;
  NetworkReach reach = transport_->reach();
  h.nat = natKind();
  std::int64_t linked = 0;
  for (const auto& [key, p] : peers_) {
    if (!p.linked) continue;
    ++linked;
    if (!p.relay) ++h.directLinks;
    if (p.relays && !p.relay && p.endpoint) ++h.anchors;
  }
  h.relayedLinks = linked - h.directLinks;
  h.relaying = clock_() - lastRelayAt_ < relayingFor;
  double now = clock_();
  bool needs = h.nat == NATKind::strict || std::any_of(peers_.begin(), peers_.end(), [](const auto& entry) {
                 return entry.second.wanted && !entry.second.linked && entry.second.attempts > 2;
               });
  bool refused = std::any_of(leases_.begin(), leases_.end(),
                             [now](const auto& l) { return l.second.refusedUntil > now; });
  bool seated = std::any_of(leases_.begin(), leases_.end(),
                            [now](const auto& l) { return l.second.granted && l.second.until > now; });
  h.noRelayFree = needs && refused && !seated;
  h.dht = (dht4_ ? dht4_->stats().responses : 0) + (dht6_ ? dht6_->stats().responses : 0) > 0;
  h.ipv4 = reach.ipv4;
  h.ipv6 = reach.ipv6;
  h.gateway = !reach.ipv4 && reach.nat64.has_value();
  using State = NetHealth::State;
  double t = clock_() - startedAt_;
  if (!running_)
    h.state = State::stopped;
  else if (!reach.online)
    h.state = State::offline;
  else if (linked > 0)
    h.state = State::connected;
  else if (t < startingFor)
    h.state = State::starting;
  else if (t > blockedAfter && !everHeard_)
    h.state = State::blocked;
  else
    h.state = State::searching;
  return h;
}

void MeshNode::publishSnapshot(double now) {
  MeshSnapshot s;
  s.running = running_;
  s.network = config_.network;
  s.localPort = transport_->port();
  s.publicEndpoints = publicEndpoints();
  s.probes = static_cast<std::int64_t>(probes_.size());
  s.dhtEnabled = config_.useDHT;
  auto dhtStats = [](const MainlineDHT* dht) {
    if (!dht) return DHTStats();
    const auto& d = dht->stats();
    return DHTStats{d.nodes,      d.queriesSent, d.responses,   d.lookupsDone,
                    d.peersFound, d.announces,   d.bootstrapped};
  };
  s.dht = dhtStats(dht4_.get());
  s.dht6 = dhtStats(dht6_.get());
  s.itemsHeld = store_.count();
  s.bytesInPerSec = rates_.bytesIn;
  s.bytesOutPerSec = rates_.bytesOut;
  s.packetsInPerSec = rates_.packetsIn;
  s.packetsOutPerSec = rates_.packetsOut;
  s.relayedBytes = counters_.relayed;
  s.relay = relayStats_;
  s.relay.seats = seatCapacity();
  s.relay.taken = static_cast<std::int64_t>(seats_.size());
  for (const auto& [key, seat] : seats_) s.relay.carriedBy[key] = seat.carried;
  s.defence = defences_.stats;
  s.archive = archiveStatus(now);
  s.health = health();
  std::vector<double> offsets;
  // Key order, so that equal states publish equal snapshots.
  std::vector<const Peer*> records;
  for (const auto& [key, p] : peers_) records.push_back(&p);
  std::sort(records.begin(), records.end(), [](const Peer* a, const Peer* b) { return a->key < b->key; });
  for (const Peer* record : records) {
    const Peer& p = *record;
    if (!p.card) continue;
    if (p.linked) {
      ++s.linked;
      if (p.offset && std::fabs(*p.offset) <= maxOffset && p.card->role != NodeRole::observer)
        offsets.push_back(*p.offset);
    } else if (!(now - p.lastHeard < listUnlinkedFor)) {
      continue;
    }
    MeshPeer view;
    view.key = p.key;
    view.card = p.card;
    view.presence = p.presence;
    if (p.presence) view.presenceAge = now - p.presenceAt;
    view.channel = p.channel;
    view.position = p.position;
    view.linked = p.linked;
    view.linkedFor = p.linked ? now - p.linkedAt : 0;
    view.viaRelay = p.relay.has_value();
    view.relay = p.relay;
    view.onLAN = p.lan;
    view.relays = p.relays;
    view.endpoint = p.endpoint;
    view.rtt = p.rtt;
    view.clockOffset = p.offset;
    view.lastHeardAge = now - p.lastHeard;
    view.source = p.source;
    view.archives = p.archives;
    for (const auto& [reached, at] : p.reaches)
      if (now - at < reachesFor) view.reaches.push_back(reached);
    s.peers.push_back(std::move(view));
  }
  if (!offsets.empty()) {
    std::sort(offsets.begin(), offsets.end());
    s.clockOffset = offsets[offsets.size() / 2] / 2;
  }
  std::lock_guard lock(snapshotLock_);
  snapshot_ = std::move(s);
}

}  // namespace tavik
