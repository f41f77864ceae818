// The parts of discovery the link layer leans on: probing found endpoints,
// telling the node's own addresses apart, and what peers report seeing.
#include "TavikNet/Mesh/MeshNode.h"

namespace tavik {

namespace {
constexpr std::size_t maxProbes = 2000;
constexpr std::size_t maxSelfSeen = 64;
constexpr std::size_t maxVia = 4;
}  // namespace

void MeshNode::found(const std::vector<Endpoint>& endpoints, const std::string& source) {
  if (!running_) return;
  NetworkReach reach = transport_->reach();
  for (const Endpoint& e : endpoints) {
    if (!reach.canReach(e) || isSelf(e)) continue;
    bool known = std::any_of(peers_.begin(), peers_.end(),
                             [&](const auto& entry) { return entry.second.endpoint == e; });
    if (known) continue;
    auto probe = probes_.find(e);
    if (probe != probes_.end()) {
      if (probe->second.attempts >= 7) probe->second.attempts = 0;
    } else if (probes_.size() < maxProbes) {
      probes_.emplace(e, Probe{0, 0, source});
    }
  }
}

void MeshNode::tryProbes(double now) {
  int limit = card_.role == NodeRole::peer ? 8 : 40;
  int sent = 0;
  // A stable order, so the same run greets the same endpoints first.
  std::vector<Endpoint> due;
  for (const auto& [e, probe] : probes_)
    if (now >= probe.next) due.push_back(e);
  std::sort(due.begin(), due.end());
  for (const Endpoint& e : due) {
    auto it = probes_.find(e);
    if (it == probes_.end()) continue;
    if (sent == limit) return;
    if (it->second.attempts >= 8) {
      probes_.erase(it);
      continue;
    }
    if (!sendHello(e, std::nullopt)) return;
    it = probes_.find(e);
    if (it == probes_.end()) continue;
    it->second.next = now + (it->second.attempts < 4 ? 1 : 3);
    it->second.attempts += 1;
    ++sent;
  }
}

std::vector<Endpoint> MeshNode::localEndpoints() {
  double now = clock_();
  if (now - localCacheAt_ > 5) {
    localCache_ = transport_->localEndpoints();
    localCacheAt_ = now;
  }
  return localCache_;
}

bool MeshNode::isSelf(const Endpoint& e) {
  if (e.isLoopback() && e.port == transport_->port()) return true;
  auto local = localEndpoints();
  if (std::find(local.begin(), local.end(), e) != local.end()) return true;
  auto own = publicEndpoints();
  return std::find(own.begin(), own.end(), e) != own.end();
}

void MeshNode::noteSeen(const Endpoint& e, const Bytes& by) {
  if (e.isPrivate()) return;
  if (!selfSeen_.contains(e) && selfSeen_.size() >= maxSelfSeen) {
    auto fewest = std::min_element(selfSeen_.begin(), selfSeen_.end(), [](const auto& a, const auto& b) {
      return a.second.size() < b.second.size();
    });
    selfSeen_.erase(fewest);
  }
  selfSeen_[e].insert(by);
}

std::vector<Endpoint> MeshNode::publicEndpoints() const {
  std::vector<Endpoint> out;
  for (bool v4 : {true, false}) {
    const Endpoint* best = nullptr;
    std::size_t bestCount = 0, ofFamily = 0;
    for (const auto& [e, keys] : selfSeen_) {
      if (e.isV4() != v4) continue;
      ++ofFamily;
      // Ties go to the smaller endpoint, so the answer never hangs on hash order.
      if (!best || keys.size() > bestCount || (keys.size() == bestCount && e < *best)) {
        best = &e;
        bestCount = keys.size();
      }
    }
    if (best && (bestCount >= 2 || ofFamily == 1)) out.push_back(*best);
  }
  return out;
}

std::vector<Endpoint> MeshNode::ownAddresses() {
  std::vector<Endpoint> out = publicEndpoints();
  auto local = localEndpoints();
  auto firstOf = [&](bool v4) {
    for (const Endpoint& e : local)
      if (e.isV4() == v4) {
        if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
        return;
      }
  };
  firstOf(false);
  firstOf(true);
  if (out.size() > 4) out.resize(4);
  return out;
}

void MeshNode::noteVia(const Bytes& relay, Peer& p) {
  std::erase(p.via, relay);
  p.via.insert(p.via.begin(), relay);
  if (p.via.size() > maxVia) p.via.resize(maxVia);
}

}  // namespace tavik
