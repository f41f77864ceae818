#pragma once
// The network and its peers as the screens see them at one moment: plain
// values a peer node builds from its mesh node's last published snapshot.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikNet/Address/Endpoint.h"
#include "TavikNet/Archive/ArchiveStatus.h"
#include "TavikNet/Mesh/MeshSnapshot.h"
#include "TavikWire/Messages/PeerCard.h"
#include "TavikWire/Messages/RiderState.h"
#include "TavikWire/Messages/TavikNetwork.h"

namespace tavik {

// One peer that shows a checked card. Ages and durations are seconds of the
// monotonic clock.
struct PeerSnapshot {
  Bytes key;
  std::optional<PeerCard> card;
  std::optional<RiderState> state;  // decoded from the peer's presence bytes
  double stateAge = std::numeric_limits<double>::infinity();
  bool connected = false;
  double linkedFor = 0;
  bool viaRelay = false;
  std::optional<Bytes> relay;
  bool onLAN = false;
  std::optional<Endpoint> endpoint;
  std::optional<double> rtt;
  std::optional<double> clockOffset;
  double lastHeardAge = 0;
  std::string source;
  bool archives = false;
  std::vector<Bytes> reaches;  // the keys kept under this peer's reach

  const Bytes& id() const { return key; }
  friend bool operator==(const PeerSnapshot&, const PeerSnapshot&) = default;
};

// The whole network; the default value is the snapshot of no node at all.
struct NetSnapshot {
  std::vector<PeerSnapshot> peers;  // in the mesh node's order
  std::optional<Endpoint> publicEndpoint;
  std::uint16_t localPort = 0;
  DHTStats dht;  // both address families together
  bool dhtEnabled = false;
  std::int64_t probes = 0;
  std::int64_t connected = 0;  // peers with a live link, shown or not
  std::int64_t bytesInPerSec = 0;
  std::int64_t bytesOutPerSec = 0;
  std::int64_t packetsInPerSec = 0;
  std::int64_t packetsOutPerSec = 0;
  std::int64_t relayedBytes = 0;
  double clockOffset = 0;
  bool running = false;
  std::string network{TavikNetwork::main};
  NetHealth health;
  RelayStats relay;
  ArchiveStatus archive;

  friend bool operator==(const NetSnapshot&, const NetSnapshot&) = default;
};

}  // namespace tavik
