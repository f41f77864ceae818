// Gossip in the node: signing and flooding items with a hop count, taking in
// items from linked peers through the defences in a fixed order (cheap tests
// before the signature), and mending gaps between neighbours by reconciling
// their stores every few seconds.
#include <random>

#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Mesh/MeshNode.h"

namespace tavik {

namespace {
constexpr std::size_t maxFrame = 16384;
constexpr std::uint8_t originHops = 3;
constexpr std::size_t summaryDigests = 48;
constexpr std::size_t rangeSize = 120;
constexpr std::size_t answeredBuckets = 6;
constexpr int answeredRanges = 12;
constexpr std::size_t itemsPerRange = 30;
constexpr std::size_t wantedLimit = 130;
constexpr std::size_t itemsPerWant = 40;

bool isRole(const MeshPeerRecord& p, NodeRole role) {
  return p.card && p.card->role == role;
}
bool isNotPlainPeer(const MeshPeerRecord& p) {
  return p.card && p.card->role != NodeRole::peer;
}

Bytes gossipPayload(std::uint8_t hops, ByteView frame) {
  Bytes payload;
  payload.reserve(frame.size() + 1);
  payload.push_back(hops);
  payload.insert(payload.end(), frame.begin(), frame.end());
  return payload;
}

std::mt19937& partnerShuffle() {
  thread_local std::mt19937 generator(readBE<std::uint32_t>(crypto::randomBytes(4), 0));
  return generator;
}
}  // namespace

Bytes MeshNode::sign(const GossipItem& item, const Identity& identity, std::uint64_t time) {
  return Wire::seal(Wire::SignedKind::item, item.encoded(), identity, time);
}

void MeshNode::publish(std::uint8_t topic, Bytes body, GossipItem::Scope scope, std::optional<Bytes> to) {
  queue_->async([weak = weak_from_this(), topic, body = std::move(body), scope, to = std::move(to)] {
    auto self = weak.lock();
    if (!self) return;
    self->originate(GossipItem{topic, scope, self->channel_, to, body});
  });
}

void MeshNode::publish(Bytes signedFrame) {
  queue_->async([weak = weak_from_this(), frame = std::move(signedFrame)] {
    if (auto self = weak.lock()) self->originateSigned(frame);
  });
}

void MeshNode::forward(Bytes signedFrame, std::optional<Bytes> to, std::uint8_t hops) {
  queue_->async([weak = weak_from_this(), frame = std::move(signedFrame), to = std::move(to), hops] {
    if (auto self = weak.lock()) self->forwardOnQueue(frame, to, hops);
  });
}

bool MeshNode::isEffectively(const GossipItem& item, std::uint8_t option) const {
  return item.scope.contains(option) && config_.topicRule(item.topic).scope.contains(option);
}

void MeshNode::originate(const GossipItem& item) {
  if (!running_) return;
  if (item.body.size() > static_cast<std::size_t>(std::max(0, config_.topicRule(item.topic).maxBody))) return;
  std::uint64_t time = wallMs();
  Bytes frame = sign(item, identity_, time);
  // An item that can never travel in one packet is refused here rather than
  // kept and reported as spread while every send drops it.
  if (frame.size() + 1 + Wire::linkOverhead > static_cast<std::size_t>(Wire::maxPacket)) {
    counters_.itemsTooLarge += 1;
    return;
  }
  store_.insert(GossipStore::id(frame), frame, item.channel,
                isEffectively(item, GossipItem::Scope::everywhere),
                isEffectively(item, GossipItem::Scope::durable), time, wall_(), identity_.publicKey());
  flood(frame, item, originHops, std::nullopt, identity_.publicKey());
}

void MeshNode::originateSigned(const Bytes& frame) {
  if (!running_ || frame.size() > maxFrame) return;
  auto parsed = Wire::peek(frame);
  if (!parsed || parsed->kind != Wire::SignedKind::item || parsed->sender != identity_.publicKey()) return;
  auto item = GossipItem::decode(parsed->payload);
  if (!item) return;
  if (item->body.size() > static_cast<std::size_t>(std::max(0, config_.topicRule(item->topic).maxBody)))
    return;
  if (!Wire::verify(*parsed)) return;
  if (frame.size() + 1 + Wire::linkOverhead > static_cast<std::size_t>(Wire::maxPacket)) {
    counters_.itemsTooLarge += 1;
    return;
  }
  store_.insert(
      GossipStore::id(frame), frame, item->channel, isEffectively(*item, GossipItem::Scope::everywhere),
      isEffectively(*item, GossipItem::Scope::durable), parsed->time, wall_(), identity_.publicKey());
  flood(frame, *item, originHops, std::nullopt, identity_.publicKey());
}

void MeshNode::flood(ByteView frame, const GossipItem& item, std::uint8_t hops,
                     const std::optional<Bytes>& from, const Bytes& writer) {
  Bytes payload = gossipPayload(hops, frame);
  if (item.to) {
    auto addressee = peers_.find(*item.to);
    if (addressee != peers_.end() && addressee->second.linked) {
      sendLink(Wire::LinkKind::gossip, payload, *item.to);
      return;
    }
  }
  bool everywhere = isEffectively(item, GossipItem::Scope::everywhere);
  std::vector<Bytes> receivers;
  for (const auto& [key, p] : peers_) {
    if (!p.linked || key == from || key == writer) continue;
    if (everywhere || isNotPlainPeer(p) || p.channel == item.channel) receivers.push_back(key);
  }
  std::sort(receivers.begin(), receivers.end());
  for (const Bytes& key : receivers) sendLink(Wire::LinkKind::gossip, payload, key);
}

void MeshNode::forwardOnQueue(const Bytes& frame, const std::optional<Bytes>& to, std::uint8_t hops) {
  if (!running_) return;
  auto parsed = Wire::peek(frame);
  if (!parsed || !Wire::verify(*parsed) || parsed->kind != Wire::SignedKind::item) return;
  auto item = GossipItem::decode(parsed->payload);
  if (!item) return;
  Bytes payload = gossipPayload(std::min(hops, originHops), frame);
  if (to) {
    sendLink(Wire::LinkKind::gossip, payload, *to);
    return;
  }
  bool everywhere = isEffectively(*item, GossipItem::Scope::everywhere);
  std::vector<Bytes> receivers;
  for (const auto& [key, p] : peers_) {
    if (!p.linked || key == parsed->sender) continue;
    bool near = everywhere || p.channel == channel_ || isRole(p, NodeRole::observer);
    bool wants = everywhere || isNotPlainPeer(p) || p.channel == item->channel;
    if (near && wants) receivers.push_back(key);
  }
  std::sort(receivers.begin(), receivers.end());
  for (const Bytes& key : receivers) sendLink(Wire::LinkKind::gossip, payload, key);
}

void MeshNode::receiveGossip(ByteView payload, const Bytes& from) {
  double now = clock_();
  if (payload.empty()) {
    penalise(from, 5, now);
    return;
  }
  ByteView frame = payload.subspan(1);
  if (frame.size() > maxFrame) return;
  GossipStore::ID id = GossipStore::id(frame);
  if (store_.contains(id)) return;
  auto parsed = Wire::peek(frame);
  std::optional<GossipItem> item;
  if (parsed && parsed->kind == Wire::SignedKind::item) item = GossipItem::decode(parsed->payload);
  if (!item) {
    penalise(from, 20, now);
    return;
  }
  auto& stats = defences_.stats;
  if (item->body.size() > static_cast<std::size_t>(std::max(0, config_.topicRule(item->topic).maxBody))) {
    stats.itemsRefused += 1;
    return;
  }
  const Bytes& writer = parsed->sender;
  if (writer == identity_.publicKey()) return;
  if (auto muted = defences_.muted.find(writer); muted != defences_.muted.end() && muted->second > now) {
    stats.itemsRefused += 1;
    return;
  }
  if (!defences_.writers.peek(writer, now)) {
    overAllowance(writer, parsed->time, now);
    return;
  }
  if (!defences_.linkItems.take(from, 1, now) || !defences_.itemChecks.take(1, now)) {
    stats.itemsRefused += 1;
    return;
  }
  if (!Wire::verify(*parsed)) {
    penalise(from, 50, now);
    return;
  }
  if (!defences_.writers.take(writer, 1, now)) {
    overAllowance(writer, parsed->time, now);
    return;
  }
  if (!store_.insert(id, frame, item->channel, isEffectively(*item, GossipItem::Scope::everywhere),
                     isEffectively(*item, GossipItem::Scope::durable), parsed->time, wall_(), writer))
    return;
  // A server's record archive takes what its policy keeps.
  if (archive_.server && archive_.policy && archive_.policy->topics.contains(item->topic))
    archiveHeard(Bytes(frame.begin(), frame.end()), from);
  if (item->to && *item->to != identity_.publicKey()) {
    // Addressed to another node: kept and passed on, not reported.
  } else {
    raise(MeshEvent{MeshEvent::Kind::item, writer, item, parsed->time, Bytes(frame.begin(), frame.end())});
    if (item->to) return;
  }
  std::uint8_t hops = payload[0];
  if (hops != 0) flood(frame, *item, static_cast<std::uint8_t>(std::min(hops, originHops) - 1), from, writer);
}

void MeshNode::reconcile() {
  if (!running_) return;
  std::vector<Peer> candidates;
  bool wide = card_.role != NodeRole::peer;
  if (!wide && channel_ == 0) return;
  for (Peer& p : linkedPeers()) {
    bool take = wide ? p.channel != 0 : p.channel == channel_ || isRole(p, NodeRole::relay);
    if (take) candidates.push_back(std::move(p));
  }
  std::sort(candidates.begin(), candidates.end(), [](const Peer& a, const Peer& b) { return a.key < b.key; });
  std::shuffle(candidates.begin(), candidates.end(), partnerShuffle());
  std::size_t partners = wide ? 4 : 2;
  if (candidates.size() > partners)
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(partners), candidates.end());
  for (const Peer& p : candidates) {
    std::uint8_t channel = wide ? p.channel : channel_;
    sendLink(Wire::LinkKind::summary, GossipStore::encode(store_.summary(channel, summaryDigests), channel),
             p.key);
  }
}

