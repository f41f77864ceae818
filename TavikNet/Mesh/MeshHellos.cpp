// Where and when hellos go: one endpoint, every likely path of a known peer,
// and full-card hellos to linked peers whose card changed.
#include "TavikNet/Mesh/MeshNode.h"

namespace tavik {

namespace {
constexpr std::size_t maxHelloCandidates = 4;
constexpr double cardInterval = 2;
}  // namespace

bool MeshNode::cardGoes(const Bytes& key, bool proved) const {
  if (actAsVersion09_) return true;
  auto it = peers_.find(key);
  if (it == peers_.end()) return false;
  if (proved) return true;
  return it->second.linked && !it->second.withholds;
}

bool MeshNode::sendHello(const Endpoint& to, const std::optional<Bytes>& peerKey) {
  if (!transport_->reach().canReach(to)) return true;
  bool proved = false;
  if (peerKey) {
    auto it = peers_.find(*peerKey);
    proved = it != peers_.end() && it->second.linked && it->second.endpoint == to;
  }
  if (!mayGreet(to, proved)) return false;
  LinkExchange exchange = peerKey ? sessionExchange(*peerKey) : exchange_;
  bool full = peerKey ? cardGoes(*peerKey, proved) : false;
  Bytes hello = makeHello(true, heldCookie(to), exchange, full);
  noteSent(hello, to, exchange, peerKey, full);
  raw(hello, to);
  return true;
}

void MeshNode::sendHelloToPeer(const Bytes& key) {
  auto it = peers_.find(key);
  if (it == peers_.end()) return;
  Peer record = it->second;
  NetworkReach reach = transport_->reach();
  std::vector<Endpoint> list;
  for (const Endpoint& e : record.candidates) {
    if (list.size() == maxHelloCandidates) break;
    if (reach.canReach(e)) list.push_back(e);
  }
  if (record.endpoint) {
    if (std::find(list.begin(), list.end(), *record.endpoint) == list.end())
      list.insert(list.begin(), *record.endpoint);
  } else if (list.empty() && !record.relay) {
    return;
  }
  LinkExchange exchange = sessionExchange(key);
  std::optional<Bytes> made[2];
  for (const Endpoint& e : list) {
    bool proved = record.linked && record.endpoint == e;
    if (!mayGreet(e, proved)) continue;
    bool full = cardGoes(key, proved);
    Bytes hello;
    if (auto cookie = heldCookie(e)) {
      hello = makeHello(true, cookie, exchange, full);
    } else {
      if (!made[full]) made[full] = makeHello(true, std::nullopt, exchange, full);
      hello = *made[full];
    }
    noteSent(hello, e, exchange, key, full);
    raw(hello, e);
  }
  if (record.relay) {
    Bytes hello = makeHello(false, std::nullopt, exchange, record.linked);
    if (sendViaRelay(hello, key, *record.relay)) noteSent(hello, std::nullopt, exchange, key, record.linked);
  }
}

void MeshNode::sendCard(const Bytes& key, bool force) {
  auto it = peers_.find(key);
  if (it == peers_.end() || !it->second.linked) return;
  double now = clock_();
  if (!force && now - it->second.lastCardSent <= cardInterval) return;
  it->second.lastCardSent = now;
  LinkExchange exchange = sessionExchange(key);
  Peer record = peers_.at(key);
  if (!record.relay && record.endpoint) {
    Bytes hello = makeHello(true, heldCookie(*record.endpoint), exchange, true);
    noteSent(hello, *record.endpoint, exchange, key, true);
    raw(hello, *record.endpoint);
  } else if (record.relay) {
    Bytes hello = makeHello(false, std::nullopt, exchange, true);
    if (sendViaRelay(hello, key, *record.relay)) noteSent(hello, std::nullopt, exchange, key, true);
  }
}

}  // namespace tavik
