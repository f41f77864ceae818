// Peer nodes talking: several on the simulated switch with fake clocks, and
// two over real UDP on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "PeerNodeSim.h"
#include "TavikNet/Transport/UDPSocket.h"

namespace tavik {
namespace {

RiderState onMap(std::uint8_t map) {
  RiderState s;
  s.map = map;
  s.race = 42;
  return s;
}

HideList testHideList() {
  HideList list;
  list.version = 2;
  list.issued = 1.7e9;
  list.entries.push_back({std::string(64, 'e'), std::nullopt, HideList::Entry::Action::bar, std::nullopt});
  return list;
}

RatingMsg testRating(const Identity& writer, double at) {
  RatingMsg msg;
  msg.map = std::string(64, 'c');
  msg.route = "hill-loop";
  msg.stars = 5;
  msg.rides = 1;
  msg.pow = writer.nonce();
  msg.proof = RideProof{20000, 2400, 3, std::string(64, 'd'), at};
  return msg;
}

// Records are about the first 16 bytes of their body.
ArchivePolicy testLedger() {
  return ArchivePolicy({5, 6, 8}, [](std::uint8_t, ByteView body, ByteView) {
    return std::optional<Bytes>(Bytes(body.begin(), body.begin() + std::min<std::size_t>(16, body.size())));
  });
}

TEST(PeerNodeNetwork, MessagesReachEveryRiderOnTheMap) {
  PeerSim sim;
  auto& a = sim.add(std::nullopt, "Ana");
  auto& b = sim.add(std::nullopt, "Bo");
  auto& c = sim.add(std::nullopt, "Cy");
  for (auto& n : sim.nodes) n->node->setLocal(onMap(3));
  sim.linkAll();
  ASSERT_FALSE(b.seen<NetEvent::Joined>().empty());

  CrossingMsg crossing{42, CrossingMsg::Kind::lap, 1, 1, 95.5};
  StartMsg start{42, sim.wall + 30};
  ResultMsg result = raceResult(42, 1);
  ReportMsg report{std::string(64, 'f'), "0011", ReportMsg::Reason::offensive};
  LapMsg lap{"zaza-one", 95.5, sim.wall, "Ana", "nz", "B", 250, std::nullopt};
  a.node->publish(crossing);
  a.node->publish(start);
  a.node->publish(result);
  a.node->report(report);
  a.node->publish(testHideList());
  EXPECT_FALSE(a.node->publish(lap, true));  // no ledger here: flooded
  a.node->sendThumbs(b.key(), 42);
  sim.run(2);

  for (auto* n : {&b, &c}) {
    EXPECT_EQ(n->seen<NetEvent::Crossing>(), (std::vector{NetEvent::Crossing{a.key(), crossing}}));
    EXPECT_EQ(n->seen<NetEvent::Start>(), (std::vector{NetEvent::Start{a.key(), start}}));
    EXPECT_EQ(n->seen<NetEvent::Result>(), (std::vector{NetEvent::Result{a.key(), result}}));
    EXPECT_EQ(n->seen<NetEvent::Report>(), (std::vector{NetEvent::Report{a.key(), report}}));
    EXPECT_EQ(n->seen<NetEvent::HideList>(), (std::vector{NetEvent::HideList{testHideList()}}));
    auto laps = n->seen<NetEvent::Lap>();
    ASSERT_EQ(laps.size(), 1u);
    EXPECT_EQ(laps[0].msg, lap);
    auto opened = GossipItem::open(laps[0].raw);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->writer, a.key());
    EXPECT_EQ(opened->item.channel, 3);
  }
  // Thumbs go to their addressee alone.
  EXPECT_EQ(b.seen<NetEvent::Thumbs>(),
            (std::vector{NetEvent::Thumbs{a.key(), ThumbsMsg{hex(b.key()), 42}}}));
  EXPECT_TRUE(c.seen<NetEvent::Thumbs>().empty());
  EXPECT_TRUE(a.seen<NetEvent::Crossing>().empty());

