#pragma once
// A /96 NAT64 prefix: IPv6-only nodes reach IPv4 peers by addresses that
// embed the IPv4 address in the prefix's last 32 bits.
#include <cstdint>
#include <optional>

#include "TavikNet/Address/Endpoint.h"

namespace tavik {

struct NAT64Prefix {
  std::uint64_t high = 0;  // bits 0-63 of the prefix
  std::uint32_t mid = 0;   // bits 64-95 of the prefix

  // 64:ff9b::/96
  static constexpr NAT64Prefix wellKnown() { return NAT64Prefix{0x0064FF9B00000000ULL, 0}; }

  // The prefix revealed by one answer of the prefix-discovery lookup: an IPv6
  // address ending in 192.0.0.170 or 192.0.0.171.
  static std::optional<NAT64Prefix> from(const Endpoint& answer);
  // Resolves the discovery name; blocks, so never call it on a node's queue.
  static std::optional<NAT64Prefix> discover();

  // The address inside this prefix for an IPv4 endpoint; nothing for IPv6.
  std::optional<Endpoint> synthesize(const Endpoint& endpoint) const;
  // The IPv4 endpoint embedded in an IPv6 endpoint of this prefix.
  std::optional<Endpoint> extract(const Endpoint& endpoint) const;

  friend bool operator==(const NAT64Prefix&, const NAT64Prefix&) = default;
};

}  // namespace tavik