void MeshNode::answerSummary(ByteView payload, const Bytes& from) {
  auto summary = GossipStore::decodeSummary(payload);
  if (!summary) return;
  auto buckets = store_.differing(summary->digests, summary->channel);
  if (buckets.size() > answeredBuckets) buckets.resize(answeredBuckets);
  int sent = 0;
  for (std::uint32_t bucket : buckets) {
    for (const auto& range : store_.ranges(bucket, summary->channel, rangeSize)) {
      if (sent == answeredRanges) return;
      sendLink(Wire::LinkKind::ids, GossipStore::encode(range, summary->channel), from);
      ++sent;
    }
  }
}

void MeshNode::sendItem(const GossipStore::ID& id, const Bytes& to) {
  // Repairs travel with hop count 0: checked and kept, never passed on.
  if (auto frame = store_.raw(id)) sendLink(Wire::LinkKind::gossip, gossipPayload(0, *frame), to);
}

void MeshNode::receiveIDs(ByteView payload, const Bytes& from) {
  auto range = GossipStore::decodeRange(payload);
  if (!range) return;
  auto [send, want] = store_.reconcile(range->range, range->channel);
  for (std::size_t i = 0; i < send.size() && i < itemsPerRange; ++i) sendItem(send[i], from);
  if (!want.empty()) sendLink(Wire::LinkKind::want, GossipStore::encodeWanted(want, wantedLimit), from);
}

void MeshNode::receiveWant(ByteView payload, const Bytes& from) {
  auto ids = GossipStore::decodeWanted(payload);
  for (std::size_t i = 0; i < ids.size() && i < itemsPerWant; ++i) sendItem(ids[i], from);
}

}  // namespace tavik
