// Relays, the relaying side: granting and renewing seats within the relay
// budget, and carrying packets for seat holders, for greetings to them and
// for replies to what they sent, each charged to the holder's seat.
#include "TavikNet/Mesh/MeshNode.h"

namespace tavik {

namespace {
constexpr std::size_t keyBytes = 32;
constexpr std::size_t minRelay = 44;
constexpr std::size_t maxRelay = 1400;
constexpr double refuseEvery = 1;
}  // namespace

std::int64_t MeshNode::seatCapacity() const {
  if (!willRelay() || config_.relayAllowance < 1) return 0;
  return relayBudget_ / config_.relayAllowance;
}

void MeshNode::receiveRelayRequest(const Bytes& from) {
  double now = clock_();
  auto client = peers_.find(from);
  if (client == peers_.end() || !client->second.isDirect()) return;
  auto held = static_cast<std::int64_t>(seats_.size());
  auto seat = seats_.find(from);
  bool room = seat != seats_.end() ? seatCapacity() >= held : held < seatCapacity();
  if (!room) {
    seats_.erase(from);
    relayStats_.refused += 1;
    sendLink(Wire::LinkKind::relayDenied, Bytes{static_cast<std::uint8_t>(RelayRefusal::full)}, from);
    return;
  }
  if (seat != seats_.end())
    seat->second.renewedAt = now;
  else
    seats_.emplace(from, RelaySeat(config_.relayAllowance, now));
  Bytes grant;
  appendBE(grant, static_cast<std::uint32_t>(config_.relayAllowance));
  appendBE(grant, static_cast<std::uint16_t>(RelaySeat::lifetime));
  sendLink(Wire::LinkKind::relayGrant, grant, from);
}

void MeshNode::receiveRelay(ByteView payload, const Bytes& from, const std::optional<Bytes>& relayedBy) {
  if (relayedBy || payload.size() < minRelay || payload.size() > maxRelay) return;
  Bytes target(payload.begin(), payload.begin() + keyBytes);
  ByteView inner = payload.subspan(keyBytes);
  auto to = peers_.find(target);
  if (!willRelay() || to == peers_.end() || !to->second.isDirect()) {
    refuse(RelayRefusal::unreachable, target, from);
    return;
  }
  double now = clock_();
  if (seats_.contains(from)) {
    carry(from, from, target, inner, now);
    return;
  }
  auto seat = seats_.find(target);
  if (seat != seats_.end()) {
    bool greeting = Wire::isSigned(inner);
    bool allowed = false;
    if (greeting) {
      Bytes pair = from;
      pair.insert(pair.end(), target.begin(), target.end());
      allowed = defences_.relayGreetings.take(pair, 1, now);
    } else {
      allowed = seat->second.hasSent(from, now);
    }
    if (allowed) {
      if (defences_.relayReplies.take(from, 1, now))
        carry(target, from, target, inner, now);
      else
        relayStats_.dropped += 1;
      return;
    }
  }
  bool free =
      willRelay() && config_.relayAllowance >= 1 && static_cast<std::int64_t>(seats_.size()) < seatCapacity();
  refuse(free ? RelayRefusal::noSeat : RelayRefusal::full, target, from);
}

void MeshNode::carry(const Bytes& holder, const Bytes& from, const Bytes& target, ByteView inner,
                     double now) {
  RelaySeat& seat = seats_.at(holder);
  if (!seat.admit(inner.size(), isImportant(inner), now)) {
    relayStats_.dropped += 1;
    return;
  }
  if (holder == from) seat.noteSent(target, now);
  counters_.relayed += static_cast<std::int64_t>(inner.size());
  lastRelayAt_ = now;
  Bytes payload = from;
  payload.insert(payload.end(), inner.begin(), inner.end());
  sendLink(Wire::LinkKind::relayed, payload, target);
}

void MeshNode::refuse(RelayRefusal reason, const Bytes& target, const Bytes& to) {
  double now = clock_();
  auto last = lastRefusalSent_.find(to);
  if (last != lastRefusalSent_.end() && !(now - last->second > refuseEvery)) return;
  lastRefusalSent_[to] = now;
  Bytes payload = target;
  payload.push_back(static_cast<std::uint8_t>(reason));
  sendLink(Wire::LinkKind::relayFailed, payload, to);
}

}  // namespace tavik
