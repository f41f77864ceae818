#pragma once
// Name resolution and this machine's own interface addresses. Both block:
// callers run them away from any node queue.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "TavikNet/Address/Endpoint.h"

namespace tavik::HostLookup {

// Every address of `host` in the asked families at `port`, sorted; empty on
// any failure.
std::vector<Endpoint> resolve(const std::string& host, std::uint16_t port,
                              const std::set<Endpoint::Family>& families);

// This machine's endpoints at `port`, sorted: global IPv6 addresses of every
// up, non-loopback interface, and IPv4 addresses of wired, wireless and
// bridge interfaces (the local network). Empty on failure.
std::vector<Endpoint> localEndpoints(std::uint16_t port);

// Whether an interface name is one whose IPv4 addresses count as the local
// network: Ethernet ("en…", "eth…"), wireless ("wl…") and bridges ("br…").
bool isLocalNetworkInterface(const std::string& name);

}  // namespace tavik::HostLookup
