#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <map>

#include "ArchiveTestSupport.h"
#include "MeshTestSupport.h"
#include "TavikNet/Archive/ArchiveLog.h"

namespace tavik {
namespace {

using Kind = Wire::LinkKind;

GossipItem item(std::string_view body, std::uint8_t topic = keptTopic) {
  GossipItem i;
  i.topic = topic;
  i.scope.rawValue = GossipItem::Scope::everywhere | GossipItem::Scope::durable;
  i.body = toBytes(body);
  return i;
}

// Archive nodes on the simulated switch, each with its own folder under one
// temporary directory and its archive events collected.
struct ArchiveNet {
  MeshSim sim;
  ArchiveFolder dir;
  std::map<const MeshNode*, std::vector<ArchiveEvent>> events;

  MeshConfig config(bool server, const std::string& folder,
                    std::optional<ArchivePolicy> policy = testPolicy()) {
    MeshConfig c = sim.config();
    c.archive = std::move(policy);
    c.archives = server;
    if (!folder.empty()) c.archiveDirectory = dir.path / folder;
    return c;
  }

  MeshSim::Node& add(MeshConfig config, std::optional<Identity> id = std::nullopt, bool start = true) {
    auto node = std::make_unique<MeshSim::Node>();
    node->transport = sim.net->makeTransport(MemorySwitch::NAT::open, false, false);
    node->transport->now = [this] { return sim.clock; };
    Identity identity = id ? *id : Identity::generate(MeshSim::testPowBits);
    NodeCard card{NodeRole::peer, "test", "tests", identity.nonce(), {}};
    node->node = MeshNode::make(
        identity, card, std::move(config), node->transport, sim.queue, [this] { return sim.clock; },
        [this] { return sim.wall(); });
    auto* log = &events[node->node.get()];
    node->node->onArchive = [log](const ArchiveEvent& e) { log->push_back(e); };
    if (start) node->node->start();
    sim.nodes.push_back(std::move(node));
    return *sim.nodes.back();
  }

  void link(MeshSim::Node& a, MeshSim::Node& b) {
    a.node->connect({b.endpoint()});
    sim.run(1);
    ASSERT_TRUE(a.linkedTo(b) && b.linkedTo(a));
  }

