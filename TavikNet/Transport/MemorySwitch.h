#pragma once
// An in-process network for running many nodes without sockets. Each host's
// transport sits behind a simulated NAT or firewall; datagrams travel with a
// base delay, seeded jitter and seeded loss, so the same seed and the same
// calls repeat exactly. The switch never reads a clock: transports ask their
// `now` closure and the host program calls deliver(upTo:) to move time on.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "TavikNet/Transport/PacketTransport.h"

namespace tavik {

// The published SplitMix64 generator.
struct SplitMix64 {
  std::uint64_t state;
  std::uint64_t next() {
    state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform below `bound` by multiply-and-reject.
  std::uint64_t below(std::uint64_t bound);
};

class MemoryTransport;

class MemorySwitch : public std::enable_shared_from_this<MemorySwitch> {
 public:
  enum class NAT { open, fullCone, restricted, symmetric, blocked };
  struct Stats {
    std::int64_t delivered = 0;
    std::int64_t dropped = 0;
    std::int64_t filtered = 0;
    std::int64_t bytes = 0;
    friend bool operator==(const Stats&, const Stats&) = default;
  };

  // `jitter` must be finite and not negative.
  static std::shared_ptr<MemorySwitch> make(double latency, double jitter, double loss, std::uint64_t seed);

  double latency;
  double jitter;
  double loss;
  double mappingTimeout = 60;
  const Stats& stats() const { return stats_; }

  std::shared_ptr<MemoryTransport> makeTransport(std::optional<NAT> v4, bool v6, bool nat64);
  // Gives the host new addresses, as when it moves to another network.
  void move(MemoryTransport& transport);
  // Queues a datagram with any source, unmapped and undrawn; the receiver's
  // filter still applies.
  void forge(ByteView data, const Endpoint& from, const Endpoint& to, double now);
  // Delivers every datagram due by `time`, in due order.
  void deliver(double time);
  std::size_t inFlight() const { return inFlight_.size(); }

 private:
  friend class MemoryTransport;
  struct Datagram {
    double at;
    Bytes data;
    Endpoint from;
    Endpoint to;
    std::int64_t host;
  };
  MemorySwitch(double latency, double jitter, double loss, std::uint64_t seed)
      : latency(latency), jitter(jitter), loss(loss), rng_{seed} {}
  void send(ByteView data, MemoryTransport& from, const Endpoint& to, double now);
  bool claim(const Endpoint& candidate, std::int64_t host);
  void registerAddresses(const MemoryTransport& transport);
  void unregister(std::int64_t host);
  void remove(std::int64_t host);
  double unit();
  double jitterDraw();

  Stats stats_;
  std::map<std::int64_t, std::shared_ptr<MemoryTransport>> hosts_;
  std::unordered_map<Endpoint, std::int64_t> owners_;
  std::vector<Datagram> inFlight_;
  std::int64_t nextHost_ = 1;
  SplitMix64 rng_;
};

class MemoryTransport : public PacketTransport {
 public:
  std::int64_t id() const { return id_; }
  std::uint16_t port() const override { return 6881; }
  NetworkReach reach() const override { return reach_; }
  std::vector<Endpoint> localEndpoints() override;
  void setHandler(Handler handler) override { handler_ = std::move(handler); }
  void setReachHandler(ReachHandler handler) override { reachHandler_ = std::move(handler); }
  void start() override {}
  // Always true: what happens to the datagram shows in the switch's stats.
  bool send(ByteView data, const Endpoint& to) override;
  void close() override;

  // The host program's clock; replaceable.
  std::function<double()> now = [] { return 0.0; };
  std::int64_t sentBytes() const { return sentBytes_; }
  std::int64_t receivedBytes() const { return receivedBytes_; }
  // The public IPv4 endpoint, else the IPv6 one, else the bare IPv4 address.
  Endpoint endpoint() const;
  std::optional<Endpoint> endpoint6() const { return address6_; }
  std::optional<Endpoint> public4() const { return public4_; }
  void rehome(std::int64_t slot);

 private:
  friend class MemorySwitch;
  MemoryTransport(std::weak_ptr<MemorySwitch> net, std::int64_t id, std::optional<MemorySwitch::NAT> nat,
                  bool nat64, bool hasV6);
  void assignAddresses();
  std::uint32_t address4() const { return 0x2D000000u | static_cast<std::uint32_t>(slot_); }
  std::optional<Endpoint> outbound(const Endpoint& to, double now, double timeout);
  bool accepts(const Endpoint& from, const Endpoint& to, double t, double timeout) const;
  bool alive(const Endpoint& from, double t, double timeout) const;

  std::weak_ptr<MemorySwitch> net_;
  std::int64_t id_;
  std::optional<MemorySwitch::NAT> nat_;
  bool nat64_;
  bool hasV6_;
  NetworkReach reach_;
  Handler handler_;
  ReachHandler reachHandler_;
  std::int64_t slot_;
  std::optional<Endpoint> public4_;
  std::optional<Endpoint> address6_;
  std::unordered_map<Endpoint, double> sentTo_;
  std::unordered_map<Endpoint, Endpoint> symmetricPorts_;
  std::unordered_map<Endpoint, Endpoint> symmetricOwners_;
  std::uint16_t nextSymmetricPort_ = 20000;
  std::int64_t sentBytes_ = 0;
  std::int64_t receivedBytes_ = 0;
};

}  // namespace tavik
