#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LedgerTestSupport.h"
#include "TavikCore/Ledger/LedgerServer.h"
#include "TavikCore/tests/Peer/PeerNodeSim.h"
#include "TavikNet/Gossip/GossipStore.h"

namespace tavik {
namespace {

using namespace ledgertest;

// A node that holds its archive in a list and answers at once on the
// calling thread; it may refuse a number of records.
class ListNode final : public LedgerNode {
 public:
  explicit ListNode(Identity id) : id_(std::move(id)) {}
  const Bytes& publicKey() const override { return id_.publicKey(); }
  void archivedRecords(std::function<void(std::vector<Bytes>)> done) override {
    std::vector<Bytes> copy;
    {
      std::lock_guard guard(lock);
      ++asked;
      copy = records;
    }
    done(std::move(copy));
  }
  bool record(const GossipItem& item) override {
    std::lock_guard guard(lock);
    if (refuse > 0) {
      --refuse;
      return false;
    }
    records.push_back(MeshNode::sign(item, id_, ms(wall)));
    return true;
  }
  bool onNodeQueue() const override { return false; }

  std::mutex lock;
  std::vector<Bytes> records;
  int asked = 0;
  int refuse = 0;
  double wall = 0;

 private:
  Identity id_;
};

struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    char name[] = "/tmp/tavik-ledger-XXXXXX";
    path = mkdtemp(name);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
};

struct OneServer {
  double clock = LedgerDay::start(day0 + 1) + 3600;
  std::shared_ptr<ListNode> node = std::make_shared<ListNode>(rider(1));
  TallyKeys keys{TallyTrust({rider(1).publicKey(), rider(2).publicKey()})};
  std::unique_ptr<LedgerServer> server;

