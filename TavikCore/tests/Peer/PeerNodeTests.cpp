#include <gtest/gtest.h>

#include <cmath>

#include "PeerNodeSim.h"
#include "TavikNet/tests/MeshTestSupport.h"

namespace tavik {
namespace {

TEST(PeerNodeConfig, DefaultsAndTheMeshSettingsMadeOfThem) {
  PeerNode::Config c;
  EXPECT_EQ(c.network, "tavik-main-2");
  EXPECT_EQ(c.port, 0);
  EXPECT_TRUE(c.useDHT && c.useLAN && c.autoTick);
  EXPECT_EQ(c.maxConnections, 40);
  EXPECT_TRUE(c.seeds.empty() && c.seedHosts.empty() && c.routerHosts.empty());
  EXPECT_EQ(c.cache, NetCache());
  EXPECT_FALSE(c.relays);
  EXPECT_EQ(c.relayBudget, 32000);
  EXPECT_EQ(c.relayAllowance, 8000);
  EXPECT_FALSE(c.lapLength(0) || c.lapLength(7));
  EXPECT_EQ(c.powBits, 20);
  EXPECT_FALSE(c.archive || c.archives || c.archiveDirectory);

  c.maxConnections = 12;
  c.seedHosts = {"seed.example:7000"};
  c.relays = true;
  c.lapLength = [](std::uint8_t channel) { return std::optional<float>(channel * 100.0f); };
  MeshConfig m = c.mesh();
  EXPECT_EQ(m.network, "tavik-main-2");
  EXPECT_EQ(m.maxLinks, 12);
  EXPECT_EQ(m.seedHosts, c.seedHosts);
  EXPECT_EQ(m.relays, true);
  EXPECT_EQ(m.loopLength(3), 300.0f);
  EXPECT_EQ(m.localService, "_tavik._udp");
  EXPECT_EQ(m.maxRelayedLinks, 16);
  EXPECT_EQ(m.anchors, 2);
  EXPECT_EQ(m.maxObservers, 4);
  // The game's topic table governs the mesh node's gossip.
  EXPECT_EQ(m.topicRule(4).maxBody, 8192);
  EXPECT_EQ(m.topicRule(2).scope, GameTopics::scope(GameTopic::thumbs));
  EXPECT_EQ(m.topicRule(11), GameTopics::rule(11));
}

TEST(PeerNodeConfig, ServingTheArchiveNeedsAPolicy) {
  PeerNode::Config c;
  c.archives = true;
  EXPECT_FALSE(c.mesh().archives);
  c.archive =
      ArchivePolicy({5}, [](std::uint8_t, ByteView, ByteView) { return std::optional<Bytes>(Bytes{1}); });
  EXPECT_TRUE(c.mesh().archives);
  c.archives = false;
  EXPECT_FALSE(c.mesh().archives);
}

TEST(PeerNode, NodeCardCarriesTheRiderCard) {
  PeerCard card = testCard("Ana", 99);
  card.role = PeerCard::Role::node;
  NodeCard n = PeerNode::nodeCard(card);
  EXPECT_EQ(n.role, NodeRole::relay);
  EXPECT_EQ(n.network, "test");
  EXPECT_EQ(n.app, "tavik/1.1");
  EXPECT_EQ(n.pow, 99u);
  EXPECT_EQ(JSONWire::decode<PeerCard>(n.profile), card);
  card.role = PeerCard::Role::observer;
  EXPECT_EQ(PeerNode::nodeCard(card).role, NodeRole::observer);
}

TEST(PeerNode, LocalStateSetsChannelPositionAndPresence) {
  PeerSim sim;
  auto& a = sim.add();
  auto& b = sim.add();
  sim.linkAll();
  MeshNodeTestAccess mesh(a.node->mesh());

  RiderState state;
  state.map = 7;
  state.progress = 0.25f;
  state.race = 42;
  a.node->setLocal(state);
  EXPECT_EQ(a.node->channel(), 7);
  EXPECT_EQ(mesh.channel(), 7);
  b.node->setLocal(state);
  sim.run(2);
  auto peers = b.node->snapshot().peers;
  ASSERT_EQ(peers.size(), 1u);
  ASSERT_TRUE(peers[0].state);
  EXPECT_EQ(peers[0].state->race, 42u);
  EXPECT_LT(peers[0].stateAge, 2);

  // On no map: channel 0, but the progress still goes to the mesh node.
  state.map = 0;
  a.node->setLocal(state);
  EXPECT_EQ(a.node->channel(), 0);
  EXPECT_EQ(mesh.channel(), 0);

  a.node->setLocal(std::nullopt);
  EXPECT_EQ(a.node->channel(), 0);
  EXPECT_EQ(mesh.channel(), 0);
}

TEST(PeerNode, PeerCardsAreAmendedByTheNodeCardAndCachedUpTo4001) {
  PeerSim sim;
  auto& a = sim.add();
  PeerNodeTestAccess access(*a.node);

  // A card that claims another role, network and nonce than its node card
  // shows the node card's.
  PeerCard claimed = testCard("Bo", 5, "other-net");
  claimed.role = PeerCard::Role::node;
  NodeCard node{NodeRole::observer, "test", "tavik/1.1", 77, JSONWire::encode(claimed)};
  auto card = access.card(node);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->role, PeerCard::Role::observer);
  EXPECT_EQ(card->network, "test");
  EXPECT_EQ(card->pow, 77u);
  EXPECT_EQ(card->name, "Bo");
  // Another peer showing the same profile bytes is reported with its own
  // node card's values, not those of the first peer met.
  auto copy = access.card(NodeCard{NodeRole::peer, "test2", "tavik/1.1", 78, node.profile});
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->role, PeerCard::Role::rider);
  EXPECT_EQ(copy->network, "test2");
  EXPECT_EQ(copy->pow, 78u);

