#include <gtest/gtest.h>

#include "TavikNet/Transport/MemorySwitch.h"

namespace tavik {
namespace {

using NAT = MemorySwitch::NAT;

struct Host {
  std::shared_ptr<MemoryTransport> transport;
  std::vector<std::pair<Bytes, Endpoint>> received;
};

struct Net {
  double clock = 0;
  std::shared_ptr<MemorySwitch> net;
  std::vector<std::unique_ptr<Host>> hosts;

  explicit Net(double latency = 0.1, double jitter = 0, double loss = 0, std::uint64_t seed = 1)
      : net(MemorySwitch::make(latency, jitter, loss, seed)) {}

  Host& add(std::optional<NAT> v4, bool v6 = false, bool nat64 = false) {
    auto host = std::make_unique<Host>();
    host->transport = net->makeTransport(v4, v6, nat64);
    host->transport->now = [this] { return clock; };
    Host* raw = host.get();
    host->transport->setHandler([raw](ByteView data, const Endpoint& from) {
      raw->received.emplace_back(Bytes(data.begin(), data.end()), from);
    });
    hosts.push_back(std::move(host));
    return *raw;
  }
  void send(Host& from, const Endpoint& to, std::string_view text = "x") {
    from.transport->send(asBytes(text), to);
  }
  void run(double until) {
    clock = until;
    net->deliver(until);
  }
};

TEST(SplitMix64, MatchesThePublishedSequence) {
  SplitMix64 rng{1234567};
  EXPECT_EQ(rng.next(), 6457827717110365317ULL);
  EXPECT_EQ(rng.next(), 3203168211198807973ULL);
  SplitMix64 bounded{7};
  for (int i = 0; i < 100; ++i) EXPECT_LT(bounded.below(3), 3u);
}

TEST(MemorySwitch, OpenHostsReachEachOtherAfterTheLatency) {
  Net n;
  Host& a = n.add(NAT::open);
  Host& b = n.add(NAT::open);
  EXPECT_EQ(b.transport->endpoint().description(), "45.0.0.2:6881");
  EXPECT_EQ(a.transport->localEndpoints(), std::vector<Endpoint>{a.transport->endpoint()});
  n.send(a, b.transport->endpoint(), "hello");
  n.run(0.05);
  EXPECT_TRUE(b.received.empty());
  n.run(0.1);
  ASSERT_EQ(b.received.size(), 1u);
  EXPECT_EQ(b.received[0].second.description(), "45.0.0.1:6881");
  EXPECT_EQ(n.net->stats(), (MemorySwitch::Stats{1, 0, 0, 5}));
  EXPECT_EQ(a.transport->sentBytes(), 5);
  EXPECT_EQ(b.transport->receivedBytes(), 5);
}

TEST(MemorySwitch, RestrictedHostsAcceptOnlyWhomTheyWroteToLately) {
  Net n;
  Host& r = n.add(NAT::restricted);
  Host& peer = n.add(NAT::open);
  Endpoint rPublic = r.transport->endpoint();
  EXPECT_EQ(rPublic.description(), "45.0.0.1:30000");
  EXPECT_TRUE(r.transport->localEndpoints().empty());
  n.send(peer, rPublic);
  n.run(1);
  EXPECT_TRUE(r.received.empty());
  n.send(r, peer.transport->endpoint());
  n.run(2);
  n.send(peer, rPublic);
  n.run(3);
  EXPECT_EQ(r.received.size(), 1u);
  // Another port of the same peer is refused.
  n.net->forge(asBytes("x"), Endpoint::v4(*peer.transport->endpoint().v4(), 1), rPublic, 3);
  n.run(4);
  EXPECT_EQ(r.received.size(), 1u);
  // 60 s after r's last send the mapping is gone.
  n.clock = 61;
  n.send(peer, rPublic);
  n.run(62);
  EXPECT_EQ(r.received.size(), 1u);
  EXPECT_EQ(n.net->stats().filtered, 3);
}

TEST(MemorySwitch, FullConeAcceptsAnySource) {
  Net n;
  Host& cone = n.add(NAT::fullCone);
  Host& stranger = n.add(NAT::open);
  n.send(stranger, cone.transport->endpoint());
  n.run(1);
  EXPECT_EQ(cone.received.size(), 1u);
}

TEST(MemorySwitch, SymmetricHostsGetAPortPerDestination) {
  Net n;
  Host& s = n.add(NAT::symmetric);
  Host& p1 = n.add(NAT::open);
  Host& p2 = n.add(NAT::open);
  Host& third = n.add(NAT::open);
  n.send(s, p1.transport->endpoint());
  n.send(s, p2.transport->endpoint());
  n.send(s, p1.transport->endpoint());
  n.run(1);
  ASSERT_EQ(p1.received.size(), 2u);
  EXPECT_EQ(p1.received[0].second.port, 20000);
  EXPECT_EQ(p1.received[1].second.port, 20000);
  EXPECT_EQ(p2.received[0].second.port, 20001);
  n.send(p1, p1.received[0].second);
  n.send(p2, p1.received[0].second);     // p2 on p1's port: refused
  n.send(third, p1.received[0].second);  // a third party: refused
  n.send(p2, p2.received[0].second);
  n.run(2);
  EXPECT_EQ(s.received.size(), 2u);
  EXPECT_EQ(n.net->stats().filtered, 2);
}

TEST(MemorySwitch, BlockedAndNAT64Hosts) {
  Net n;
  Host& blocked = n.add(NAT::blocked);
  Host& open = n.add(NAT::open);
  Host& six = n.add(std::nullopt, false, true);
  n.send(blocked, open.transport->endpoint());
  EXPECT_EQ(n.net->stats().filtered, 1);
  NetworkReach reach = six.transport->reach();
  EXPECT_FALSE(reach.ipv4);
  EXPECT_TRUE(reach.ipv6);
  EXPECT_EQ(reach.nat64, NAT64Prefix::wellKnown());
  n.send(six, open.transport->endpoint());
  n.run(1);
  ASSERT_EQ(open.received.size(), 1u);
  EXPECT_EQ(open.received[0].second.description(), "45.0.0.3:30000");
}

TEST(MemorySwitch, IPv6HostsSitBehindAStatefulFirewall) {
  Net n;
  Host& a = n.add(std::nullopt, true);
  Host& b = n.add(std::nullopt, true);
  Endpoint a6 = *a.transport->endpoint6(), b6 = *b.transport->endpoint6();
  EXPECT_EQ(b6.description(), "[2001:db8::2]:6881");
  n.send(a, b6);
  n.run(1);
  EXPECT_TRUE(b.received.empty());
  n.send(b, a6);
  n.run(2);
  EXPECT_EQ(a.received.size(), 1u);
  n.send(a, b6);
  n.run(3);
  EXPECT_EQ(b.received.size(), 1u);
}

TEST(MemorySwitch, LossAndJitterRepeatWithTheSeed) {
  auto runWith = [](std::uint64_t seed) {
    Net n(0.1, 0.05, 0.3, seed);
    Host& a = n.add(NAT::open);
    Host& b = n.add(NAT::open);
    std::vector<double> arrivals;
    b.transport->setHandler([&](ByteView, const Endpoint&) { arrivals.push_back(n.clock); });
    for (int i = 0; i < 200; ++i) {
      n.clock = i * 0.01;
      n.send(a, b.transport->endpoint());
      n.net->deliver(n.clock);
    }
    n.run(10);
    return std::pair{arrivals.size(), n.net->stats()};
  };
  EXPECT_EQ(runWith(5), runWith(5));
  EXPECT_NE(runWith(5).second, runWith(6).second);
  Net lossless(0.1, 0, 1.0, 3);
  Host& a = lossless.add(NAT::open);
  Host& b = lossless.add(NAT::open);
  lossless.send(a, b.transport->endpoint());
  EXPECT_EQ(lossless.net->stats().dropped, 1);
}

TEST(MemorySwitch, MovingAHostChangesItsAddresses) {
  Net n;
  Host& a = n.add(NAT::open);
  Host& b = n.add(NAT::open);
  int reachCalls = 0;
  a.transport->setReachHandler([&](const NetworkReach&) { ++reachCalls; });
  Endpoint old = a.transport->endpoint();
  n.send(b, old);
  n.net->move(*a.transport);
  EXPECT_EQ(reachCalls, 1);
  EXPECT_EQ(a.transport->endpoint().description(), "45.0.0.3:6881");
  n.run(1);
  EXPECT_TRUE(a.received.empty());
  EXPECT_EQ(n.net->stats().filtered, 1);
  n.send(b, old);
  EXPECT_EQ(n.net->stats().dropped, 1);  // nobody owns the old address
}

TEST(MemorySwitch, ForgingAndClosing) {
  Net n;
  Host& r = n.add(NAT::restricted);
  Host& open = n.add(NAT::open);
  n.net->forge(asBytes("x"), open.transport->endpoint(), Endpoint::v4(0x01020304, 1), 0);
  EXPECT_EQ(n.net->inFlight(), 0u);
  n.net->forge(asBytes("x"), open.transport->endpoint(), r.transport->endpoint(), 0);
  n.run(1);
  EXPECT_EQ(n.net->stats().filtered, 1);
  n.send(r, open.transport->endpoint());
  open.transport->close();
  n.run(2);
  EXPECT_EQ(n.net->stats().dropped, 1);
}

}  // namespace
}  // namespace tavik
