#include <gtest/gtest.h>

#include "MeshTestSupport.h"

namespace tavik {
namespace {

using NAT = MemorySwitch::NAT;

Identity attacker() {
  return Identity::generate(MeshSim::testPowBits);
}

Endpoint source(std::uint32_t host, std::uint16_t port) {
  return Endpoint::v4(0xC6336400 + host, port);  // 198.51.100.x
}

struct Flood {
  MeshSim sim;
  MeshSim::Node& host = sim.add();
  DefenceStats stats() { return host.node->defences().stats; }
  void hello(const Identity& id, const Endpoint& from, std::size_t size = 1000) {
    sim.net->forge(forgedHello(id, size), from, host.endpoint(), sim.clock);
  }
};

TEST(MeshDefences, PerKeyPerAddressAndPerNetworkBudgets) {
  Flood key;
  Identity one = attacker();
  for (std::uint32_t i = 0; i < 11; ++i) key.hello(one, source(i, 1000));
  key.sim.deliver();
  EXPECT_EQ(key.stats().greetingsRefused, 1);
  EXPECT_EQ(key.stats().greetingsAnswered, 10);

  Flood address;
  for (int i = 0; i < 7; ++i) address.hello(attacker(), source(1, 1000));
  address.sim.deliver();
  EXPECT_EQ(address.stats().greetingsRefused, 1);

  Flood network;
  network.host.access().defences().greetBudget = TokenBucket(0, 1000, 0);  // only the host table limits here
  network.host.access().defences().greetBudget.take(0, 0);
  for (std::uint16_t i = 0; i < 61; ++i)
    network.hello(attacker(), source(1, static_cast<std::uint16_t>(2000 + i)));
  network.sim.deliver();
  EXPECT_EQ(network.stats().greetingsRefused, 1);
}

TEST(MeshDefences, CheapTestsComeFirstAndCountNothing) {
  Flood f;
  Identity id = attacker();
  f.sim.net->forge(forgedHello(id, 1000, std::nullopt, 1, "elsewhere"), source(1, 1), f.host.endpoint(),
                   f.sim.clock);
  Identity weak = Identity::generate(0);
  while (Identity::checkWork(weak.publicKey(), weak.nonce(), MeshSim::testPowBits))
    weak = Identity::generate(0);
  f.hello(weak, source(2, 1));
  Bytes forged = forgedHello(id, 1000);
  forged.back() ^= 1;  // a broken signature is caught only after admission
  f.sim.net->forge(forged, source(3, 1), f.host.endpoint(), f.sim.clock);
  f.sim.deliver();
  EXPECT_EQ(f.stats(), (DefenceStats{0, 1, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(f.host.access().hasPeer(id.publicKey()));
}

TEST(MeshDefences, SmallHellosEarnACookieThatLetsThemIn) {
  MeshSim sim;
  auto& host = sim.add();
  auto asker = sim.net->makeTransport(NAT::open, false, false);
  std::vector<Bytes> got;
  asker->setHandler([&](ByteView data, const Endpoint&) { got.emplace_back(data.begin(), data.end()); });
  Identity id = attacker();
  Bytes small = forgedHello(id, 0, std::nullopt, 77);
  ASSERT_LT(small.size(), host.access().welcomeSize(77, asker->endpoint(), false));
  asker->send(small, host.endpoint());
  sim.run(0.1);
  ASSERT_EQ(got.size(), 1u);
  auto cookie = Wire::readCookie(got[0]).value();
  EXPECT_EQ(cookie.echo, 77u);
  EXPECT_EQ(cookie.cookie, MeshNodeTestAccess::makeCookie(asker->endpoint(), id.publicKey(),
                                                          host.node->defences().cookieKey));
  EXPECT_EQ(host.node->defences().stats.cookiesSent, 1);
  // With the cookie the same small hello is admitted, even with no budget left.
  host.access().defences().greetBudget = TokenBucket(0, 0, sim.clock);
  asker->send(forgedHello(id, 0, cookie.cookie, 78), host.endpoint());
  sim.run(0.1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(Wire::peek(got[1])->kind, Wire::SignedKind::welcome);
  EXPECT_EQ(host.node->defences().stats.greetingsAnswered, 1);
}

TEST(MeshDefences, ADryBudgetMakesTheNodeBusyForTenSeconds) {
  Flood f;
  for (std::uint32_t i = 0; i < 41; ++i) f.hello(attacker(), source(i, 1));
  f.sim.deliver();
  EXPECT_EQ(f.stats().greetingsAnswered, 40);
  EXPECT_EQ(f.stats().cookiesSent, 1);
  f.sim.run(5);  // tokens come back, but the node stays busy
  f.hello(attacker(), source(100, 1));
  f.sim.deliver();
  EXPECT_EQ(f.stats().cookiesSent, 2);
  f.sim.run(5);
  f.hello(attacker(), source(101, 1));
  f.sim.deliver();
  EXPECT_EQ(f.stats().greetingsAnswered, 41);
}

TEST(MeshDefences, CookiesLastOneKeyRotation) {
  Flood f;
  auto access = f.host.access();
  Identity id = attacker();
  Endpoint from = source(9, 9);
  Bytes cookie = MeshNodeTestAccess::makeCookie(from, id.publicKey(), f.host.node->defences().cookieKey);
  double keyAt = f.host.node->defences().cookieKeyAt;
  access.defenceUpkeep(keyAt + 59.9);
  EXPECT_EQ(f.host.node->defences().cookieKeyAt, keyAt);
  access.defenceUpkeep(keyAt + 60.1);
  access.defences().greetBudget = TokenBucket(0, 0, 0);
  f.sim.net->forge(forgedHello(id, 0, cookie, 5), from, f.host.endpoint(), f.sim.clock);
  f.sim.deliver();
  EXPECT_EQ(f.stats().greetingsAnswered, 1);
  access.defenceUpkeep(keyAt + 121);
  f.sim.net->forge(forgedHello(id, 0, cookie, 6), from, f.host.endpoint(), f.sim.clock);
  f.sim.deliver();
  EXPECT_EQ(f.stats().greetingsAnswered, 1);
}

TEST(MeshDefences, LinkPacketAllowance) {
  MeshSim sim;
  auto& node = sim.add();
  auto access = node.access();
  Bytes key(32, 1);
  double now = sim.clock;
  using K = Wire::LinkKind;
  for (int i = 0; i < 400; ++i) {
    ASSERT_TRUE(access.admitLinkPacket(key, K::ping, {}, now));
    ASSERT_TRUE(access.admitLinkPacket(key, K::gossip, {}, now));
  }
  EXPECT_FALSE(access.admitLinkPacket(key, K::ping, {}, now));
  EXPECT_DOUBLE_EQ(node.node->defences().scores.at(key).points, 0.2);
  for (int i = 0; i < 499; ++i) access.admitLinkPacket(key, K::pong, {}, now);
  EXPECT_TRUE(node.node->defences().isBanned(key, now));
  EXPECT_FALSE(access.admitLinkPacket(key, K::gossip, {}, now + 599));
  EXPECT_TRUE(access.admitLinkPacket(key, K::gossip, {}, now + 600));

  Bytes relay(32, 2);
  EXPECT_FALSE(access.admitLinkPacket(relay, K::relayed, Bytes(32, 3), now));
  EXPECT_TRUE(access.admitLinkPacket(relay, K::relayed, Bytes(33, 3), now));
  EXPECT_EQ(node.node->defences().relayedFrom.count(), 1);
  EXPECT_FALSE(access.admitLinkPacket(relay, K::ledgerWant, {}, now));
  EXPECT_EQ(node.node->defences().linkPackets.count(), 1);  // only the first key's bucket
  EXPECT_FALSE(node.node->defences().scores.contains(relay));
}

TEST(MeshDefences, PenaltiesDecayAndBanAtAHundred) {
  MeshSim sim;
  auto& a = sim.add();
  auto& b = sim.add();
  a.node->connect({b.endpoint()});
  sim.run(1);
  ASSERT_TRUE(b.linkedTo(a));
  auto access = b.access();
  Bytes other(32, 9);
  access.penalise(other, 60, 0);
  access.penalise(other, 60, 70);
  EXPECT_FALSE(b.node->defences().banned.contains(other));
  access.penalise(a.key(), 60, sim.clock);
  access.penalise(a.key(), 60, sim.clock + 10);
  EXPECT_TRUE(b.node->defences().isBanned(a.key(), sim.clock + 10));
  EXPECT_EQ(b.node->defences().stats.peersBanned, 1);
  EXPECT_FALSE(access.hasPeer(a.key()));
  EXPECT_EQ(b.count(MeshEvent::Kind::left, a.key()), 1);
  sim.run(0.5);
  EXPECT_FALSE(a.linkedTo(b));  // the bye arrived
  a.node->sendHelloToPeer(b.key());
  sim.run(1);
  EXPECT_FALSE(access.hasPeer(a.key()));  // its hellos are refused while banned
}

TEST(MeshDefences, ProvisionalPeersAreBounded) {
  MeshSim sim;
  auto& node = sim.add();
  auto access = node.access();
  for (int i = 0; i < 513; ++i) {
    Bytes key(32, 0);
    key[0] = static_cast<std::uint8_t>(i >> 8);
    key[1] = static_cast<std::uint8_t>(i);
    sim.clock += 0.001;
    access.noteProvisional(key);
  }
  EXPECT_EQ(node.node->defences().provisional.size(), 512u);
  EXPECT_FALSE(node.node->defences().provisional.contains(Bytes(32, 0)));
}

TEST(MeshDefences, UnlinkedProvisionalPeersExpire) {
  MeshSim sim;
  auto& host = sim.add();
  Identity id = attacker();
  sim.net->forge(forgedHello(id, 1000), source(1, 1), host.endpoint(), sim.clock);
  sim.deliver();
  ASSERT_TRUE(host.access().hasPeer(id.publicKey()));
  sim.run(61);
  EXPECT_FALSE(host.access().hasPeer(id.publicKey()));
  EXPECT_TRUE(host.node->defences().provisional.empty());
}

TEST(MeshDefences, WritersOverTheirAllowanceAreMuted) {
  MeshSim sim;
  auto& node = sim.add();
  auto access = node.access();
  Bytes writer(32, 4);
  auto ms = [&](double offset) { return static_cast<std::uint64_t>((sim.wall() + offset) * 1000); };
  access.overAllowance(writer, ms(-30), sim.clock);
  EXPECT_EQ(node.node->defences().stats.itemsRefused, 1);
  EXPECT_FALSE(node.node->defences().writerDrops.contains(writer));
  for (int i = 0; i < 29; ++i) access.overAllowance(writer, ms(0), sim.clock);
  EXPECT_EQ(node.node->defences().writerDrops.at(writer).count, 29);
  access.overAllowance(writer, ms(0), sim.clock + 121);  // the window restarts
  EXPECT_EQ(node.node->defences().writerDrops.at(writer).count, 1);
  for (int i = 0; i < 29; ++i) access.overAllowance(writer, ms(0), sim.clock + 121);
  EXPECT_EQ(node.node->defences().stats.writersMuted, 1);
  EXPECT_GT(node.node->defences().muted.at(writer), sim.clock + 700);
}

}  // namespace
}  // namespace tavik
