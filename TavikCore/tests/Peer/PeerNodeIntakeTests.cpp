#include <gtest/gtest.h>

#include "PeerNodeSim.h"

namespace tavik {
namespace {

// One node whose intake is fed mesh events by hand, at a fixed wall time.
struct Intake {
  PeerSim sim;
  PeerSim::Node* node;
  explicit Intake(int powBits = PeerSim::testPowBits) {
    auto config = sim.config();
    config.powBits = powBits;
    node = &sim.add(config);
  }
  double now() const { return sim.wall; }
  std::uint64_t msAgo(double seconds) const { return PeerNode::milliseconds(now() - seconds); }
  void feed(std::uint8_t topic, Bytes body, std::uint64_t timeMs, Bytes from = Bytes(32, 7), Bytes raw = {}) {
    GossipItem item{topic, GameTopics::rule(topic).scope, 0, std::nullopt, std::move(body)};
    PeerNodeTestAccess(*node->node)
        .handle(MeshEvent{MeshEvent::Kind::item, std::move(from), item, timeMs, raw});
  }
  std::size_t count() const { return node->events.size(); }
};

TEST(PeerNodeIntake, FreshnessWindowsOnTheWallClock) {
  CrossingMsg crossing{42, CrossingMsg::Kind::sprint, 1, 2, 300};
  Bytes thumbs = JSONWire::encode(ThumbsMsg{"ab", 42});
  Bytes report = JSONWire::encode(ReportMsg{"cd", "ef", ReportMsg::Reason::advertising});
  struct Case {
    std::uint8_t topic;
    Bytes body;
    double age;  // seconds before now; negative: ahead of our clock
    bool reported;
  };
  std::vector<Case> cases{
      {1, JSONWire::encode(crossing), 1259, true},
      {1, JSONWire::encode(crossing), 1260, false},
      {5, JSONWire::encode(raceResult(42)), 1259, true},
      {7, JSONWire::encode(StartMsg{42, 1.7e9}), 1260, false},
      {2, thumbs, 179, true},
      {2, thumbs, 180, false},
      {3, report, 179, true},
      {3, report, 180, false},
      {1, JSONWire::encode(crossing), -119, true},
      {1, JSONWire::encode(crossing), -120, false},
      {2, thumbs, -119, true},
  };
  for (const auto& c : cases) {
    Intake intake;
    intake.feed(c.topic, c.body, intake.msAgo(c.age));
    EXPECT_EQ(intake.count(), c.reported ? 1u : 0u) << "topic " << int(c.topic) << " age " << c.age;
  }
}

TEST(PeerNodeIntake, EventsCarryTheMessageSenderAndFrame) {
  Intake intake;
  Bytes from(32, 9);
  CrossingMsg crossing{42, CrossingMsg::Kind::finish, 0, 3, 1234.5};
  intake.feed(1, JSONWire::encode(crossing), intake.msAgo(1), from);
  LapMsg lap{"zaza-one", 300, 1.0e9, "Ana", "nz", "B", 200, std::nullopt};
  intake.feed(6, JSONWire::encode(lap), intake.msAgo(1e6), from, Bytes{1, 2, 3});
  HideList list;
  list.version = 3;
  list.issued = 1;
  intake.feed(4, JSONWire::encode(list), 0, from);
  intake.feed(7, JSONWire::encode(StartMsg{42, 1.7e9}), intake.msAgo(0), from);

  auto& events = intake.node->events;
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0], (NetEvent{NetEvent::Crossing{from, crossing}}));
  EXPECT_EQ(events[0].kind(), NetEvent::Kind::crossing);
  EXPECT_EQ(events[0].race(), 42u);
  // Laps and hide lists have no window: a long-signed one still counts.
  EXPECT_EQ(events[1], (NetEvent{NetEvent::Lap{from, lap, Bytes{1, 2, 3}}}));
  EXPECT_EQ(events[1].race(), std::nullopt);
  ASSERT_TRUE(events[2].as<NetEvent::HideList>());
  EXPECT_EQ(events[2].as<NetEvent::HideList>()->list, list);
  EXPECT_EQ(events[2].sender(), std::nullopt);
  EXPECT_EQ(events[3].sender(), from);
}

TEST(PeerNodeIntake, DropsWhatIsNoGameMessage) {
  Intake intake;
  auto now = intake.msAgo(0);
  Bytes start = JSONWire::encode(StartMsg{1, 1.7e9});
  for (std::uint8_t topic : {0, 9, 10, 11, 255}) intake.feed(topic, start, now);
  intake.feed(7, toBytes("{\"race\":1}"), now);            // lacks a field
  intake.feed(7, toBytes("not json"), now);                // undecodable
  intake.feed(7, JSONWire::encode(StartMsg{1, -5}), now);  // implausible
  LapMsg badLap;
  badLap.lapTime = -1;
  intake.feed(6, JSONWire::encode(badLap), 0);  // implausible lap
  EXPECT_EQ(intake.count(), 0u);
}

TEST(PeerNodeIntake, WithoutAHostNothingIsReported) {
  Intake intake;
  intake.node->node->onEvent = nullptr;
  intake.feed(7, JSONWire::encode(StartMsg{1, 1.7e9}), intake.msAgo(0));
  PeerNodeTestAccess(*intake.node->node).handle(MeshEvent::joined(Bytes(32, 1)));
  EXPECT_EQ(intake.count(), 0u);
}

