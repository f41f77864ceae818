#pragma once
// Who a node is: its role, network and application names, proof-of-work
// nonce and opaque profile. Sent field by field inside every handshake.
#include <cstdint>
#include <optional>
#include <string>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

enum class NodeRole : std::uint8_t { peer = 0, observer = 1, relay = 2 };

inline std::optional<NodeRole> nodeRoleFrom(std::uint8_t raw) {
  if (raw > 2) return std::nullopt;
  return static_cast<NodeRole>(raw);
}

struct NodeCard {
  NodeRole role = NodeRole::peer;
  std::string network;
  std::string app;
  std::uint64_t pow = 0;
  Bytes profile;

  friend bool operator==(const NodeCard&, const NodeCard&) = default;
};

}  // namespace tavik
