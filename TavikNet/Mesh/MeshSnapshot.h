#pragma once
// The values a mesh node hands to the world outside its queue: events, the
// saved cache and snapshots, plain values safe on any thread.
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikNet/Archive/ArchiveStatus.h"
#include "TavikNet/Mesh/NetCache.h"
#include "TavikNet/Wire/GossipItem.h"
#include "TavikNet/Wire/NodeCard.h"

namespace tavik {

struct MeshEvent {
  enum class Kind { joined, left, item };
  Kind kind;
  Bytes key;  // the peer (joined, left) or the item's signer
  std::optional<GossipItem> item;
  std::uint64_t time = 0;  // the item's signed wall-clock milliseconds
  Bytes raw;               // the whole signed item frame

  static MeshEvent joined(Bytes key) { return {Kind::joined, std::move(key), std::nullopt, 0, {}}; }
  static MeshEvent left(Bytes key) { return {Kind::left, std::move(key), std::nullopt, 0, {}}; }
};

enum class NATKind { unknown, open, easy, strict };
// "unknown", "open", "easy", "strict"; nothing for any other text.
std::string_view rawValue(NATKind kind);
std::optional<NATKind> natKindFrom(std::string_view raw);

struct NetHealth {
  enum class State { stopped, starting, offline, blocked, searching, connected };
  State state = State::stopped;
  NATKind nat = NATKind::unknown;
  bool ipv4 = false;
  bool ipv6 = false;
  bool gateway = false;  // no IPv4 of its own, IPv4 peers reached through NAT64
  std::int64_t directLinks = 0;
  std::int64_t relayedLinks = 0;
  std::int64_t anchors = 0;
  bool dht = false;
  bool relaying = false;
  bool noRelayFree = false;
  friend bool operator==(const NetHealth&, const NetHealth&) = default;
};
// "stopped", "starting", "offline", "blocked", "searching", "connected".
std::string_view rawValue(NetHealth::State state);
std::optional<NetHealth::State> healthStateFrom(std::string_view raw);

struct DefenceStats {
  std::int64_t cookiesSent = 0;
  std::int64_t greetingsAnswered = 0;
  std::int64_t greetingsRefused = 0;
  std::int64_t greetingsHeld = 0;
  std::int64_t itemsRefused = 0;
  std::int64_t writersMuted = 0;
  std::int64_t peersBanned = 0;
  friend bool operator==(const DefenceStats&, const DefenceStats&) = default;
};

struct RelayStats {
  std::int64_t seats = 0;
  std::int64_t taken = 0;
  std::int64_t refused = 0;
  std::int64_t dropped = 0;
  std::map<Bytes, std::int64_t> carriedBy;
  friend bool operator==(const RelayStats&, const RelayStats&) = default;
};

struct DHTStats {
  std::int64_t nodes = 0, queriesSent = 0, responses = 0, lookupsDone = 0, peersFound = 0, announces = 0;
  bool bootstrapped = false;
  friend bool operator==(const DHTStats&, const DHTStats&) = default;
};

struct MeshPeer {
  Bytes key;
  std::optional<NodeCard> card;
  std::optional<Bytes> presence;
  double presenceAge = std::numeric_limits<double>::infinity();
  std::uint8_t channel = 0;
  float position = 0;
  bool linked = false;
  double linkedFor = 0;
  bool viaRelay = false;
  std::optional<Bytes> relay;
  bool onLAN = false;
  bool relays = false;
  std::optional<Endpoint> endpoint;
  std::optional<double> rtt;
  std::optional<double> clockOffset;
  double lastHeardAge = 0;
  std::string source;
  bool archives = false;
  std::vector<Bytes> reaches;
};

struct MeshSnapshot {
  std::vector<MeshPeer> peers;
  std::vector<Endpoint> publicEndpoints;
  std::uint16_t localPort = 0;
  DHTStats dht;
  DHTStats dht6;
  bool dhtEnabled = false;
  std::int64_t probes = 0;
  std::int64_t linked = 0;
  std::int64_t bytesInPerSec = 0;
  std::int64_t bytesOutPerSec = 0;
  std::int64_t packetsInPerSec = 0;
  std::int64_t packetsOutPerSec = 0;
  std::int64_t relayedBytes = 0;
  std::int64_t itemsHeld = 0;
  RelayStats relay;
  DefenceStats defence;
  ArchiveStatus archive;
  double clockOffset = 0;
  bool running = false;
  std::string network;
  NetHealth health;

  std::optional<Endpoint> publicEndpoint() const {
    if (publicEndpoints.empty()) return std::nullopt;
    return publicEndpoints.front();
  }
};

}  // namespace tavik