  // Unreadable or implausible cards are not cached.
  EXPECT_FALSE(access.card(NodeCard{NodeRole::peer, "test", "x", 0, toBytes("not json")}));
  PeerCard heavy = testCard("Cy", 1);
  heavy.massKg = 501;
  EXPECT_FALSE(access.card(NodeCard{NodeRole::peer, "test", "x", 0, JSONWire::encode(heavy)}));
  EXPECT_EQ(access.cachedCards(), 1u);

  for (int i = 2; i <= 4001; ++i) {
    auto c = testCard("R" + std::to_string(i), 1);
    ASSERT_TRUE(access.card(NodeCard{NodeRole::peer, "test", "x", 0, JSONWire::encode(c)}));
  }
  EXPECT_EQ(access.cachedCards(), 4001u);
  ASSERT_TRUE(access.card(NodeCard{NodeRole::peer, "test", "x", 0, JSONWire::encode(testCard("R4002", 1))}));
  EXPECT_EQ(access.cachedCards(), 1u);
}

// A bare mesh node on the same switch whose node card holds any profile.
std::shared_ptr<MeshNode> bareNode(PeerSim& sim, Bytes profile) {
  auto transport = sim.net->makeTransport(MemorySwitch::NAT::open, false, false);
  transport->now = [&sim] { return sim.clock; };
  Identity id = Identity::generate(PeerSim::testPowBits);
  MeshConfig config("test");
  config.autoTick = false;
  config.powBits = PeerSim::testPowBits;
  config.useDHT = false;
  config.useLAN = false;
  auto node = MeshNode::make(
      id, NodeCard{NodeRole::peer, "test", "tavik/1.1", id.nonce(), std::move(profile)}, config, transport,
      sim.queue, [&sim] { return sim.clock; }, [&sim] { return sim.wall; });
  node->start();
  node->connect({sim.nodes.front()->endpoint()});
  return node;
}

TEST(PeerNode, SnapshotShowsOnlyPeersWithCheckedCards) {
  PeerSim sim;
  auto& a = sim.add(std::nullopt, "Ana");
  auto& b = sim.add(std::nullopt, "Bo");
  PeerCard heavy = testCard("Heavy", 1);
  heavy.massKg = 900;
  std::vector<std::shared_ptr<MeshNode>> bare{bareNode(sim, toBytes("{broken")), bareNode(sim, {}),
                                              bareNode(sim, JSONWire::encode(heavy))};
  b.node->connect({a.endpoint()});
  // A peer whose presence bytes are no rider state.
  bare.push_back(bareNode(sim, JSONWire::encode(testCard("Odd", 1))));
  bare.back()->setLocal(3, 0.5f, Bytes{1, 2, 3});
  RiderState onMap;
  onMap.map = 3;
  a.node->setLocal(onMap);
  for (double t = 0; t < 5; t += 0.05) {
    sim.run(0.05);
    for (auto& n : bare) n->tick();
  }

  NetSnapshot s = a.node->snapshot();
  EXPECT_TRUE(s.running);
  EXPECT_EQ(s.network, "test");
  EXPECT_EQ(s.connected, 5);
  ASSERT_EQ(s.peers.size(), 2u);
  std::map<std::string, PeerSnapshot> byName;
  for (const auto& p : s.peers) byName[p.card->name] = p;
  ASSERT_TRUE(byName.contains("Bo") && byName.contains("Odd"));
  EXPECT_EQ(byName["Bo"].key, b.key());
  EXPECT_TRUE(byName["Bo"].connected);
  EXPECT_EQ(byName["Bo"].id(), b.key());
  EXPECT_FALSE(byName["Odd"].state);
  EXPECT_EQ(byName["Odd"].stateAge, std::numeric_limits<double>::infinity());
  for (auto& n : bare) n->stop();
}