TEST(PeerNodeIntake, LinkAndArchiveEvents) {
  Intake intake;
  PeerNodeTestAccess access(*intake.node->node);
  access.handle(MeshEvent::joined(Bytes(32, 1)));
  access.handle(MeshEvent::left(Bytes(32, 1)));
  GossipItem item{5, {}, 0, std::nullopt, toBytes("x")};
  access.handleArchive(ArchiveEvent::archived(Bytes{9}, item, Bytes(32, 2), 1'700'000'000'500));
  ArchiveEvent delivered;
  delivered.kind = ArchiveEvent::Kind::delivered;
  delivered.ids = {Bytes{1}, Bytes{2}};
  delivered.by = Bytes(32, 3);
  access.handleArchive(delivered);

  auto& e = intake.node->events;
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0], NetEvent{NetEvent::Joined{Bytes(32, 1)}});
  EXPECT_EQ(e[1], NetEvent{NetEvent::Left{Bytes(32, 1)}});
  EXPECT_EQ(e[2], (NetEvent{NetEvent::Archived{Bytes(32, 2), item, Bytes{9}, 1'700'000'000.5}}));
  EXPECT_EQ(e[3], (NetEvent{NetEvent::Delivered{{Bytes{1}, Bytes{2}}, Bytes(32, 3)}}));
}

// Ratings: a writer with work, a qualifying proof and a frame of any size.
struct RatingCase {
  Intake intake;
  Identity writer = Identity::generate(PeerSim::testPowBits);
  RatingMsg msg;
  RatingCase() {
    msg.map = std::string(64, 'c');
    msg.route = "hill-loop";
    msg.stars = 4;
    msg.rides = 2;
    msg.pow = writer.nonce();
    msg.proof = RideProof{20000, 2400, 3, std::string(64, 'd'), intake.now() - 3600};
  }
  // Signed `age` seconds ago; true when a rating event came out.
  bool fed(double age = 60, std::size_t rawSize = 600, std::optional<Bytes> key = std::nullopt) {
    std::size_t before = intake.count();
    intake.feed(8, JSONWire::encode(msg), intake.msAgo(age), key ? *key : writer.publicKey(),
                Bytes(rawSize, 1));
    return intake.count() > before;
  }
};

TEST(PeerNodeIntake, RatingChecks) {
  {
    RatingCase r;
    ASSERT_TRUE(r.fed(60));
    auto rating = r.intake.node->events.back().as<NetEvent::Rating>();
    ASSERT_TRUE(rating);
    EXPECT_EQ(rating->from, r.writer.publicKey());
    EXPECT_EQ(rating->msg, r.msg);
    EXPECT_EQ(rating->raw.size(), 600u);
    EXPECT_NEAR(rating->time, r.intake.now() - 60, 1e-3);
  }
  {
    RatingCase r;
    EXPECT_TRUE(r.fed(60, 1200));
    EXPECT_FALSE(r.fed(60, 1201));
    EXPECT_FALSE(r.fed(60, 600, Bytes(r.writer.publicKey().begin(), r.writer.publicKey().end() - 1)));
  }
  {
    // Ten minutes ahead at most; less than a year old; no freshness window.
    RatingCase r;
    r.msg.proof.at = r.intake.now();
    EXPECT_TRUE(r.fed(-600));
    EXPECT_FALSE(r.fed(-601));
    r.msg.proof.at = r.intake.now() - 300 * 86400.0;
    EXPECT_TRUE(r.fed(300 * 86400.0));
    r.msg.proof.at = r.intake.now() - 365 * 86400.0;
    EXPECT_FALSE(r.fed(365 * 86400.0));
  }
  {
    // The ride ends at most 600 s after signing and less than 30 days before it.
    RatingCase r;
    r.msg.proof.at = r.intake.now() - 1000 + 600;
    EXPECT_TRUE(r.fed(1000));
    r.msg.proof.at = r.intake.now() - 1000 + 601;
    EXPECT_FALSE(r.fed(1000));
    r.msg.proof.at = r.intake.now() - 1000 - 2592000;
    EXPECT_FALSE(r.fed(1000));
    r.msg.proof.at = r.intake.now() - 1000 - 2591999;
    EXPECT_TRUE(r.fed(1000));
  }
  {
    // Implausible messages and proofs that don't qualify.
    RatingCase r;
    r.msg.stars = 6;
    EXPECT_FALSE(r.fed());
    r.msg.stars = 5;
    r.msg.proof.distance = 4000;
    EXPECT_FALSE(r.fed());
    r.msg.proof.distance = 20000;
    r.msg.pow = r.writer.nonce() + 1;
    while (Identity::checkWork(r.writer.publicKey(), r.msg.pow, PeerSim::testPowBits)) ++r.msg.pow;
    EXPECT_FALSE(r.fed());  // a nonce without the work
  }
}

TEST(PeerNodeIntake, RatingWorkIsCappedAt20Bits) {
  // A key with 12 bits of work but not 20.
  Identity twelve = Identity::generate(12);
  while (twelve.meetsWork(20)) twelve = Identity::generate(12);
  Identity twenty = Identity::generate(20);
  struct Case {
    int powBits;
    const Identity* writer;
    bool reported;
  };
  for (const Case& c : {Case{24, &twelve, false}, Case{24, &twenty, true}, Case{12, &twelve, true}}) {
    RatingCase r;  // the message; its proof is dated by the same wall clock
    Intake intake(c.powBits);
    r.msg.pow = c.writer->nonce();
    intake.feed(8, JSONWire::encode(r.msg), intake.msAgo(60), c.writer->publicKey(), Bytes(600, 1));
    EXPECT_EQ(intake.count(), c.reported ? 1u : 0u) << c.powBits;
  }
}

}  // namespace
}  // namespace tavik
