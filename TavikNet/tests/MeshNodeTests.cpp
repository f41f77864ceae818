#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>

#include "MeshTestSupport.h"
#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikNet/Transport/UDPSocket.h"

namespace tavik {
namespace {

using Kind = MeshEvent::Kind;

struct Linked {
  MeshSim sim;
  MeshSim::Node& a = sim.add();
  MeshSim::Node& b = sim.add();
  Linked() {
    a.node->connect({b.endpoint()});
    sim.run(1);
  }
  // A link frame as `a` would send it to `b` next.
  Bytes frameFromA(Wire::LinkKind kind, Bytes payload = {}) {
    auto& record = a.access().peer(b.key());
    record.counter += 1;
    return Wire::seal(kind, payload, record.theirLink, record.counter, *record.secret);
  }
};

TEST(MeshLinks, ReplayedAndForeignFramesChangeNothing) {
  Linked l;
  ASSERT_TRUE(l.b.linkedTo(l.a));
  auto bAccess = l.b.access();
  Bytes ping = l.frameFromA(Wire::LinkKind::ping, Bytes(8, 0));
  auto before = bAccess.counters().packetsOut;
  bAccess.receive(ping, l.a.endpoint());
  EXPECT_EQ(bAccess.counters().packetsOut, before + 1);  // the pong
  bAccess.receive(ping, l.a.endpoint());
  EXPECT_EQ(bAccess.counters().packetsOut, before + 1);
  Bytes unknown = ping;
  unknown[3] ^= 0xFF;  // another link id
  bAccess.receive(unknown, l.a.endpoint());
  Bytes badCode = l.frameFromA(Wire::LinkKind::ping, Bytes(8, 0));
  badCode.back() ^= 1;
  bAccess.receive(badCode, l.a.endpoint());
  EXPECT_EQ(bAccess.counters().packetsOut, before + 1);
}

TEST(MeshLinks, NewKeysWaitUntilAFrameProvesThem) {
  Linked l;
  auto& before = l.b.access().peer(l.a.key());
  auto oldKey = before.secret->key();
  // `a` forgets the link and greets again with a fresh exchange key.
  l.a.access().unlink(l.b.key(), true);
  l.a.node->sendHelloToPeer(l.b.key());
  l.sim.deliver(0.03);
  auto& waiting = l.b.access().peer(l.a.key());
  EXPECT_TRUE(waiting.linked);
  EXPECT_TRUE(waiting.pending);
  EXPECT_EQ(waiting.secret->key(), oldKey);
  l.sim.run(1);  // the welcome, then a's ping under the new key
  auto& promoted = l.b.access().peer(l.a.key());
  EXPECT_FALSE(promoted.pending);
  EXPECT_NE(promoted.secret->key(), oldKey);
  EXPECT_EQ(promoted.secret->key(), l.a.node->peer(l.b.key())->secret->key());
  EXPECT_EQ(l.b.count(Kind::joined, l.a.key()), 1);
}

TEST(MeshLinks, AFrameRefusedByTheAllowanceMakesNoLink) {
  MeshSim sim;
  auto& a = sim.add();
  auto& b = sim.add();
  a.node->connect({b.endpoint()});
  sim.run(0.1);  // b has the hello: keys installed, not linked yet
  ASSERT_TRUE(b.node->peer(a.key()));
  ASSERT_FALSE(b.linkedTo(a));
  b.access().defences().banned[a.key()] = sim.clock + 600;
  sim.run(1);
  EXPECT_TRUE(a.linkedTo(b));
  EXPECT_FALSE(b.linkedTo(a));
  EXPECT_EQ(b.count(Kind::joined, a.key()), 0);
}

TEST(MeshLinks, PingTimingSmoothsRoundTripAndOffset) {
  MeshSim sim;
  auto& a = sim.add();
  auto& b = sim.add();
  a.node->connect({b.endpoint()});
  sim.run(1);
  auto access = a.access();
  auto& record = access.peer(b.key());
  record.rtt.reset();
  record.offset.reset();
  std::uint64_t now = a.node->wallMs();
  access.noteTiming(b.key(), now - 200, now - 100);
  EXPECT_NEAR(*access.peer(b.key()).rtt, 0.2, 1e-9);
  EXPECT_NEAR(*access.peer(b.key()).offset, 0, 1e-9);
  access.noteTiming(b.key(), now - 100, now);
  EXPECT_NEAR(*access.peer(b.key()).rtt, 0.17, 1e-9);
  for (std::uint64_t echo : {std::uint64_t{0}, now + 1, now - 10000}) access.noteTiming(b.key(), echo, now);
  EXPECT_NEAR(*access.peer(b.key()).rtt, 0.17, 1e-9);
}

TEST(MeshLinks, SendLinkCountsAndKeepsFramesWithinAPacket) {
  Linked l;
  auto& record = l.a.access().peer(l.b.key());
  record.counter = 0xFFFFFFFF;
  EXPECT_TRUE(l.a.node->sendLink(Wire::LinkKind::ping, {}, l.b.key()));
  EXPECT_EQ(l.a.node->peer(l.b.key())->counter, 0u);
  EXPECT_TRUE(l.a.node->sendLink(Wire::LinkKind::gossip, Bytes(1200 - 23, 0), l.b.key()));
  EXPECT_FALSE(l.a.node->sendLink(Wire::LinkKind::gossip, Bytes(1200 - 22, 0), l.b.key()));
  EXPECT_EQ(l.a.node->peer(l.b.key())->counter, 1u);
  EXPECT_FALSE(l.a.node->sendLink(Wire::LinkKind::ping, {}, Bytes(32, 7)));
  EXPECT_TRUE(MeshNode::isImportant(bytesFromHex("b14c").value()));
  EXPECT_FALSE(MeshNode::isImportant(bytesFromHex("b14c03").value()));
  EXPECT_TRUE(MeshNode::isImportant(bytesFromHex("b14c04").value()));
}

TEST(MeshNode, RatesAndClocks) {
  MeshSim sim;
  auto& n = sim.add();
  auto access = n.access();
  access.lastStats() = 10;
  access.counters().bytesIn = 3000;
  access.stepRates(11.5);
  EXPECT_EQ(n.node->rates().bytesIn, 2000);
  EXPECT_EQ(access.counters().bytesIn, 0);
  access.counters().bytesIn = 300;
  access.stepRates(11.6);  // a late tick never divides by less than a second
  EXPECT_EQ(n.node->rates().bytesIn, 300);

  for (double bad : {std::nan(""), -1.0, 0.0}) {
    MeshSim s;
    s.wallStart = bad;
    s.clock = 0;
    EXPECT_EQ(s.add().node->wallMs(), 0u) << bad;
  }
  EXPECT_EQ(n.node->wallMs(), static_cast<std::uint64_t>(sim.wall() * 1000));
}

TEST(MeshNode, LocalStateAndRelayBudget) {
  MeshSim sim;
  auto& n = sim.add();
  n.node->setLocal(5, 1.5f, std::nullopt);
  EXPECT_EQ(n.access().channel(), 0);
  n.node->setLocal(5, 1.5f, Bytes{1});
  EXPECT_EQ(n.access().channel(), 5);
  n.node->setRelayBudget(-10);
  EXPECT_EQ(n.access().relayBudget(), 0);
}

class FakeTransport : public PacketTransport {
 public:
  NetworkReach current;
  std::uint16_t port() const override { return 1; }
  NetworkReach reach() const override { return current; }
  std::vector<Endpoint> localEndpoints() override { return {}; }
  void setHandler(Handler) override {}
  void setReachHandler(ReachHandler) override {}
  void start() override {}
  bool send(ByteView, const Endpoint&) override { return true; }
  void close() override {}
};

TEST(MeshNode, WillRelayByRoleSettingAndNetwork) {
  auto queue = NodeQueue::inlineQueue();
  auto transport = std::make_shared<FakeTransport>();
  auto make = [&](NodeRole role, std::optional<bool> relays) {
    MeshConfig config("test");
    config.useDHT = false;  // no public bootstrap hosts and no DNS-SD here
    config.useLAN = false;
    config.relays = relays;
    return MeshNode::make(
        Identity::generate(0), NodeCard{role, "test", "t", 0, {}}, config, transport, queue,
        [] { return 0.0; }, [] { return 0.0; });
  };
  EXPECT_TRUE(make(NodeRole::peer, std::nullopt)->willRelay());
  transport->current.expensive = true;
  EXPECT_FALSE(make(NodeRole::peer, std::nullopt)->willRelay());
  EXPECT_TRUE(make(NodeRole::relay, std::nullopt)->willRelay());
  EXPECT_FALSE(make(NodeRole::relay, false)->willRelay());
  EXPECT_FALSE(make(NodeRole::observer, true)->willRelay());
}

TEST(MeshNode, SnapshotsBeforeStartAndTicksWhileStopped) {
  MeshSim sim;
  auto transport = sim.net->makeTransport(MemorySwitch::NAT::open, false, false);
  auto node = MeshNode::make(
      Identity::generate(0), NodeCard{}, sim.config(), transport, sim.queue, [&] { return sim.clock; },
      [&] { return sim.wall(); });
  node->tick();
  auto s = node->snapshot();
  EXPECT_FALSE(s.running);
  EXPECT_EQ(s.health.state, NetHealth::State::stopped);
  EXPECT_TRUE(s.peers.empty());
  node->stop();  // never started: nothing happens
  EXPECT_EQ(transport->sentBytes(), 0);
  node->start();
  node->start();
  sim.clock += 1;
  node->tick();
  EXPECT_TRUE(node->snapshot().running);
  EXPECT_EQ(node->snapshot().network, "test");
}

TEST(NetCache, CodedFormNeedsBothKeys) {
  NetCache cache{{Endpoint::parse("1.2.3.4:5").value(), Endpoint::parse("[2001:db8::1]:6881").value()}, {}};
  JSONValue coded = cache.json();
  EXPECT_EQ(coded.canonicalText(), R"({"anchors":[],"dhtNodes":["1.2.3.4:5","[2001:db8::1]:6881"]})");
  EXPECT_EQ(NetCache::fromJSON(coded, ""), cache);
  EXPECT_THROW(NetCache::fromJSON(JSONValue::parse(R"({"dhtNodes":[]})"), ""), MapDecodeError);
  EXPECT_THROW(NetCache::fromJSON(JSONValue::parse(R"({"dhtNodes":["x"],"anchors":[]})"), ""),
               MapDecodeError);
}

TEST(MeshConfig, Defaults) {
  MeshConfig c("main");
  EXPECT_EQ(c.port, 0);
  EXPECT_TRUE(c.useDHT && c.useLAN && c.autoTick);
  EXPECT_EQ(c.localService, "_tavik._udp");
  EXPECT_EQ(c.maxLinks, 40);
  EXPECT_EQ(c.relayBudget / c.relayAllowance, 4);
  EXPECT_EQ(c.maxRelayedLinks, 16);
  EXPECT_EQ(c.anchors, 2);
  EXPECT_EQ(c.powBits, 20);
  EXPECT_EQ(c.maxObservers, 4);
  EXPECT_FALSE(c.relays || c.archive || c.archives || c.archiveDirectory);
  EXPECT_FALSE(c.loopLength(0) || c.loopLength(255));
  EXPECT_EQ(c.topicRule(9).scope.rawValue, 5);
  EXPECT_EQ(c.topicRule(9).maxBody, 1024);
}

TEST(MeshNode, StopFromTheNodeQueueRunsInline) {
  auto queue = NodeQueue::threaded("taviknet.node");
  MeshConfig config("test");
  config.useDHT = false;  // no public bootstrap hosts and no DNS-SD here
  config.useLAN = false;
  config.powBits = 0;
  auto node = MeshNode::make(
      Identity::generate(0), NodeCard{NodeRole::peer, "test", "t", 0, {}}, config, nullptr, queue,
      [] { return 0.0; }, [] { return 1.7e9; });
  node->start();
  queue->sync([&] { node->stop(); });
  EXPECT_FALSE(node->snapshot().running);
}

// Two nodes over real UDP on loopback, each on its own queue with its own
// timer and the steady clock; the test waits for the links, it never sleeps.
TEST(MeshNode, TwoNodesLinkOverLoopbackUDP) {
  auto steady = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  auto wall = [] {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  };
  auto make = [&](std::promise<void>& joined) {
    MeshConfig config("loop");
    config.useDHT = false;  // no public bootstrap hosts and no DNS-SD here
    config.useLAN = false;
    config.powBits = 4;
    Identity id = Identity::generate(4);
    auto queue = NodeQueue::threaded("taviknet.node");
    auto socket = UDPSocket::open(0, queue, UDPSocket::Settings{true});
    auto node = MeshNode::make(id, NodeCard{NodeRole::peer, "loop", "tests", id.nonce(), {}}, config, socket,
                               queue, steady, wall);
    node->onEvent = [&joined](const MeshEvent& e) {
      if (e.kind == MeshEvent::Kind::joined) joined.set_value();
    };
    node->start();
    return node;
  };
  std::promise<void> aJoined, bJoined;
  auto a = make(aJoined);
  auto b = make(bJoined);
  a->connect({Endpoint::local(b->port())});
  ASSERT_EQ(aJoined.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
  ASSERT_EQ(bJoined.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
  std::optional<MeshNode::Peer> seen;
  a->queue()->sync([&] { seen = a->peer(b->identity().publicKey()); });
  ASSERT_TRUE(seen);
  EXPECT_TRUE(seen->linked);
  EXPECT_EQ(seen->endpoint, Endpoint::local(b->port()));
  a->stop();
  b->stop();
}

}  // namespace
}  // namespace tavik
