#include "TavikNet/Address/NAT64Prefix.h"

#include "TavikNet/Address/HostLookup.h"

namespace tavik {

namespace {
// The name whose IPv6 answers reveal the network's NAT64 prefix.
constexpr const char* discoveryName = "ipv4only.arpa";
}  // namespace

std::optional<NAT64Prefix> NAT64Prefix::from(const Endpoint& answer) {
  if (answer.isV4()) return std::nullopt;
  if ((static_cast<std::uint32_t>(answer.low) | 1) != 0xC00000AB) return std::nullopt;
  return NAT64Prefix{answer.high, static_cast<std::uint32_t>(answer.low >> 32)};
}

std::optional<NAT64Prefix> NAT64Prefix::discover() {
  for (const Endpoint& answer : HostLookup::resolve(discoveryName, 0, {Endpoint::Family::v6})) {
    if (auto prefix = from(answer)) return prefix;
  }
  return std::nullopt;
}

std::optional<Endpoint> NAT64Prefix::synthesize(const Endpoint& endpoint) const {
  auto address = endpoint.v4();
  if (!address) return std::nullopt;
  return Endpoint{high, static_cast<std::uint64_t>(mid) << 32 | *address, endpoint.port};
}

std::optional<Endpoint> NAT64Prefix::extract(const Endpoint& endpoint) const {
  if (endpoint.isV4() || endpoint.high != high || (endpoint.low >> 32) != mid) return std::nullopt;
  return Endpoint::v4(static_cast<std::uint32_t>(endpoint.low), endpoint.port);
}

}  // namespace tavik
