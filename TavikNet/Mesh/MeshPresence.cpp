// Presence fan-out: the local rider's small record goes to every linked peer
// at a pace set by how near the peer rides on the same loop; records from
// peers are kept in their entries.
#include <cmath>

#include "TavikNet/Bytes/ByteReader.h"
#include "TavikNet/Bytes/ByteWriter.h"
#include "TavikNet/Mesh/MeshNode.h"

namespace tavik {

namespace {
constexpr float closeBy = 60;
constexpr float nearBy = 400;
constexpr std::size_t maxNearRelayed = 12;
}  // namespace

float MeshNode::loopDistance(float other) const {
  float d = std::fabs(position_ - other);
  auto length = config_.loopLength(channel_);
  if (length && *length > 0) {
    float g = std::fmod(d, *length);
    d = std::min(*length - g, g);
  }
  return d;
}

std::optional<double> MeshNode::presenceInterval(const Peer& p) const {
  if (!presence_ || channel_ == 0 || !p.linked) return std::nullopt;
  if (p.card && p.card->role == NodeRole::observer) return 2;
  if (p.card && p.card->role == NodeRole::relay) return 10;
  bool sameLoop = p.channel == channel_;
  float d = sameLoop ? loopDistance(p.position) : 0;
  if (!p.relay) {
    if (!sameLoop) return 6;
    if (d < closeBy) return 0.25;
    if (d < nearBy) return 0.5;
    return 1.5;
  }
  if (!sameLoop) return 12;
  if (!nearRelayed_.contains(p.key)) return 3;
  return d < closeBy ? 0.5 : 1;
}

void MeshNode::fanOut(double now) {
  if (!presence_) return;
  std::vector<Bytes> keys;
  for (const auto& [key, p] : peers_) keys.push_back(key);
  std::optional<Bytes> payload;
  for (const Bytes& key : keys) {
    auto it = peers_.find(key);
    if (it == peers_.end()) continue;
    auto interval = presenceInterval(it->second);
    if (!interval || now - it->second.lastPresenceSent < *interval) continue;
    if (!payload) {
      ByteWriter w(presence_->size() + 5);
      w.u8(channel_);
      w.float32(position_);
      w.bytes(*presence_);
      payload = std::move(w).take();
    }
    it->second.lastPresenceSent = now;
    sendLink(Wire::LinkKind::presence, *payload, key);
  }
}

void MeshNode::receivePresence(ByteView payload, std::uint32_t counter, const Bytes& from) {
  auto it = peers_.find(from);
  if (it == peers_.end()) return;
  ByteReader r(payload);
  auto channel = r.u8();
  auto position = channel ? r.float32() : std::nullopt;
  if (!position) return;
  Peer& p = it->second;
  if (p.presence && p.presenceCounter >= counter) return;
  p.presenceCounter = counter;
  p.channel = *channel;
  p.position = *position;
  p.presence = r.rest();
  p.presenceAt = clock_();
}

void MeshNode::chooseNearRelayed() {
  std::vector<std::pair<float, Bytes>> near;
  if (channel_ != 0) {
    std::vector<Bytes> keys;
    for (const auto& [key, p] : peers_)
      if (p.linked && p.relay && p.channel == channel_) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    for (const Bytes& key : keys) {
      float d = loopDistance(peers_.at(key).position);
      if (d < nearBy) near.emplace_back(d, key);
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  nearRelayed_.clear();
  for (std::size_t i = 0; i < near.size() && i < maxNearRelayed; ++i) nearRelayed_.insert(near[i].second);
}

}  // namespace tavik