  // Snapshots show the other riders with their cards and states.
  NetSnapshot s = c.node->snapshot();
  EXPECT_EQ(s.peers.size(), 2u);
  for (const auto& p : s.peers) {
    ASSERT_TRUE(p.card && p.state);
    EXPECT_TRUE(p.card->name == "Ana" || p.card->name == "Bo");
    EXPECT_EQ(p.state->race, 42u);
  }
}

TEST(PeerNodeNetwork, FreshnessOnTheWallClock) {
  PeerSim sim;
  auto& a = sim.add();
  auto& b = sim.add();
  auto& c = sim.add();
  for (auto& n : sim.nodes) n->node->setLocal(onMap(3));
  sim.linkAll();
  // Frames signed away from the node at chosen times, passed on unchanged.
  auto crossingAt = [&](double wall, std::int64_t lap) {
    GossipItem item = a.node->item(GameTopic::crossing, JSONWire::encode(CrossingMsg{42, {}, 0, lap, 10}));
    return MeshNode::sign(item, a.node->identity(), PeerNode::milliseconds(wall));
  };
  a.node->reshare(crossingAt(sim.wall - 1250, 1), std::nullopt, 3);
  a.node->reshare(crossingAt(sim.wall - 1270, 2), std::nullopt, 3);
  a.node->reshare(crossingAt(sim.wall + 110, 3), std::nullopt, 3);
  a.node->reshare(crossingAt(sim.wall + 130, 4), std::nullopt, 3);
  sim.run(1);
  for (auto* n : {&b, &c}) {
    std::vector<std::int64_t> laps;
    for (const auto& e : n->seen<NetEvent::Crossing>()) laps.push_back(e.msg.lap);
    std::sort(laps.begin(), laps.end());
    EXPECT_EQ(laps, (std::vector<std::int64_t>{1, 3}));
  }
}

TEST(PeerNodeNetwork, ResultsLapsAndRatingsBackedByTheArchive) {
  PeerSim sim;
  auto ledger = sim.config();
  ledger.archive = testLedger();
  auto server = ledger;
  server.archives = true;
  auto& a = sim.add(ledger, "Ana");
  auto& s = sim.add(server, "Tavik Server");
  auto& b = sim.add(std::nullopt, "Bo");
  for (auto& n : sim.nodes) n->node->setLocal(onMap(3));
  sim.linkAll();
  EXPECT_TRUE(a.node->keepsLedger());
  EXPECT_FALSE(b.node->keepsLedger());

  ResultMsg result = raceResult(42, 2);
  a.node->publish(result);
  LapMsg lap{"zaza-one", 95.5, sim.wall, "Ana", "nz", "B", 250, true};
  auto lapRecord = a.node->publish(lap, true);
  ASSERT_TRUE(lapRecord);
  // A worse lap is only flooded, even on a node that keeps the ledger.
  EXPECT_FALSE(a.node->publish(LapMsg{"zaza-one", 99, sim.wall, "Ana", "nz", "B", 240, false}, false));
  Bytes rating = a.node->publish(testRating(a.node->identity(), sim.wall - 600));
  EXPECT_EQ(GossipItem::open(rating)->writer, a.key());
  // A node without the ledger still signs its rating with its own identity.
  Bytes bRating = b.node->publish(testRating(b.node->identity(), sim.wall - 600));
  auto opened = GossipItem::open(bRating);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->writer, b.key());
  EXPECT_EQ(opened->item.channel, 0);
  sim.run(3);

  for (auto* n : {&b, &s})
    EXPECT_EQ(n->seen<NetEvent::Result>(), (std::vector{NetEvent::Result{a.key(), result}}));
  auto laps = b.seen<NetEvent::Lap>();
  ASSERT_EQ(laps.size(), 2u);
  EXPECT_TRUE(std::any_of(laps.begin(), laps.end(), [&](const auto& l) { return l.raw == *lapRecord; }));
  auto ratings = b.seen<NetEvent::Rating>();
  ASSERT_EQ(ratings.size(), 1u);
  EXPECT_EQ(ratings[0].raw, rating);
  EXPECT_EQ(a.seen<NetEvent::Rating>().size(), 1u);
  EXPECT_EQ(a.seen<NetEvent::Rating>()[0].raw, bRating);

  // The serving archive stored what was recorded, and the ratings and laps
  // it heard from anyone, each with its writer and time.
  std::map<Bytes, std::set<std::uint8_t>> topics;
  for (const auto& e : s.seen<NetEvent::Archived>()) {
    EXPECT_NEAR(e.time, sim.wall - 3, 3);
    topics[e.writer].insert(e.item.topic);
  }
  EXPECT_EQ(topics[a.key()], (std::set<std::uint8_t>{5, 6, 8}));
  EXPECT_EQ(topics[b.key()], (std::set<std::uint8_t>{8}));
  EXPECT_TRUE(b.seen<NetEvent::Archived>().empty());
}

