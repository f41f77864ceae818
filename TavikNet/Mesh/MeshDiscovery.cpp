// Discovery: seeds, saved anchors and resolved host names, the mainline DHT
// and the local network turned into probes; the network's and channel's DHT
// lookups; and the node's own addresses as peers and DHT nodes report them.
#include <charconv>
#include <thread>

#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Address/HostLookup.h"
#include "TavikNet/Mesh/MeshNode.h"

namespace tavik {

namespace {
constexpr std::size_t maxProbes = 2000;
constexpr std::size_t maxSelfSeen = 64;
constexpr std::size_t maxWitnesses = 64;
constexpr std::size_t maxVia = 4;
constexpr std::uint16_t defaultDHTPort = 6881;
constexpr double lookupsAfterStart = 1.5;
constexpr int observerSweep = 48;

// "host" or "host:port"; the port falls back to the DHT's usual one.
std::optional<std::pair<std::string, std::uint16_t>> hostAndPort(const std::string& text) {
  std::vector<std::string_view> pieces;
  std::string_view rest = text;
  while (!rest.empty()) {
    std::size_t colon = rest.find(':');
    std::string_view piece = rest.substr(0, colon);
    if (!piece.empty()) pieces.push_back(piece);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  if (pieces.empty()) return std::nullopt;
  std::uint16_t port = defaultDHTPort;
  if (pieces.size() > 1) {
    std::uint16_t read = 0;
    auto [end, error] = std::from_chars(pieces[1].data(), pieces[1].data() + pieces[1].size(), read);
    if (error == std::errc() && end == pieces[1].data() + pieces[1].size()) port = read;
  }
  return std::pair{std::string(pieces[0]), port};
}

std::vector<Endpoint> resolveAll(const std::vector<std::string>& texts) {
  std::vector<Endpoint> out;
  for (const std::string& text : texts) {
    auto parsed = hostAndPort(text);
    if (!parsed) continue;
    auto found =
        HostLookup::resolve(parsed->first, parsed->second, {Endpoint::Family::v4, Endpoint::Family::v6});
    out.insert(out.end(), found.begin(), found.end());
  }
  return out;
}

std::vector<Endpoint> unique(const std::vector<Endpoint>& endpoints) {
  std::vector<Endpoint> out;
  std::set<Endpoint> met;
  for (const Endpoint& e : endpoints)
    if (met.insert(e).second) out.push_back(e);
  return out;
}

Bytes hashOf(const std::string& text) {
  auto digest = crypto::sha1(asBytes(text));
  return Bytes(digest.begin(), digest.end());
}
}  // namespace

std::optional<std::pair<std::string, std::uint16_t>> MeshNode::seedHost(const std::string& text) {
  return hostAndPort(text);
}

void MeshNode::startDiscovery() {
  std::vector<Endpoint> seeds = config_.seeds;
  seeds.insert(seeds.end(), config_.cache.anchors.begin(), config_.cache.anchors.end());
  found(seeds, "seed");
  std::vector<std::string> routerHosts;
  if (config_.useDHT) {
    routerHosts = config_.dhtRouters;
    routerHosts.insert(routerHosts.end(), config_.routerHosts.begin(), config_.routerHosts.end());
  }
  if (!config_.seedHosts.empty() || config_.useDHT) {
    if (config_.seedHosts.empty() && routerHosts.empty()) {
      // Nothing to resolve: no thread, and the routers stay empty.
      resolved({}, {});
    } else {
      // Resolving blocks, so it runs on a thread of its own and hands the
      // endpoints back to the node queue.
      std::thread([weak = weak_from_this(), queue = queue_, seeds = config_.seedHosts, routerHosts] {
        auto seedEndpoints = resolveAll(seeds);
        auto routerEndpoints = unique(resolveAll(routerHosts));
        queue->async([weak, seedEndpoints, routerEndpoints] {
          if (auto self = weak.lock()) self->resolved(seedEndpoints, routerEndpoints);
        });
      }).detach();
    }
    if (config_.useDHT) restartDHT();
  }
  if (config_.useLAN && config_.serviceDiscovery) {
    LocalDiscovery::Settings settings;
    settings.serviceType = config_.localService;
    settings.name = LocalDiscovery::instanceName(Identity::shortID(identity_.publicKey()));
    settings.port = transport_->port();
    settings.network = config_.network;
    settings.advertise = card_.role != NodeRole::observer;
    std::uint16_t port = transport_->port();
    settings.addresses = [port] { return HostLookup::localEndpoints(port); };
    settings.onFound = [weak = weak_from_this()](const std::vector<Endpoint>& endpoints) {
      if (auto self = weak.lock()) self->found(endpoints, "lan");
    };
    lan_ = std::make_shared<LocalDiscovery>(std::move(settings), queue_, config_.serviceDiscovery());
    lan_->start(clock_());
  }
}

void MeshNode::resolved(const std::vector<Endpoint>& seeds, const std::vector<Endpoint>& routers) {
  found(seeds, "seed");
  routers_ = routers;
  restartDHT();
}

std::unique_ptr<MainlineDHT> MeshNode::makeDHT(Endpoint::Family family) {
  std::weak_ptr<MeshNode> weak = weak_from_this();
  auto dht = std::make_unique<MainlineDHT>(family, clock_, [weak](ByteView data, const Endpoint& to) {
    if (auto self = weak.lock()) self->raw(data, to);
  });
  dht->announcePort = transport_->port();
  dht->onPeers = [weak](const Bytes&, const std::vector<Endpoint>& peers) {
    if (auto self = weak.lock()) self->found(peers, "dht");
  };
  dht->onSeen = [weak](const Endpoint& seen, const Endpoint& by) {
    if (auto self = weak.lock()) self->noteSeen(seen, toBytes("dht " + by.description()));
  };
  return dht;
}

void MeshNode::restartDHT() {
  if (!config_.useDHT || !running_) return;
  NetworkReach reach = transport_->reach();
  bool want4 = reach.ipv4 || reach.nat64.has_value();
  if (!want4) dht4_.reset();
  if (!reach.ipv6) dht6_.reset();
  if (want4 && !dht4_) dht4_ = makeDHT(Endpoint::Family::v4);
  if (reach.ipv6 && !dht6_) dht6_ = makeDHT(Endpoint::Family::v6);
  std::vector<Endpoint> cached;
  for (const auto* dht : {dht4_.get(), dht6_.get()})
    if (dht) {
      auto nodes = dht->cacheableNodes();
      cached.insert(cached.end(), nodes.begin(), nodes.end());
    }
  cached.insert(cached.end(), config_.cache.dhtNodes.begin(), config_.cache.dhtNodes.end());
  for (auto* dht : {dht4_.get(), dht6_.get()})
    if (dht) dht->bootstrap(routers_, cached);
  lastLookup_.clear();
}

Bytes MeshNode::networkHash() const {
  return hashOf("taviknet/" + config_.network + "/net");
}

Bytes MeshNode::channelHash(std::uint8_t channel) const {
  return hashOf("taviknet/" + config_.network + "/channel/" + std::to_string(channel));
}

void MeshNode::lookups(double now) {
  if (now - startedAt_ <= lookupsAfterStart) return;
  std::vector<Peer> linked = linkedPeers();
  for (auto* dht : {dht4_.get(), dht6_.get()}) {
    if (!dht) continue;
    if (routers_.empty() && !dht->stats().bootstrapped && dht->stats().nodes <= 0) continue;
    lookupOn(*dht, now, linked);
  }
}

bool MeshNode::lookupDue(MainlineDHT& dht, const Bytes& hash, double interval, double now, bool announce) {
  Bytes key{static_cast<std::uint8_t>(dht.family())};
  key.insert(key.end(), hash.begin(), hash.end());
  auto last = lastLookup_.find(key);
  double at = last == lastLookup_.end() ? never : last->second;
  if (now - at <= interval || dht.isLookingUp(hash)) return false;
  lastLookup_[key] = now;
  dht.lookup(hash, announce);
  return true;
}

void MeshNode::lookupOn(MainlineDHT& dht, double now, const std::vector<Peer>& linked) {
  bool observer = card_.role == NodeRole::observer;
  lookupDue(dht, networkHash(), linked.size() < 4 ? 25 : 120, now, !observer);
  if (channel_ != 0) {
    auto same =
        std::count_if(linked.begin(), linked.end(), [&](const Peer& p) { return p.channel == channel_; });
    lookupDue(dht, channelHash(channel_), same < 3 ? 20 : 90, now, true);
  }
  if (!observer) return;
  for (int c = 1; c <= observerSweep; ++c)
    if (lookupDue(dht, channelHash(static_cast<std::uint8_t>(c)), 180, now, false)) return;
}

void MeshNode::found(const std::vector<Endpoint>& endpoints, const std::string& source) {
  if (!running_) return;
  NetworkReach reach = transport_->reach();
  std::set<Endpoint> linkedAt;
  for (const auto& [key, p] : peers_)
    if (p.linked && p.endpoint) linkedAt.insert(*p.endpoint);
  for (const Endpoint& e : endpoints) {
    if (!e.isUsable() || isSelf(e) || linkedAt.contains(e) || !reach.canReach(e)) continue;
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
  // Every DHT node that answers is a witness; without a cap one endpoint's
  // set would grow for as long as the node runs.
  auto& witnesses = selfSeen_[e];
  if (witnesses.size() < maxWitnesses) witnesses.insert(by);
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
