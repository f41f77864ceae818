// Every packet in and out: classification, dispatch to the handshake and
// link handlers, routing and link-frame sealing.
#include "TavikNet/Mesh/MeshNode.h"

namespace tavik {

namespace {
// A target or origin key and a whole packet.
constexpr std::size_t maxRelayPayload = 1400;
}  // namespace

void MeshNode::receive(ByteView data, const Endpoint& from) {
  counters_.bytesIn += static_cast<std::int64_t>(data.size());
  counters_.packetsIn += 1;
  if (!from.isPrivate()) everHeard_ = true;
  if (MainlineDHT::isDHT(data)) {
    // DHT traffic shares the socket; it never reaches mesh handling.
    if (!(dht4_ && dht4_->handle(data, from)) && dht6_) dht6_->handle(data, from);
    return;
  }
  if (Wire::isCookie(data)) {
    receiveCookie(data, from);
    return;
  }
  dispatch(data, from, std::nullopt);
}

void MeshNode::dispatch(ByteView data, const Endpoint& from, const std::optional<Bytes>& relayedBy) {
  if (Wire::isLink(data)) {
    if (auto frame = Wire::frame(data)) receiveLink(*frame, from, relayedBy);
    return;
  }
  if (!Wire::isSigned(data)) return;
  auto frame = Wire::peek(data);
  if (!frame || frame->sender == identity_.publicKey()) return;
  if (frame->kind == Wire::SignedKind::item) return;
  auto handshake = Handshake::decode(frame->payload);
  if (!handshake) return;
  // The cheap admission tests come before the signature is paid for.
  if (!admitGreeting(*frame, *handshake, from, relayedBy, data.size())) return;
  if (!Wire::verify(*frame)) return;
  acceptedFrom_ = frame->sender;
  if (frame->kind == Wire::SignedKind::welcome)
    receiveWelcome(*frame, *handshake, from, relayedBy);
  else
    receiveHello(*frame, *handshake, from, relayedBy);
}

bool MeshNode::route(ByteView data, const Peer& peer) {
  if (peer.relay) return sendViaRelay(data, peer.key, *peer.relay);
  if (peer.endpoint) {
    raw(data, *peer.endpoint);
    return true;
  }
  if (!peer.candidates.empty()) {
    raw(data, peer.candidates.front());
    return true;
  }
  return false;
}

void MeshNode::raw(ByteView data, const Endpoint& to) {
  counters_.bytesOut += static_cast<std::int64_t>(data.size());
  counters_.packetsOut += 1;
  sentTo_[to] = clock_();
  transport_->send(data, to);
}

bool MeshNode::sendLink(Wire::LinkKind kind, ByteView payload, const Bytes& to) {
  auto it = peers_.find(to);
  if (it == peers_.end() || !it->second.secret) return false;
  // A frame larger than a packet would be cut or dropped on the way; only
  // relay frames may be larger, since they wrap a whole packet.
  bool wraps = kind == Wire::LinkKind::relay || kind == Wire::LinkKind::relayed;
  std::size_t limit =
      wraps ? maxRelayPayload : static_cast<std::size_t>(Wire::maxPacket) - Wire::linkOverhead;
  if (payload.size() > limit) return false;
  Peer& peer = it->second;
  peer.counter += 1;
  Bytes frame = Wire::seal(kind, payload, peer.theirLink, peer.counter, *peer.secret);
  peer.lastSent = clock_();
  Peer copy = peer;
  return route(frame, copy);
}

bool MeshNode::isImportant(ByteView packet) {
  return !(packet.size() >= 3 && Wire::isLink(packet) &&
           packet[2] == static_cast<std::uint8_t>(Wire::LinkKind::presence));
}

}  // namespace tavik
