#pragma once
// How the host is connected now, as a transport reports it.
#include <optional>

#include "TavikNet/Address/Endpoint.h"
#include "TavikNet/Address/NAT64Prefix.h"

namespace tavik {

struct NetworkReach {
  bool online = true;
  bool ipv4 = true;
  bool ipv6 = false;
  std::optional<NAT64Prefix> nat64;
  bool expensive = false;

  // Loopback is always reachable; otherwise IPv4 needs IPv4 or a NAT64
  // prefix, IPv6 needs IPv6, and nothing else is reachable offline.
  bool canReach(const Endpoint& endpoint) const {
    if (auto address = endpoint.v4()) {
      if ((*address >> 24) == 127) return true;
      return online && (ipv4 || nat64.has_value());
    }
    if (endpoint.high == 0 && endpoint.low == 1) return true;
    return online && ipv6;
  }

  friend bool operator==(const NetworkReach&, const NetworkReach&) = default;
};

}  // namespace tavik