TEST(PeerNodeNetwork, ARecordTheArchiveRefusesIsNotRecorded) {
  PeerSim sim;
  auto ledger = sim.config();
  ledger.archive = testLedger();
  auto& a = sim.add(ledger);
  EXPECT_FALSE(a.node->record(a.node->item(GameTopic::ridden, toBytes("{}"))));  // topic not kept
  auto item = a.node->item(GameTopic::result, toBytes("{}"));
  auto record = a.node->record(item);
  ASSERT_TRUE(record);
  EXPECT_EQ(GossipItem::open(*record)->item, item);
  EXPECT_FALSE(sim.add().node->record(item));  // no policy
}

TEST(PeerNodeNetwork, MessagesThatCantBeWrittenAreNeitherSentNorRecorded) {
  PeerSim sim;
  auto ledger = sim.config();
  ledger.archive = testLedger();
  auto& a = sim.add(ledger);
  auto& b = sim.add();
  for (auto& n : sim.nodes) n->node->setLocal(onMap(3));
  sim.linkAll();
  double nan = std::numeric_limits<double>::quiet_NaN();
  a.node->publish(CrossingMsg{42, CrossingMsg::Kind::lap, 0, 1, nan});
  ResultMsg result = raceResult(42);
  result.time = nan;
  a.node->publish(result);
  EXPECT_FALSE(a.node->publish(LapMsg{"zaza-one", nan, sim.wall, "Ana", "nz", "B", 250, true}, true));
  EXPECT_TRUE(a.node->publish(testRating(a.node->identity(), nan)).empty());
  EXPECT_FALSE(a.node->record(a.node->item(GameTopic::result, {})));
  sim.run(2);
  for (const auto& e : b.events) EXPECT_TRUE(e.as<NetEvent::Joined>() || e.as<NetEvent::Left>());
  std::optional<std::size_t> kept;
  a.node->mesh().archivedRecords([&](std::vector<Bytes> records) { kept = records.size(); });
  EXPECT_EQ(kept, 0u);
}

// Two nodes on real UDP sockets bound to loopback, each on its own threaded
// queue with the system clocks; the test waits on promises and never sleeps.
TEST(PeerNodeNetwork, TwoNodesOverLoopbackUDP) {
  struct Host {
    std::promise<void> joined, started;
    std::atomic<bool> joinedOnce{false}, startedOnce{false};
    std::shared_ptr<PeerNode> node;
  };
  auto make = [](Host& host, const std::string& name) {
    PeerNode::Config config;
    config.network = "loop";
    config.useDHT = false;  // no public bootstrap hosts and no DNS-SD here
    config.useLAN = false;
    config.powBits = PeerSim::testPowBits;
    Identity id = Identity::generate(PeerSim::testPowBits);
    auto queue = NodeQueue::threaded("tavik.peer");
    auto socket = UDPSocket::open(0, queue, UDPSocket::Settings{true});
    host.node = PeerNode::make(id, testCard(name, id.nonce(), "loop"), config, socket, queue);
    host.node->onEvent = [&host](const NetEvent& e) {
      if (e.as<NetEvent::Joined>() && !host.joinedOnce.exchange(true)) host.joined.set_value();
      if (e.as<NetEvent::Start>() && !host.startedOnce.exchange(true)) host.started.set_value();
    };
    host.node->start();
  };
  Host a, b;
  make(a, "Ana");
  make(b, "Bo");
  a.node->connect({Endpoint::local(b.node->port())});
  using namespace std::chrono_literals;
  ASSERT_EQ(a.joined.get_future().wait_for(20s), std::future_status::ready);
  ASSERT_EQ(b.joined.get_future().wait_for(20s), std::future_status::ready);
  b.node->publish(StartMsg{7, PeerNode::now() + 60});
  EXPECT_EQ(a.started.get_future().wait_for(20s), std::future_status::ready);
  auto peers = a.node->snapshot().peers;
  a.node->stop();
  b.node->stop();
  // The snapshot is published on the node's own timer, so it may lag the link.
  for (const auto& p : peers) EXPECT_EQ(p.card->name, "Bo");
}

}  // namespace
}  // namespace tavik
