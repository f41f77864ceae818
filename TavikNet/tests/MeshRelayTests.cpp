#include <gtest/gtest.h>

#include "MeshTestSupport.h"

namespace tavik {
namespace {

using NAT = MemorySwitch::NAT;

TEST(RelaySeat, MetersBytesAndPacketsWithAReserveForImportantOnes) {
  RelaySeat seat(8000, 0);
  EXPECT_EQ(seat.tokens, 16000);
  EXPECT_EQ(seat.packets, 250);
  seat.tokens = 5000;
  EXPECT_TRUE(seat.admit(1000, false, 0));
  EXPECT_FALSE(seat.admit(1000, false, 0));  // 4000 would remain: below the quarter
  EXPECT_EQ(seat.dropped, 1);
  seat.tokens = 1000;
  EXPECT_TRUE(seat.admit(1000, true, 0));
  EXPECT_FALSE(seat.admit(1, true, 0));
  seat.packets = 0;
  EXPECT_TRUE(seat.admit(1000, true, 0.5));  // 4000 bytes and 62.5 packets back
  EXPECT_DOUBLE_EQ(seat.tokens, 3000);
  EXPECT_DOUBLE_EQ(seat.packets, 61.5);
  EXPECT_EQ(seat.carried, 3000);
  for (std::uint32_t i = 0; i < 256; ++i) {
    Bytes key;
    appendBE(key, i);
    seat.noteSent(key, 10);
  }
  seat.noteSent(Bytes{9, 9}, 69);
  EXPECT_FALSE(seat.hasSent(Bytes{9, 9}, 69));
  seat.noteSent(Bytes{9, 9}, 70);
  EXPECT_TRUE(seat.hasSent(Bytes{9, 9}, 70));
  EXPECT_EQ(seat.sentTo.size(), 1u);
}

// One relaying node with open clients linked to it.
struct Hub {
  MeshSim sim;
  MeshSim::Node* relay;
  std::vector<MeshSim::Node*> clients;
  explicit Hub(int count) {
    relay = &sim.add();
    for (int i = 0; i < count; ++i) {
      clients.push_back(&sim.add());
      clients.back()->node->connect({relay->endpoint()});
    }
    sim.run(1);
  }
  MeshNodeTestAccess access() { return relay->access(); }
  std::int64_t sent() { return relay->node->counters().packetsOut; }
};

TEST(RelaySeats, GrantsWithinTheBudgetAndDeniesBeyondIt) {
  Hub hub(5);
  auto access = hub.access();
  for (auto* c : hub.clients) access.receiveRelayRequest(c->key());
  EXPECT_EQ(access.seats().size(), 4u);
  EXPECT_EQ(access.relayStats().refused, 1);
  hub.sim.deliver();
  auto lease = hub.clients[0]->access().leases().at(hub.relay->key());
  EXPECT_TRUE(lease.granted);
  EXPECT_NEAR(lease.until, hub.sim.clock + 90, 1e-6);
  EXPECT_GT(hub.clients[4]->access().leases().at(hub.relay->key()).refusedUntil, hub.sim.clock);
  // A renewal at full capacity is granted; one after the budget shrank is not.
  access.receiveRelayRequest(hub.clients[0]->key());
  EXPECT_EQ(access.seats().size(), 4u);
  access.setRelayBudget(16000);
  access.receiveRelayRequest(hub.clients[1]->key());
  EXPECT_EQ(access.seats().size(), 3u);
  EXPECT_EQ(access.relayStats().refused, 2);
  auto snapshot = [&] {
    access.publishSnapshot(hub.sim.clock);
    return hub.relay->node->snapshot().relay;
  }();
  EXPECT_EQ(snapshot.seats, 2);
  EXPECT_EQ(snapshot.taken, 3);
}

TEST(RelaySeats, CarriesForHoldersAndRefusesOthersOnceASecond) {
  Hub hub(3);
  auto access = hub.access();
  auto& holder = *hub.clients[0];
  auto& other = *hub.clients[1];
  access.receiveRelayRequest(holder.key());
  auto relayFrame = [](const Bytes& target, std::size_t size, std::uint8_t lead = 0xB1) {
    Bytes p = target;
    p.resize(size, lead);
    return p;
  };
  auto before = hub.sent();
  access.receiveRelay(relayFrame(other.key(), 43), holder.key());
  access.receiveRelay(relayFrame(other.key(), 1401), holder.key());
  EXPECT_EQ(hub.sent(), before);
  access.receiveRelay(relayFrame(other.key(), 44), holder.key());
  EXPECT_EQ(hub.sent(), before + 1);
  EXPECT_EQ(access.seats().at(holder.key()).carried, 12);
  EXPECT_TRUE(access.seats().at(holder.key()).hasSent(other.key(), hub.sim.clock));
  // A reply from the other side rides on the holder's seat.
  access.receiveRelay(relayFrame(holder.key(), 100), other.key());
  EXPECT_EQ(access.seats().at(holder.key()).carried, 12 + 68);
  // A stranger's link frame to the holder: refused with noSeat, once a second.
  auto& stranger = *hub.clients[2];
  access.receiveRelay(relayFrame(holder.key(), 100), stranger.key());
  access.receiveRelay(relayFrame(holder.key(), 100), stranger.key());
  EXPECT_EQ(hub.sent(), before + 3);
  hub.sim.deliver();
  // The stranger learns nothing it must act on yet: one noSeat answer.
  EXPECT_EQ(stranger.access().leases().at(hub.relay->key()).unseated, 1);
  // A target the relay reaches only through a relay: unreachable.
  Bytes far(32, 0x42);
  MeshNode::Peer relayed(far, "pex", 0);
  relayed.linked = true;
  relayed.relay = holder.key();
  access.insert(relayed);
  hub.sim.clock += 2;
  access.receiveRelay(relayFrame(far, 100), stranger.key());
  hub.sim.deliver();
  EXPECT_EQ(stranger.access().leases().at(hub.relay->key()).unseated, 1);
}

TEST(RelayClient, PicksOfferingRelaysThenTheFastest) {
  MeshSim sim;
  auto access = sim.add().access();
  auto make = [&](std::uint8_t id, bool relays, std::optional<double> rtt) {
    MeshNode::Peer p(Bytes(32, id), "pex", 0);
    p.linked = true;
    p.endpoint = Endpoint::v4(0x2D000900 + id, 6881);
    p.relays = relays;
    p.rtt = rtt;
    access.insert(p);
    return p.key;
  };
  Bytes a = make(1, true, 2), b = make(2, false, 0.01), c = make(3, true, std::nullopt),
        d = make(4, true, 0.5);
  MeshNode::Peer target(Bytes(32, 9), "pex", 0);
  EXPECT_EQ(access.pickRelay(target, {a, b}), a);
  EXPECT_EQ(access.pickRelay(target, {c, d}), d);
  EXPECT_EQ(access.pickRelay(target, {c, c}), c);
  access.leases()[d].refusedUntil = sim.clock + 30;
  EXPECT_EQ(access.pickRelay(target, {c, d}), c);
  target.failedRelays.insert(c);
  EXPECT_EQ(access.pickRelay(target, {c, d}), std::nullopt);
  target.via = {Bytes(32, 7), b, a};  // an unknown key is no usable relay
  target.failedRelays.clear();
  EXPECT_EQ(access.pickRelay(target, {}), a);
}

TEST(RelayClient, AboveTheCapOnlyNearerPeersOnTheLoopGetRelayedLinks) {
  MeshSim sim;
  MeshConfig config = sim.config();
  config.maxRelayedLinks = 2;
  auto access = sim.add(NodeRole::peer, NAT::open, config).access();
  access.setChannel(3, 0);
  auto at = [](std::uint8_t channel, float position) {
    MeshNode::Peer p(Bytes(32, static_cast<std::uint8_t>(position)), "pex", 0);
    p.channel = channel;
    p.position = position;
    return p;
  };
  std::vector<MeshNode::Peer> relayed{at(3, 100), at(3, 300)};
  EXPECT_TRUE(access.mayRelay(at(3, 200), relayed));
  EXPECT_FALSE(access.mayRelay(at(3, 400), relayed));
  EXPECT_FALSE(access.mayRelay(at(4, 10), relayed));
  EXPECT_TRUE(access.mayRelay(at(3, 500), {at(3, 100), at(5, 10)}));
  EXPECT_TRUE(access.mayRelay(at(9, 1), {at(3, 100)}));
}

TEST(RelayClient, LeasesAskAtMostEveryFourSecondsAndFollowRefusals) {
  Hub hub(1);
  auto& client = *hub.clients[0];
  auto access = client.access();
  Bytes relay = hub.relay->key();
  auto before = client.node->counters().packetsOut;
  access.askForSeat(relay, hub.sim.clock);
  access.askForSeat(relay, hub.sim.clock + 3);
  EXPECT_EQ(client.node->counters().packetsOut, before + 1);
  access.askForSeat(relay, hub.sim.clock + 5);
  EXPECT_EQ(client.node->counters().packetsOut, before + 2);
  // noSeat answers: the third marks the relay wanted when the target's key
  // sorts first, the seventh otherwise.
  for (bool targetFirst : {true, false}) {
    access.leases().clear();
    Bytes target(32, targetFirst ? 0x00 : 0xFF);
    Bytes answer = target;
    answer.push_back(2);
    int needed = 0;
    while (!access.leases()[relay].wanted && needed < 10) {
      access.receiveRelayFailed(answer, relay);
      ++needed;
    }
    EXPECT_EQ(needed, targetFirst ? 3 : 7);
  }
  access.leases().clear();
  Bytes odd(32, 1);
  odd.push_back(4);
  access.receiveRelayFailed(odd, relay);
  access.receiveRelayFailed(Bytes(32, 1), relay);
  EXPECT_FALSE(access.leases().contains(relay));
  Bytes grant{0x00, 0x00, 0x1F, 0x40, 0x00, 0x5A};
  access.receiveRelayGrant(grant, relay);
  EXPECT_DOUBLE_EQ(access.leases().at(relay).until, hub.sim.clock + 90);
}

TEST(RelayClient, UpkeepDropsTheFarthestRelayedLinksAboveTheCap) {
  MeshSim sim;
  auto& node = sim.add();
  auto access = node.access();
  access.setChannel(3, 0);
  for (std::uint8_t i = 0; i < 18; ++i) {
    MeshNode::Peer p(Bytes(32, static_cast<std::uint8_t>(i + 1)), "pex", sim.clock);
    p.linked = true;
    p.lastHeard = sim.clock;
    p.relay = Bytes(32, 0xEE);
    p.channel = i == 5 ? 4 : 3;
    p.position = i == 9 ? 700.0f : static_cast<float>(i * 10);
    access.insert(p);
  }
  access.relayUpkeep(sim.clock);
  EXPECT_EQ(node.node->linkedPeers().size(), 16u);
  EXPECT_FALSE(access.peer(Bytes(32, 6)).linked);   // off the loop's channel
  EXPECT_FALSE(access.peer(Bytes(32, 10)).linked);  // 600 m or more away
  EXPECT_FALSE(access.peer(Bytes(32, 6)).wanted);
}

TEST(RelayClient, HealthTellsWhenNoRelayWillSeatTheNode) {
  MeshSim sim;
  auto& node = sim.add();
  auto access = node.access();
  access.leases()[Bytes(32, 1)].refusedUntil = sim.clock + 30;
  EXPECT_FALSE(access.health().noRelayFree);  // it needs no relay
  MeshNode::Peer stuck(Bytes(32, 2), "pex", sim.clock);
  stuck.wanted = true;
  stuck.attempts = 3;
  access.insert(stuck);
  EXPECT_TRUE(access.health().noRelayFree);
  auto& seated = access.leases()[Bytes(32, 3)];
  seated.granted = true;
  seated.until = sim.clock + 50;
  EXPECT_FALSE(access.health().noRelayFree);
}

// A relay can't make a node believe it reaches some peer through it by
// naming that peer as the origin of a packet the peer never sent.
TEST(RelayClient, ARelayedOriginCountsOnlyOnceItsFrameIsProved) {
  Hub hub(2);
  auto& target = *hub.clients[0];
  auto& claimed = *hub.clients[1];
  target.node->connect({claimed.endpoint()});
  hub.sim.run(1);
  ASSERT_TRUE(target.linkedTo(claimed));
  auto access = target.access();
  Bytes forged = claimed.key();
  Bytes junk(60, 0xB1);
  forged.insert(forged.end(), junk.begin(), junk.end());
  access.peer(claimed.key()).via.clear();
  access.receiveRelayed(forged, hub.relay->key(), hub.relay->endpoint());
  EXPECT_TRUE(access.peer(claimed.key()).via.empty());
  // Own key as the origin is dropped outright.
  Bytes own = target.key();
  own.insert(own.end(), junk.begin(), junk.end());
  access.receiveRelayed(own, hub.relay->key(), hub.relay->endpoint());
  EXPECT_TRUE(access.peer(claimed.key()).via.empty());
}

// Nodes behind symmetric NATs can't greet each other directly; they learn
// of each other by peer exchange, take seats at an open relay and link
// through it.
TEST(RelayScenario, SymmetricNATNodesLinkThroughARelay) {
  MeshSim sim;
  std::vector<MeshSim::Node*> open;
  for (int i = 0; i < 3; ++i) open.push_back(&sim.add(NodeRole::peer, NAT::open));
  for (int i = 1; i < 3; ++i) open[static_cast<std::size_t>(i)]->node->connect({open[0]->endpoint()});
  auto& s1 = sim.add(NodeRole::peer, NAT::symmetric);
  auto& s2 = sim.add(NodeRole::peer, NAT::symmetric);
  for (auto* s : {&s1, &s2})
    s->node->connect({open[0]->endpoint(), open[1]->endpoint(), open[2]->endpoint()});
  sim.run(60);
  ASSERT_TRUE(s1.linkedTo(s2) && s2.linkedTo(s1));
  auto record = s1.node->peer(s2.key());
  ASSERT_TRUE(record->relay);
  auto seats = 0;
  for (auto* o : open) seats += static_cast<int>(o->access().seats().size());
  EXPECT_GT(seats, 0);
  EXPECT_EQ(s1.node->snapshot().health.nat, NATKind::strict);
  // Presence and gossip reach across the relayed link.
  s1.node->publish(1, Bytes{7}, GossipItem::Scope{GossipItem::Scope::everywhere | GossipItem::Scope::durable},
                   s2.key());
  sim.run(1);
  EXPECT_EQ(std::count_if(s2.events.begin(), s2.events.end(),
                          [](const MeshEvent& e) { return e.kind == MeshEvent::Kind::item; }),
            1);
}

}  // namespace
}  // namespace tavik
