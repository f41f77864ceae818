#include "TavikNet/Address/HostLookup.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstring>

namespace tavik::HostLookup {

namespace {

std::optional<Endpoint> endpointOf(const sockaddr* address, std::uint16_t port) {
  if (!address) return std::nullopt;
  if (address->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    return Endpoint::fromBytes(ByteView(v6->sin6_addr.s6_addr, 16), port);
  }
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    return Endpoint::v4(ntohl(v4->sin_addr.s_addr), port);
  }
  return std::nullopt;
}

}  // namespace

std::vector<Endpoint> resolve(const std::string& host, std::uint16_t port,
                              const std::set<Endpoint::Family>& families) {
  addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  if (families.size() == 2)
    hints.ai_family = AF_UNSPEC;
  else if (families.count(Endpoint::Family::v4))
    hints.ai_family = AF_INET;
  else
    hints.ai_family = AF_INET6;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* answers = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &answers) != 0 || !answers) return {};
  std::set<Endpoint> found;
  for (addrinfo* a = answers; a; a = a->ai_next) {
    if (auto endpoint = endpointOf(a->ai_addr, port)) found.insert(*endpoint);
  }
  freeaddrinfo(answers);
  return {found.begin(), found.end()};
}

bool isLocalNetworkInterface(const std::string& name) {
  for (const char* prefix : {"en", "eth", "wl", "br"}) {
    if (name.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

std::vector<Endpoint> localEndpoints(std::uint16_t port) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0 || !list) return {};
  std::set<Endpoint> found;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
    auto endpoint = endpointOf(entry->ifa_addr, port);
    if (!endpoint) continue;
    if (endpoint->isV4() ? isLocalNetworkInterface(entry->ifa_name ? entry->ifa_name : "")
                         : endpoint->isGlobal())
      found.insert(*endpoint);
  }
  freeifaddrs(list);
  return {found.begin(), found.end()};
}

}  // namespace tavik::HostLookup