  std::vector<ArchiveEvent>& of(const MeshSim::Node& n) { return events[n.node.get()]; }
  int count(const MeshSim::Node& n, ArchiveEvent::Kind kind) {
    int c = 0;
    for (const auto& e : of(n)) c += e.kind == kind;
    return c;
  }
  static std::int64_t stored(MeshSim::Node& n) { return n.access().archive().store.count(); }
  std::vector<Bytes> records(MeshSim::Node& n) {
    std::vector<Bytes> out;
    n.node->archivedRecords([&](std::vector<Bytes> r) { out = std::move(r); });
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST(MeshArchive, WithoutAPolicyNothingIsArchived) {
  ArchiveNet net;
  auto& n = net.add(net.config(false, "a", std::nullopt));
  EXPECT_FALSE(n.node->record(item("a:1")));
  EXPECT_FALSE(n.node->keep(signedRecord(n.node->identity(), "a:1", 5)));
  EXPECT_TRUE(net.records(n).empty());
  net.sim.run(1);
  EXPECT_EQ(n.node->archiveStatus(), ArchiveStatus());
  EXPECT_FALSE(std::filesystem::exists(net.dir.path / "a"));
}

TEST(MeshArchive, OwnRecordsAreCheckedSignedAndKept) {
  ArchiveNet net;
  auto& n = net.add(net.config(true, "a"));
  const Identity& me = n.node->identity();
  auto raw = n.node->record(item("lap:1"));
  ASSERT_TRUE(raw);
  auto frame = Wire::open(*raw);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->sender, me.publicKey());
  EXPECT_EQ(frame->time, static_cast<std::uint64_t>(net.sim.wall() * 1000));
  EXPECT_EQ(net.records(n), std::vector<Bytes>{*raw});
  ASSERT_EQ(net.of(n).size(), 1u);  // a server reports its own records
  EXPECT_EQ(net.of(n)[0].raw, *raw);

  EXPECT_FALSE(n.node->record(item("x", 9)));  // topic not kept
  // The body limit binds the sealed record: a body of exactly the limit is too long once sealed.
  EXPECT_FALSE(n.node->record(item(std::string(1100, 'b'))));
  EXPECT_FALSE(n.node->keep(signedRecord(testWriter(4), "a:1", 5)));  // another writer
  Bytes forged = signedRecord(me, "a:2", 5);
  forged.back() ^= 1;
  EXPECT_FALSE(n.node->keep(forged));
  EXPECT_TRUE(n.node->keep(signedRecord(me, "a:3", 5)));
  EXPECT_EQ(net.records(n).size(), 2u);
  std::vector<ArchiveStore::Entry> entries;
  n.node->archivedEntries([&](auto e) { entries = std::move(e); });
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_EQ(MeshNode::slot(me.publicKey(), keptTopic, toBytes("lap")), testPolicy().open(*raw)->slot.data());
}

TEST(MeshArchive, RecordsBeforeTheStartWaitAndSurviveARestart) {
  ArchiveNet net;
  Identity me = Identity::generate(MeshSim::testPowBits);
  auto* first = &net.add(net.config(true, "a"), me, false);
  auto early = first->node->record(item("early:1"));
  ASSERT_TRUE(early);
  EXPECT_TRUE(net.records(*first).empty());
  first->node->start();
  EXPECT_EQ(net.records(*first), std::vector<Bytes>{*early});
  for (int i = 0; i < 5; ++i) first->node->record(item("r" + std::to_string(i) + ":1"));
  auto replaced = first->node->record(item("r0:2"));
  net.sim.run(6);  // past a flush
  auto before = net.records(*first);
  EXPECT_EQ(before.size(), 6u);
  auto status = first->node->archiveStatus();
  EXPECT_TRUE(status.enabled && status.server);
  EXPECT_EQ(status.stored, 6);
  EXPECT_GT(status.diskBytes, 0);
  EXPECT_FALSE(status.diskError);
  first->node->stop();

  auto& again = net.add(net.config(true, "a"), me);
  EXPECT_EQ(net.records(again), before);
  net.sim.run(1);
  EXPECT_EQ(again.node->archiveStatus().diskBytes, status.diskBytes);  // not compacted: small file
}

TEST(MeshArchive, ALoadKeepsOnlyWhatStillPassesAndIsTheClientsOwn) {
  ArchiveNet net;
  Identity me = Identity::generate(MeshSim::testPowBits);
  Identity other = testWriter(9);
  {
    ArchiveLog log(net.dir.path / "c", "test");
    log.append(signedRecord(me, "a:1", 10));
    log.append(signedRecord(other, "b:1", 10));
    log.append(signedRecord(me, "x:1", 10, 9));  // a topic no longer kept
    Bytes forged = signedRecord(me, "c:1", 10);
    forged.back() ^= 1;
    log.append(forged);
    log.append(signedRecord(me, "a:0", 9));  // loses to the newer version of its slot
    log.close();
  }
  auto& client = net.add(net.config(false, "c"), me);
  EXPECT_EQ(net.records(client), std::vector<Bytes>{signedRecord(me, "a:1", 10)});
  EXPECT_TRUE(net.of(client).empty());  // loading raises nothing

  auto& server = net.add(net.config(true, "c"), std::nullopt, true);  // the same folder, taken
  EXPECT_TRUE(server.access().archive().log->failed());
  net.sim.run(0.5);
  EXPECT_TRUE(server.node->archiveStatus().diskError);
}

TEST(MeshArchive, AClientDeliversItsRecordsToTwoServersAndRemembersIt) {
  ArchiveNet net;
  Identity me = Identity::generate(MeshSim::testPowBits);
  auto* client = &net.add(net.config(false, "c"), me);
  auto& s1 = net.add(net.config(true, "s1"));
  auto& s2 = net.add(net.config(true, "s2"));
  net.link(*client, s1);
  net.link(*client, s2);
  EXPECT_TRUE(client->node->peer(s1.key())->archives);
  EXPECT_TRUE(s1.node->peer(client->key())->ledgerClient);
  std::vector<Bytes> mine;
  for (int i = 0; i < 3; ++i) mine.push_back(*client->node->record(item("ride" + std::to_string(i) + ":1")));
  std::sort(mine.begin(), mine.end());
  net.sim.run(8);
  EXPECT_EQ(ArchiveNet::stored(s1), 0);  // the first offer waits at least 10 s
  net.sim.run(100);
  EXPECT_EQ(net.records(s1), mine);
  EXPECT_EQ(net.records(s2), mine);
  EXPECT_EQ(net.count(s1, ArchiveEvent::Kind::archived), 3);
  EXPECT_EQ(net.count(*client, ArchiveEvent::Kind::archived), 0);
  ASSERT_EQ(net.count(*client, ArchiveEvent::Kind::delivered), 2);
  for (const auto& e : net.of(*client)) EXPECT_EQ(e.ids.size(), 3u);
  auto status = client->node->archiveStatus();
  EXPECT_EQ(status.outboxDelivered, 3);
  EXPECT_EQ(status.outboxPending, 0);
  EXPECT_EQ(status.archivePeers, 2);
  EXPECT_EQ(s1.node->archiveStatus().received, 3);
  EXPECT_EQ(s1.node->archiveStatus().outboxDelivered, 0);

  // Settled records are never offered again: the sessions sleep.
  net.sim.run(300);
  for (const auto& [key, session] : client->access().archive().sessions)
    EXPECT_EQ(session.nextOffer, std::numeric_limits<double>::infinity());

  // The deliveries come back with the records after a restart.
  client->node->stop();
  auto& again = net.add(net.config(false, "c"), me);
  net.sim.run(0.5);
  EXPECT_EQ(again.node->archiveStatus().outboxDelivered, 3);
}

TEST(MeshArchive, ServersTenThousandRecordsApartCatchUpBySync) {
  ArchiveNet net;
  std::vector<Identity> writers;
  for (std::uint8_t w = 1; w <= 4; ++w) writers.push_back(testWriter(w));
  std::uint64_t t0 = static_cast<std::uint64_t>(net.sim.wall() * 1000);
  {
    ArchiveLog a(net.dir.path / "a", "test");
    for (int i = 0; i < 10000; ++i)
      a.append(
          signedRecord(writers[i % 4], "r" + std::to_string(i), t0 - 1000 + static_cast<std::uint64_t>(i)));
    a.close();
    ArchiveLog b(net.dir.path / "b", "test");
    for (int i = 0; i < 200; ++i) b.append(signedRecord(writers[i % 4], "b" + std::to_string(i), t0));
    // A newer version of one of a's records.
    b.append(signedRecord(writers[0], "r0", t0 + 5));
    b.close();
  }
  auto& a = net.add(net.config(true, "a"));
  auto& b = net.add(net.config(true, "b"));
  EXPECT_EQ(ArchiveNet::stored(a), 10000);
  EXPECT_EQ(ArchiveNet::stored(b), 201);
  net.link(a, b);
  for (int step = 0; step < 120 && (ArchiveNet::stored(a) < 10200 || ArchiveNet::stored(b) < 10200); ++step)
    net.sim.run(5);
  EXPECT_EQ(ArchiveNet::stored(a), 10200);
  EXPECT_EQ(ArchiveNet::stored(b), 10200);
  EXPECT_EQ(a.access().archive().store.root(), b.access().archive().store.root());
  net.sim.run(1);  // a fresh snapshot
  // Each pulls what it lacks by sync; the other's sync rounds also offer it a
  // few records, which come in through offers instead.
  auto sa = a.node->archiveStatus();
  auto sb = b.node->archiveStatus();
  EXPECT_EQ(sb.received, 9999);
  EXPECT_GT(sb.syncPulled, 9000);
  EXPECT_EQ(sa.received, 201);
  EXPECT_LE(sb.syncMostInFlight, 4);
  EXPECT_EQ(sb.refused, 0);
  // Both logs now hold everything: a restart of b needs no traffic.
  b.node->stop();
  auto& b2 = net.add(net.config(true, "b"));
  EXPECT_EQ(ArchiveNet::stored(b2), 10200);
}

TEST(MeshArchive, FetchesAskArchivePeersAndHandRecordsOver) {
  ArchiveNet net;
  auto& server = net.add(net.config(true, "s"));
  auto& client = net.add(net.config(false, "c"));
  auto theirs = *server.node->record(item("course:7"));
  auto mine = *client.node->record(item("lap:3"));
  auto slotOf = [](const Bytes& raw) { return testPolicy().open(raw)->slot.data(); };

  client.node->fetch({slotOf(mine), Bytes(15, 1), Bytes(17, 1)});
  ASSERT_EQ(net.of(client).size(), 1u);  // held: handed over at once
  EXPECT_EQ(net.of(client)[0].raw, mine);

  client.node->fetch({slotOf(theirs)});
  net.sim.run(1);
  EXPECT_EQ(client.access().archive().fetches.size(), 1u);  // no archive linked: it waits
  net.link(client, server);
  net.sim.run(1);
  ASSERT_EQ(net.of(client).size(), 2u);
  EXPECT_EQ(net.of(client)[1].raw, theirs);
  EXPECT_EQ(net.of(client)[1].writer, server.key());
  EXPECT_TRUE(client.access().archive().fetches.empty());
  EXPECT_EQ(ArchiveNet::stored(client), 1);  // a client does not keep what it fetched
  EXPECT_EQ(client.node->archiveStatus().wanted, 1);
  EXPECT_EQ(server.node->archiveStatus().served, 1);

  // A slot nobody holds is asked three times, 10 s apart, then dropped.
  client.node->fetch({ArchiveSlot{1, 2}.data()});
  net.sim.run(0.1);
  EXPECT_EQ(client.access().archive().fetches.begin()->second.tries, 1);
  net.sim.run(10.1);
  EXPECT_EQ(client.access().archive().fetches.begin()->second.tries, 2);
  net.sim.run(10.1);
  EXPECT_EQ(client.access().archive().fetches.begin()->second.tries, 3);
  net.sim.run(10.1);
  EXPECT_TRUE(client.access().archive().fetches.empty());
}

TEST(MeshArchive, AServerKeepsHeardRecordsAndOffersThemOn) {
  ArchiveNet net;
  ArchivePolicy policy = testPolicy();
  policy.budgets.firstSync = 1e6;  // keep sync out of the way: only the inventory moves records
  auto& a = net.add(net.config(true, "a", policy));
  auto& b = net.add(net.config(true, "b", policy));
  auto& c = net.add(net.config(true, "c", policy));
  net.link(a, b);
  net.link(a, c);
  Identity w = testWriter(5);
  auto wallMs = [&](double ahead) { return static_cast<std::uint64_t>((net.sim.wall() + ahead) * 1000); };

  a.node->archiveHeard(signedRecord(w, "far:1", wallMs(601)), b.key());
  EXPECT_EQ(ArchiveNet::stored(a), 0);
  EXPECT_EQ(a.access().archive().stats.refused, 1);
  Bytes near = signedRecord(w, "near:1", wallMs(599));
  a.node->archiveHeard(near, b.key());
  EXPECT_EQ(ArchiveNet::stored(a), 1);
  EXPECT_EQ(net.count(a, ArchiveEvent::Kind::archived), 1);
  a.node->archiveHeard(near, b.key());  // the same version again: nothing
  EXPECT_EQ(net.count(a, ArchiveEvent::Kind::archived), 1);

  net.sim.run(7);  // one inventory
  EXPECT_EQ(net.records(c), std::vector<Bytes>{near});
  EXPECT_EQ(ArchiveNet::stored(b), 0);  // never offered back to where it came from
  EXPECT_EQ(a.node->archiveStatus().received, 1);
}

TEST(MeshArchive, MalformedMessagesCostTheSenderAndBusyNoticesAreRounded) {
  ArchiveNet net;
  auto& client = net.add(net.config(false, "c"));
  auto& server = net.add(net.config(true, "s"));
  net.link(client, server);
  // Malformed costs 10 points even where a well-formed one would be ignored.
  client.access().receiveLedger(Kind::ledgerDigests, Bytes{9}, server.key());
  EXPECT_EQ(client.access().defences().scores.at(server.key()).points, 10);
  client.access().receiveLedger(Kind::ledgerDigests, ArchiveWire::digests(ArchiveWire::Digests::ask(0, 0)),
                                server.key());
  EXPECT_EQ(client.access().defences().scores.at(server.key()).points, 10);

  struct Case {
    double seconds;
    double sent;
  } cases[] = {
      {0.2, 1}, {1.5, 2}, {5000, 3600}, {std::numeric_limits<double>::infinity(), 60}, {std::nan(""), 60}};
  for (const auto& c : cases) {
    server.access().sendBusy(Kind::ledgerOffer, c.seconds, client.key());
    net.sim.deliver();
    double until = client.access().archive().busyFrom.at(server.key()).at(19);
    EXPECT_GE(until, net.sim.clock + c.sent * 1.0 - 1e-9) << c.seconds;
    EXPECT_LE(until, net.sim.clock + c.sent * 1.5 + 1e-9) << c.seconds;
    EXPECT_TRUE(client.access().isBusy(server.key(), Kind::ledgerOffer, net.sim.clock));
    EXPECT_FALSE(client.access().isBusy(server.key(), Kind::ledgerOffer, until));
  }
  EXPECT_EQ(client.access().archiveStatus().busyReceived, 5);
  EXPECT_EQ(server.access().archiveStatus().busySent, 5);

  // A digests ask outside the tree gets nothing at all.
  auto served = server.access().archiveStatus().served;
  Bytes bad{0, 3, 0, 0};
  server.access().receiveLedger(Kind::ledgerDigests, bad, client.key());  // malformed: level 3
  EXPECT_EQ(server.access().archiveStatus().served, served);
}

TEST(MeshArchive, StatusCountsDeliveriesOnAClientOnly) {
  ArchiveNet net;
  auto& client = net.add(net.config(false, "c"));
  auto& server = net.add(net.config(true, "s"));
  std::vector<Bytes> raws;
  for (int i = 0; i < 3; ++i) raws.push_back(*client.node->record(item("r" + std::to_string(i) + ":1")));
  server.node->record(item("own:1"));
  auto& store = client.access().archive().store;
  store.noteTaken(ArchiveStore::Record::idOf(raws[0]), Bytes(32, 1), net.sim.wall());
  store.noteTaken(ArchiveStore::Record::idOf(raws[0]), Bytes(32, 2), net.sim.wall());
  store.noteTaken(ArchiveStore::Record::idOf(raws[1]), Bytes(32, 1), net.sim.wall());
  net.sim.run(0.5);
  auto c = client.node->archiveStatus();
  EXPECT_EQ(c.stored, 3);
  EXPECT_EQ(c.outboxDelivered, 1);
  EXPECT_EQ(c.outboxPending, 2);
  EXPECT_EQ(c.byTopic, (std::map<std::uint8_t, std::int64_t>{{keptTopic, 3}}));
  EXPECT_EQ(c.writers, 1);
  auto s = server.node->archiveStatus();
  EXPECT_EQ(s.stored, 1);
  EXPECT_EQ(s.outboxDelivered, 0);
  EXPECT_EQ(s.outboxPending, 0);
}

TEST(MeshArchive, AServerOverItsServeBudgetAnswersBusy) {
  ArchiveNet net;
  auto& client = net.add(net.config(false, "c"));
  auto& server = net.add(net.config(true, "s"));
  net.link(client, server);
  std::vector<ArchiveSlot> slots;
  for (int i = 0; i < 3; ++i)
    slots.push_back(testPolicy().open(*server.node->record(item("r" + std::to_string(i) + ":1")))->slot);
  double now = net.sim.clock;
  server.access().archive().serveLink.take(client.key(), 20, now);  // this peer's budget is spent
  server.access().serveWant(slots, client.key(), now);
  EXPECT_EQ(server.access().archiveStatus().busySent, 1);
  EXPECT_EQ(server.access().archiveStatus().served, 0);
  net.sim.deliver();
  // 3 records at 0.5 s each over 20 a second is 0.075 s, sent as 1 s.
  double until = client.access().archive().busyFrom.at(server.key()).at(20);
  EXPECT_GE(until, net.sim.clock + 1 - 1e-9);
  EXPECT_LE(until, net.sim.clock + 1.5 + 1e-9);
}

}  // namespace
}  // namespace tavik
