#pragma once
// The hellos a node sent, so that each welcome can be matched with the hello
// it answers (by the hello's signed time and where it went) for 30 seconds.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "TavikNet/Address/Endpoint.h"
#include "TavikNet/Link/LinkExchange.h"

namespace tavik {

struct HelloLog {
  static constexpr double lifetime = 30;

  struct Sent {
    double at;
    LinkExchange exchange;
    std::optional<Bytes> peer;  // absent for a probe of an unknown node
  };
  // Hellos through a relay are logged without an endpoint.
  using ByEndpoint = std::map<std::optional<Endpoint>, Sent>;
  std::map<std::uint64_t, ByEndpoint> byTime;

  void note(std::uint64_t time, std::optional<Endpoint> to, Sent sent) {
    byTime[time].insert_or_assign(to, std::move(sent));
  }
  // The endpoint key of the hello a welcome answers, without removing it: the
  // exact endpoint, else any of the same host (the IPv4 address or the IPv6
  // /64). The outer absence means no match.
  std::optional<std::optional<Endpoint>> match(std::uint64_t time, const std::optional<Endpoint>& from,
                                               double now) const;
  // As match, removing and returning the matched hello.
  std::optional<Sent> take(std::uint64_t time, const std::optional<Endpoint>& from, double now);
  void prune(double now);
  std::size_t count() const;
};

}  // namespace tavik