TEST(PeerNode, SnapshotOfAMeshSnapshot) {
  PeerSim sim;
  auto& a = sim.add();
  MeshSnapshot mesh;
  mesh.dht.nodes = 10;
  mesh.dht.queriesSent = 40;
  mesh.dht.responses = 30;
  mesh.dht.lookupsDone = 2;
  mesh.dht6.nodes = 5;
  mesh.dht6.queriesSent = 7;
  mesh.dht6.responses = 6;
  mesh.dht6.lookupsDone = 1;
  mesh.dht6.bootstrapped = true;
  mesh.linked = 3;
  mesh.publicEndpoints = {Endpoint::local(5000), Endpoint::local(5001)};
  mesh.network = "ignored";
  RiderState state;
  state.map = 4;
  state.race = 9;
  MeshPeer rider;
  rider.key = Bytes(32, 1);
  rider.card = PeerNode::nodeCard(testCard("Ana", 1));
  rider.presence = state.encoded();
  rider.presenceAge = 0.4;
  rider.linked = true;
  rider.channel = 4;
  MeshPeer cardless;
  cardless.key = Bytes(32, 2);
  cardless.linked = true;
  MeshPeer stateless = rider;
  stateless.key = Bytes(32, 3);
  stateless.presence = Bytes{1, 2};
  mesh.peers = {rider, cardless, stateless};

  NetSnapshot s = PeerNodeTestAccess(*a.node).snapshot(mesh);
  EXPECT_EQ(s.dht.nodes, 15);
  EXPECT_EQ(s.dht.queriesSent, 40);
  EXPECT_EQ(s.dht.responses, 30);
  EXPECT_EQ(s.dht.lookupsDone, 3);
  EXPECT_TRUE(s.dht.bootstrapped);
  EXPECT_EQ(s.connected, 3);
  EXPECT_EQ(s.publicEndpoint, Endpoint::local(5000));
  EXPECT_EQ(s.network, "test");
  ASSERT_EQ(s.peers.size(), 2u);
  EXPECT_EQ(s.peers[0].key, rider.key);
  EXPECT_EQ(s.peers[0].state, state);
  EXPECT_EQ(s.peers[0].stateAge, 0.4);
  EXPECT_TRUE(s.peers[0].connected);
  EXPECT_EQ(s.peers[1].key, stateless.key);
  EXPECT_FALSE(s.peers[1].state);
  EXPECT_EQ(s.peers[1].stateAge, std::numeric_limits<double>::infinity());
}

TEST(PeerNode, AnUpdatedCardReachesLinkedPeers) {
  PeerSim sim;
  auto& a = sim.add(std::nullopt, "Ana");
  auto& b = sim.add(std::nullopt, "Bo");
  sim.linkAll();
  ASSERT_EQ(a.node->snapshot().peers.size(), 1u);
  EXPECT_EQ(a.node->snapshot().peers[0].card->name, "Bo");
  b.node->updateCard(testCard("Bo Renamed", b.node->identity().nonce()));
  sim.run(2);
  ASSERT_EQ(a.node->snapshot().peers.size(), 1u);
  EXPECT_EQ(a.node->snapshot().peers[0].card->name, "Bo Renamed");
}

TEST(NetSnapshot, DefaultIsTheMainNetworkStopped) {
  NetSnapshot s;
  EXPECT_EQ(s.network, "tavik-main-2");
  EXPECT_EQ(s.health.state, NetHealth::State::stopped);
  EXPECT_TRUE(s.peers.empty());
  EXPECT_FALSE(s.running);
}

TEST(PeerNode, StaticSignersStampTheGivenTime) {
  Identity id = Identity::generate(0);
  LapMsg lap{"zaza-one", 312.5, 1.7e9, "Ana", "nz", "B", 250, true};
  auto opened = GossipItem::open(PeerNode::sign(lap, 9, id, 1.7e9 + 0.1234));
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->writer, id.publicKey());
  EXPECT_EQ(opened->time, 1'700'000'000'123u);
  EXPECT_EQ(opened->item.topic, 6);
  EXPECT_EQ(opened->item.channel, 9);
  EXPECT_EQ(JSONWire::decode<LapMsg>(opened->item.body), lap);

  RatingMsg rating;
  rating.map = std::string(64, 'a');
  rating.route = "loop";
  auto r = GossipItem::open(PeerNode::sign(rating, id, -5));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->time, 0u);
  EXPECT_EQ(r->item.topic, 8);
  EXPECT_EQ(r->item.channel, 0);
  EXPECT_EQ(r->item.scope, GameTopics::scope(GameTopic::rating));
  EXPECT_EQ(PeerNode::milliseconds(1e300), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(PeerNode::milliseconds(std::nan("")), 0u);
}

}  // namespace
}  // namespace tavik
