// Link upkeep: which known peers the node wants, trimming surplus links, and
// the per-tick care of every peer (time-outs, pings, repairs, upgrades, hello
// cycles, forgetting); and the reset after the network path changes.
#include <cmath>

#include "TavikNet/Mesh/MeshNode.h"

namespace tavik {

namespace {
constexpr double nearDistance = 600;
constexpr int observerNodeLinks = 5000;
constexpr int outsideLinks = 9;
constexpr int trimSlack = 6;
constexpr int trimSpare = 8;
constexpr double linkTimeout = 30;
constexpr double pingAfter = 9;
constexpr double repairAfter = 12;
constexpr double repairEvery = 5;
constexpr double relayAfter = 18;
constexpr double sixUpgradeEvery = 20;
constexpr int sixUpgradeTries = 2;
constexpr double relayedUpgradeEvery = 10;
constexpr double relayedUpgradeLater = 90;
constexpr int relayedUpgradeTries = 6;
constexpr int helloCycle = 9;
constexpr double forgetAfter = 600;
}  // namespace

std::optional<float> MeshNode::loopDistanceTo(const Peer& p) const {
  if (channel_ == 0 || p.channel != channel_) return std::nullopt;
  return loopDistance(p.position);
}

bool MeshNode::isNear(const Peer& p) const {
  auto d = loopDistanceTo(p);
  return d && *d < nearDistance;
}

double MeshNode::score(const Peer& p, double now) const {
  if (auto d = loopDistanceTo(p)) return 10000.0 - *d;
  return -(now - p.lastHeard);
}

std::vector<Bytes> MeshNode::usableRelays(const Peer& p) const {
  std::vector<Bytes> out;
  for (const Bytes& key : p.via) {
    auto it = peers_.find(key);
    if (it != peers_.end() && it->second.isDirect()) out.push_back(key);
  }
  return out;
}

void MeshNode::endLink(const Bytes& key) {
  Bytes copy = key;
  sendLink(Wire::LinkKind::bye, {}, copy);
  unlink(copy, false);
}

void MeshNode::chooseWanted(double now) {
  std::vector<Peer> linked = linkedPeers();
  // Table order is hash order; sort so that runs repeat.
  std::sort(linked.begin(), linked.end(), [](const Peer& a, const Peer& b) { return a.key < b.key; });
  auto count = static_cast<int>(linked.size());
  auto isObserver = [](const Peer& p) { return p.card && p.card->role == NodeRole::observer; };
  if (card_.role != NodeRole::observer) {
    std::vector<Peer> observers;
    for (const Peer& p : linked)
      if (isObserver(p)) observers.push_back(p);
    auto cap = static_cast<std::size_t>(config_.maxObservers * (card_.role == NodeRole::relay ? 4 : 1));
    if (observers.size() > cap) {
      std::stable_sort(observers.begin(), observers.end(),
                       [](const Peer& a, const Peer& b) { return a.linkedAt > b.linkedAt; });
      for (std::size_t i = 0; i < observers.size() - cap; ++i) endLink(observers[i].key);
    }
  }
  if (card_.role != NodeRole::peer) {
    int limit = card_.role == NodeRole::observer ? observerNodeLinks : config_.maxLinks;
    for (auto& [key, p] : peers_)
      if (!p.linked) p.wanted = count < limit;
    return;
  }
  int anchorsHeld = 0, outside = 0;
  for (const Peer& p : linked) {
    if (p.relays && p.isDirect()) ++anchorsHeld;
    if (channel_ == 0 || p.channel != channel_) ++outside;
  }
  std::vector<Bytes> keys;
  for (const auto& [key, p] : peers_)
    if (!p.linked) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  for (const Bytes& key : keys) {
    Peer& p = peers_.at(key);
    if (isObserver(p)) {
      p.wanted = false;
    } else if (isNear(p)) {
      p.wanted = count < 2 * config_.maxLinks;
    } else if (p.relays && anchorsHeld < config_.anchors) {
      p.wanted = true;
      ++anchorsHeld;
    } else {
      p.wanted = outside <= outsideLinks && count < config_.maxLinks;
      if (p.wanted) ++outside;
    }
  }
  if (count <= config_.maxLinks + trimSlack) return;
  std::vector<Peer> candidates;
  int sparedAnchors = 0;
  for (const Peer& p : linked) {
    if (isObserver(p) || isNear(p)) continue;
    if (p.relays && p.isDirect() && sparedAnchors < config_.anchors) {
      ++sparedAnchors;
      continue;
    }
    candidates.push_back(p);
  }
  auto byScore = [&](const Peer& a, const Peer& b) { return score(a, now) < score(b, now); };
  std::stable_sort(candidates.begin(), candidates.end(), byScore);
  int n = std::max(0, std::min(count - config_.maxLinks, static_cast<int>(candidates.size()) - trimSpare));
  std::vector<Bytes> drop;
  for (int i = 0; i < n; ++i) drop.push_back(candidates[i].key);
  if (count - n > 2 * config_.maxLinks) {
    std::vector<Peer> rest;
    for (const Peer& p : linked)
      if (!isObserver(p) && std::find(drop.begin(), drop.end(), p.key) == drop.end()) rest.push_back(p);
    std::stable_sort(rest.begin(), rest.end(), byScore);
    auto more = static_cast<std::size_t>(count - n - 2 * config_.maxLinks);
    for (std::size_t i = 0; i < more && i < rest.size(); ++i) drop.push_back(rest[i].key);
  }
  for (const Bytes& key : drop) endLink(key);
}

void MeshNode::maintain(double now) {
  std::vector<Bytes> keys;
  for (const auto& [key, p] : peers_) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  std::optional<std::vector<Peer>> relayed;
  auto relayedLinks = [&] {
    if (!relayed) {
      relayed.emplace();
      for (const auto& [key, p] : peers_)
        if (p.linked && p.relay) relayed->push_back(p);
    }
    return *relayed;
  };
  NetworkReach reach = transport_->reach();
  for (const Bytes& key : keys) {
    auto it = peers_.find(key);
    if (it == peers_.end()) continue;
    Peer p = it->second;
    if (p.linked) {
      double silence = now - p.lastHeard;
      if (silence > linkTimeout) {
        unlink(key, p.wanted);
        continue;
      }
      if (now - p.lastSent > pingAfter) {
        sendPing(key);
        p = peers_.at(key);
      }
      if (!p.relay && silence > repairAfter && now - p.lastRepair > repairEvery) {
        p.lastRepair = now;
        auto relays = usableRelays(p);
        if (silence > relayAfter) p.relay = pickRelay(p, relays);
        store(p);
        sendHelloToPeer(key);
        if (!relays.empty()) sendLink(Wire::LinkKind::introduce, key, relays.front());
        continue;
      }
      if (!p.relay && p.endpoint && p.endpoint->isV4() && reach.ipv6 &&
          now - p.lastUpgradeTry > sixUpgradeEvery && p.attempts <= sixUpgradeTries &&
          !p.candidates.empty()) {
        auto six = std::find_if(p.candidates.begin(), p.candidates.end(),
                                [](const Endpoint& e) { return !e.isV4() && e.isGlobal(); });
        if (six != p.candidates.end()) {
          Endpoint target = *six;
          p.lastUpgradeTry = now;
          p.attempts += 1;
          store(p);
          sendHello(target, key);
        }
      }
      if (p.relay && now - p.lastUpgradeTry >
                         (p.attempts < relayedUpgradeTries ? relayedUpgradeEvery : relayedUpgradeLater)) {
        p.lastUpgradeTry = now;
        p.attempts += 1;
        store(p);
        int sent = 0;
        for (const Endpoint& e : p.candidates) {
          if (sent == 4) break;
          if (!reach.canReach(e)) continue;
          sendHello(e, key);
          ++sent;
        }
        for (const Bytes& via : p.via) {
          auto r = peers_.find(via);
          if (r != peers_.end() && r->second.isDirect()) {
            sendLink(Wire::LinkKind::introduce, key, via);
            break;
          }
        }
      }
      continue;
    }
    if (p.wanted && now >= p.nextTry) {
      if (p.attempts > helloCycle) {
        p.wanted = false;
        p.attempts = 0;
        p.failedRelays.clear();
        store(p);
        continue;
      }
      int a = p.attempts;
      p.attempts = a + 1;
      p.nextTry = now + (a < 4 ? 1 : 3);
      auto relays = usableRelays(p);
      std::optional<Bytes> introduceVia;
      if (a == 1 && !p.introduced && !relays.empty()) {
        p.introduced = true;
        introduceVia = relays.front();
      }
      if (a >= 2 && !p.relay && mayRelay(p, relayedLinks())) {
        p.relay = pickRelay(p, relays);
        relayed.reset();
      }
      store(p);
      if (introduceVia) sendLink(Wire::LinkKind::introduce, key, *introduceVia);
      sendHelloToPeer(key);
      continue;
    }
    if (now - std::max(p.lastHeard, p.firstSeen) > forgetAfter) {
      linkIndex_.erase(myLinkFor(key));
      peers_.erase(key);
    }
  }
}

void MeshNode::reachChanged() {
  if (!running_) return;
  selfSeen_.clear();
  unsolicitedAt_.reset();
  localCacheAt_ = never;
  leases_.clear();
  restartDHT();
  std::vector<Peer> linked = linkedPeers();
  std::sort(linked.begin(), linked.end(), [](const Peer& a, const Peer& b) { return a.key < b.key; });
  for (const Peer& p : linked) sendHelloToPeer(p.key);
  for (const Peer& p : linked) {
    for (const Bytes& via : p.via) {
      if (via == p.key) continue;
      auto r = peers_.find(via);
      if (r != peers_.end() && r->second.isDirect()) {
        sendLink(Wire::LinkKind::introduce, p.key, via);
        break;
      }
    }
  }
}

}  // namespace tavik
