#include <gtest/gtest.h>

#include <future>

#include "TavikNet/Transport/NetError.h"
#include "TavikNet/Transport/UDPSocket.h"

namespace tavik {
namespace {

UDPSocket::Settings loopback{true};

TEST(UDPSocket, BindsAChosenPortAndReportsBindFailures) {
  auto queue = SerialQueue::threaded("test");
  auto a = UDPSocket::open(0, queue, loopback);
  EXPECT_NE(a->port(), 0);
  try {
    UDPSocket::open(a->port(), queue, loopback);
    FAIL() << "the second bind should fail";
  } catch (const NetError& error) {
    EXPECT_EQ(error.kind, NetError::Kind::bind);
    EXPECT_EQ(std::string(error.what()).rfind("bind() failed: ", 0), 0u);
  }
  queue->sync([&] { a->close(); });
}

TEST(UDPSocket, CarriesDatagramsOverLoopback) {
  auto queue = SerialQueue::threaded("test");
  auto a = UDPSocket::open(0, queue, loopback);
  auto b = UDPSocket::open(0, queue, loopback);
  std::promise<std::pair<Bytes, Endpoint>> got;
  queue->sync([&] {
    b->setHandler([&](ByteView data, const Endpoint& from) {
      got.set_value({Bytes(data.begin(), data.end()), from});
    });
    a->start();
    b->start();
    EXPECT_TRUE(a->send(asBytes("ping"), Endpoint::local(b->port())));
  });
  auto [bytes, from] = got.get_future().get();
  EXPECT_EQ(bytes, toBytes("ping"));
  EXPECT_EQ(from, Endpoint::local(a->port()));
  queue->sync([&] {
    a->close();
    a->close();
    EXPECT_FALSE(a->send(asBytes("late"), Endpoint::local(b->port())));
    b->close();
  });
}

TEST(UDPSocket, RefusesUnusableAndOutsideDestinations) {
  auto queue = SerialQueue::threaded("test");
  auto a = UDPSocket::open(0, queue, loopback);
  queue->sync([&] {
    for (const char* bad : {"203.0.113.9:0", "0.0.0.0:5", "255.255.255.255:5", "224.0.0.1:5", "[ff02::1]:5",
                            "203.0.113.9:4100", "[2001:db8::1]:4100"})
      EXPECT_FALSE(a->send(asBytes("x"), Endpoint::parse(bad).value())) << bad;
    a->close();
  });
}

TEST(UDPSocket, TestBuildsDefaultToLoopback) {
  EXPECT_TRUE(UDPSocket::defaultLoopbackOnly());
}

TEST(UDPSocket, NAT64AddressRules) {
  NetworkReach v6only{true, false, true, NAT64Prefix::wellKnown(), false};
  auto at = [](const char* text) { return Endpoint::parse(text).value(); };
  EXPECT_EQ(UDPSocket::inboundSource(at("[64:ff9b::c000:201]:5000"), v6only), at("192.0.2.1:5000"));
  EXPECT_EQ(UDPSocket::inboundSource(at("[2001:db8::1]:5000"), v6only), at("[2001:db8::1]:5000"));
  EXPECT_EQ(UDPSocket::outboundTarget(at("198.51.100.7:6881"), v6only), at("[64:ff9b::c633:6407]:6881"));
  EXPECT_EQ(UDPSocket::outboundTarget(at("10.0.0.5:6881"), v6only), at("10.0.0.5:6881"));
  NetworkReach dual{true, true, true, NAT64Prefix::wellKnown(), false};
  EXPECT_EQ(UDPSocket::outboundTarget(at("198.51.100.7:6881"), dual), at("198.51.100.7:6881"));
  // A datagram from 192.0.2.1 arrives on the dual-stack socket as its mapped form.
  EXPECT_EQ(at("[::ffff:192.0.2.1]:5000"), at("192.0.2.1:5000"));
}

TEST(UDPSocket, PathReportsKeepThePrefixOnlyOnIPv6OnlyPaths) {
  NetworkReach current{true, false, true, NAT64Prefix::wellKnown(), false};
  EXPECT_EQ(UDPSocket::reachAfter(current, true, false, true, false), current);
  EXPECT_NE(UDPSocket::reachAfter(current, true, false, true, true), current);  // expensive alone differs
  EXPECT_FALSE(UDPSocket::reachAfter(current, true, true, true, false).nat64);
}

TEST(NetworkReach, CanReach) {
  NetworkReach offline{false, false, false, std::nullopt, false};
  EXPECT_TRUE(offline.canReach(Endpoint::parse("[::1]:1").value()));
  EXPECT_TRUE(offline.canReach(Endpoint::parse("127.0.0.2:1").value()));
  EXPECT_FALSE(offline.canReach(Endpoint::parse("192.0.2.1:1").value()));
  NetworkReach v6only{true, false, true, std::nullopt, false};
  EXPECT_FALSE(v6only.canReach(Endpoint::parse("192.0.2.1:1").value()));
  EXPECT_TRUE(v6only.canReach(Endpoint::parse("[2001:db8::1]:1").value()));
  v6only.nat64 = NAT64Prefix::wellKnown();
  EXPECT_TRUE(v6only.canReach(Endpoint::parse("192.0.2.1:1").value()));
}

TEST(SerialQueue, SyncFromTheQueueRunsInline) {
  auto queue = SerialQueue::threaded("test");
  int order = 0;
  queue->sync([&] {
    EXPECT_TRUE(queue->isCurrent());
    queue->sync([&] { order = 1; });
    EXPECT_EQ(order, 1);
  });
  EXPECT_FALSE(queue->isCurrent());
  auto inlineQueue = SerialQueue::inlineQueue();
  std::vector<int> seen;
  inlineQueue->async([&] {
    inlineQueue->async([&] { seen.push_back(2); });
    seen.push_back(1);
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace tavik