  explicit OneServer(double settle = 600, std::optional<std::filesystem::path> folder = std::nullopt) {
    node->records.push_back(
        record(rider(7), GameTopic::ridden, ridden("harbour", "loop", 1, 1, 10, {day0}), noonOf(day0)));
    server = std::make_unique<LedgerServer>(
        node, keys, folder, [] { return RatingWitness(); }, [] { return LedgerTally::Authors(); }, 0, settle,
        [this] { return clock; });
  }
  // Ticks at `at` and waits for any run it starts.
  int tickAt(double at) {
    clock = at;
    node->wall = at;
    const int before = node->asked;
    server->tick();
    server->waitUntilIdle();
    return node->asked - before;
  }
  std::size_t recorded() {
    std::lock_guard guard(node->lock);
    return node->records.size();
  }
};

TEST(LedgerServer, SettlesThenLooksOncePerDueDay) {
  OneServer s;
  const double start = s.clock;
  EXPECT_EQ(s.tickAt(start + 10), 1);  // a survey while settling
  EXPECT_TRUE(s.server->status().settling);
  EXPECT_TRUE(s.server->status().trusted);
  EXPECT_EQ(s.tickAt(start + 100), 0);  // surveys keep 120 s apart
  EXPECT_EQ(s.recorded(), 1u);
  EXPECT_EQ(s.tickAt(start + 600), 2);  // the look, then its survey of the fresh ledger
  EXPECT_FALSE(s.server->status().settling);
  EXPECT_EQ(s.recorded(), 4u);
  const auto status = s.server->status();
  EXPECT_EQ(status.lastDay, day0);
  EXPECT_EQ(status.lastTallies, 2);
  EXPECT_EQ(status.lastRecords, 1);
  EXPECT_EQ(status.lastRun, start + 600);
  EXPECT_FALSE(status.problem);

  EXPECT_EQ(s.tickAt(start + 720), 1);  // only a survey: the day is done
  EXPECT_EQ(s.recorded(), 4u);
  // Our own tally arriving doesn't count as news; another server's does, 60 s on.
  GossipItem tally;
  tally.topic = GameTopics::raw(GameTopic::tally);
  s.server->take(ArchiveEvent::archived({}, tally, rider(1).publicKey(), 0));
  EXPECT_EQ(s.tickAt(start + 850), 1);
  s.server->take(ArchiveEvent::archived({}, tally, rider(2).publicKey(), 0));
  EXPECT_EQ(s.tickAt(start + 900), 1);  // a look, which finds nothing new to record
  EXPECT_EQ(s.server->status().lastDay, day0);
}

TEST(LedgerServer, ReportsRefusedRecordsAndClearsThemOnTheNextLook) {
  OneServer s(0);
  s.node->refuse = 2;
  s.node->records.push_back(
      record(rider(8), GameTopic::ridden, ridden("dunes", "ring", 1, 1, 10, {day0}), noonOf(day0)));
  s.tickAt(s.clock);
  EXPECT_EQ(s.server->status().problem, "2 of 5 records couldn't be signed");
  s.tickAt(s.clock + 86400);  // the next due day
  EXPECT_FALSE(s.server->status().problem);
}

TEST(LedgerServer, UntrustedServersOnlySurvey) {
  OneServer s(0);
  s.keys.setTrust(TallyTrust({rider(2).publicKey()}));
  EXPECT_TRUE(s.server->runNow(s.clock));
  EXPECT_FALSE(s.server->status().trusted);
  EXPECT_EQ(s.recorded(), 1u);
  EXPECT_TRUE(s.server->survey());
}

TEST(LedgerServer, RunNowRefusesTheServersOwnQueue) {
  auto node = std::make_shared<ListNode>(rider(1));
  std::optional<bool> nested;
  LedgerServer* self = nullptr;
  LedgerServer server(
      node, TallyKeys(TallyTrust({rider(1).publicKey()})), std::nullopt,
      [&] {
        nested = self->runNow(0);  // called on the server's queue during a look
        return RatingWitness();
      },
      [] { return LedgerTally::Authors(); }, 0, 0, [] { return 0.0; });
  self = &server;
  EXPECT_TRUE(server.runNow(LedgerDay::start(day0 + 1) + 3600));
  EXPECT_EQ(nested, false);
}

TEST(LedgerServer, CountsFileRoundTripsAndKeepsTheFirstOfADay) {
  TempFolder dir;
  const std::filesystem::path file = dir.path / "deeper" / "tally-counts.json";
  {
    OneServer s(0, dir.path / "deeper");
    ASSERT_TRUE(s.server->runNow(s.clock));
  }
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const JSONValue json = JSONValue::parse(text);
  ASSERT_EQ(JSONValue::array(json, "").size(), 1u);
  const TallyDuty::Count saved = TallyDuty::Count::read(JSONValue::array(json, "")[0]);
  EXPECT_EQ(saved.day, day0);
  EXPECT_EQ(saved.records, 1);
  EXPECT_EQ(text, std::string(asText(JSONValue::array({saved.json()}).canonicalDataEscapingSlashes())));

  // A file holding the day before twice: the first entry is the one the
  // server attests with, and it differs from the ledger's own count.
  const TallyDuty::Count real(LedgerTally::tally({}, RatingWitness(), day0 - 1, std::nullopt, {}, false, 0));
  const std::string odd(64, 'e');
  const TallyDuty::Count first(day0 - 1, odd, 0, odd, 5);
  {
    std::ofstream out(file, std::ios::trunc);
    out << asText(JSONValue::array({first.json(), real.json(), saved.json()}).canonicalDataEscapingSlashes());
  }
  OneServer other(0, dir.path / "deeper");
  other.node->records.push_back(
      record(rider(2), GameTopic::tally,
             TallyMsg{DayTally{day0 - 1, std::nullopt, real.root, 0, real.totals, 0, 9}}, other.clock));
  ASSERT_TRUE(other.server->runNow(other.clock));
  EXPECT_EQ(other.server->status().attested, 1);
  EXPECT_EQ(other.server->status().agreed, 0);
}

// Three tally servers over peer nodes on the simulated switch, each node
// keeping the ledger under the servers' trust.
struct ThreeServers {
  PeerSim sim;
  TallyKeys keys{TallyTrust()};
  std::vector<std::shared_ptr<PeerNode>> nodes;
  std::vector<std::unique_ptr<LedgerServer>> servers;

  ThreeServers() {
    sim.wall = LedgerDay::start(day0 + 1) + 3600;
    PeerNode::Config c = sim.config();
    c.archive = keys.policy(0);
    c.archives = true;
    std::vector<Bytes> trusted;
    for (int i = 0; i < 3; ++i) {
      nodes.push_back(sim.add(c).node);
      trusted.push_back(nodes.back()->identity().publicKey());
    }
    keys.setTrust(TallyTrust(trusted));
    for (auto& node : nodes) {
      servers.push_back(std::make_unique<LedgerServer>(
          LedgerNode::over(node), keys, std::nullopt, [] { return RatingWitness(); },
          [] { return LedgerTally::Authors(); }, 0, 0, [this] { return sim.wall; }));
      node->onEvent = [server = servers.back().get()](const NetEvent& e) { server->take(e); };
    }
    sim.linkAll();
  }
  void hearEverywhere(const Bytes& raw) {
    for (auto& n : nodes) n->mesh().archiveHeard(raw, rider(99).publicKey());
  }
  std::size_t stored(std::size_t i) {
    std::size_t count = 0;
    nodes[i]->mesh().archivedRecords([&](std::vector<Bytes> r) { count = r.size(); });
    return count;
  }
  void syncUntil(std::size_t records) {
    for (int step = 0; step < 100 && (stored(0) < records || stored(1) < records || stored(2) < records);
         ++step)
      sim.run(5);
  }
};

TEST(LedgerServer, ThreeServersTallyAttestAndAgree) {
  ThreeServers net;
  for (std::uint8_t who = 10; who < 16; ++who) {
    net.hearEverywhere(record(rider(who), GameTopic::ridden,
                              ridden("harbour", "loop", who, who, 1000, {day0}), noonOf(day0)));
    net.hearEverywhere(record(rider(who), GameTopic::result, result(4, "Scratch race", 100.0 + who, who - 9),
                              noonOf(day0) + 30));
  }
  ASSERT_EQ(net.stored(0), 12u);
  for (auto& s : net.servers) ASSERT_TRUE(s->runNow(net.sim.wall));
  for (auto& s : net.servers) EXPECT_EQ(s->status().lastTallies, 1 + 1 + 6);
  // Each server recorded a day tally and eight tallies; the archives share them.
  net.syncUntil(12 + 3 * 9);
  ASSERT_EQ(net.stored(2), 12u + 27u);
  for (auto& s : net.servers) ASSERT_TRUE(s->runNow(net.sim.wall));
  net.syncUntil(12 + 3 * 9 + 6);
  for (auto& s : net.servers) ASSERT_TRUE(s->runNow(net.sim.wall));
  for (std::size_t i = 0; i < 3; ++i) {
    const auto status = net.servers[i]->status();
    EXPECT_EQ(status.attested, 2) << i;
    EXPECT_EQ(status.agreed, 2) << i;
    std::vector<std::string> others;
    for (std::size_t k = 0; k < 3; ++k)
      if (k != i) others.push_back(net.nodes[k]->identity().shortID());
    std::sort(others.begin(), others.end());
    EXPECT_EQ(status.agreedBy, others) << i;
    EXPECT_TRUE(status.disagreedBy.empty());
    const auto survey = net.servers[i]->survey();
    ASSERT_TRUE(survey);
    EXPECT_TRUE(survey->isChecked(*survey->latestDay()));
    EXPECT_EQ(survey->courses().size(), 1u);
    for (const auto& chain : survey->chains()) EXPECT_TRUE(chain.links.at(0).holds);
  }
  // A server can't wait for a run on the node's queue.
  std::optional<bool> onQueue;
  net.sim.queue->async([&] { onQueue = net.servers[0]->runNow(net.sim.wall); });
  EXPECT_EQ(onQueue, false);
}

}  // namespace
}  // namespace tavik
