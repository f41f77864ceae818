#include <gtest/gtest.h>

#include "DHTTestSupport.h"

namespace tavik {
namespace {

Bytes text(std::string_view t) {
  return toBytes(t);
}

TEST(MainlineDHT, TellsItsTrafficApart) {
  DHTHarness h;
  Endpoint v6 = *Endpoint::parse("[2001:db8::1]:6881");
  Bytes ping = text("d1:ad2:id20:aaaaaaaaaaaaaaaaaaaae1:q4:ping1:t2:aa1:y1:qe");
  EXPECT_FALSE(h.dht.handle(ping, v6));
  EXPECT_TRUE(h.dht.handle(ping, publicV4(1)));
  EXPECT_FALSE(MainlineDHT::isDHT(Bytes{}));
  EXPECT_FALSE(MainlineDHT::isDHT(Bytes{0xB1, 'd'}));
  for (std::string_view message : {"d1:q", "de", "d1:yi1ee",
                                   "d1:y1:\xFF"
                                   "e"})
    EXPECT_FALSE(h.dht.handle(text(message), publicV4(1))) << message;
  EXPECT_TRUE(h.dht.handle(text("d1:y1:xe"), publicV4(1)));
}

TEST(MainlineDHT, AnswersPingsOnlyWithinSizeAndBudget) {
  DHTHarness h;
  // A bare ping is shorter than its answer: answering would amplify.
  EXPECT_TRUE(h.dht.handle(text("d1:q4:ping1:ti7e1:y1:qe"), publicV4(1)));
  EXPECT_TRUE(h.sent.empty());
  Bytes ping = text("d1:ad2:id20:aaaaaaaaaaaaaaaaaaaae1:q4:ping1:ti7e1:y1:qe");
  ASSERT_TRUE(h.dht.handle(ping, publicV4(1)));
  ASSERT_EQ(h.sent.size(), 1u);
  EXPECT_EQ(h.sent[0].message["t"]->integer() ? *h.sent[0].message["t"]->integer() : -1, 7);
  EXPECT_EQ(*(*h.sent[0].message["r"])["id"]->bytes(), h.dht.nodeID());
  EXPECT_EQ(h.sent[0].message["ip"], nullptr);
  for (int i = 0; i < 40; ++i) h.dht.handle(ping, publicV4(1));
  EXPECT_EQ(h.sent.size(), 40u);
  h.now += 0.051;
  h.dht.handle(ping, publicV4(1));
  h.dht.handle(ping, publicV4(1));
  EXPECT_EQ(h.sent.size(), 41u);
  // Other queries get no answer at all: this node stores and serves nothing.
  for (std::string_view q : {"find_node", "get_peers", "announce_peer"}) {
    std::string message = "d1:ad2:id20:aaaaaaaaaaaaaaaaaaaae1:q" + std::to_string(q.size()) + ":" +
                          std::string(q) + "1:t2:aa1:y1:qe";
    h.now += 10;
    EXPECT_TRUE(h.dht.handle(text(message), publicV4(2)));
  }
  EXPECT_EQ(h.sent.size(), 41u);
}

TEST(MainlineDHT, MatchesResponsesToTheirQueries) {
  DHTHarness h;
  h.dht.bootstrap({publicV4(1)}, {});
  ASSERT_EQ(h.sent.size(), 1u);
  auto query = h.sent[0];
  EXPECT_EQ(query.method(), "find_node");
  EXPECT_EQ(*query.message["ro"]->integer(), 1);
  EXPECT_EQ(*query.arg("target")->bytes(), h.dht.nodeID());
  EXPECT_EQ(*query.arg("want"), BValue(BValue::List{BValue::text("n4")}));
  // Same address, other port: dropped, still pending.
  EXPECT_TRUE(h.answer(query, {{"id", idNear(1)}}, publicV4(1, 6882)));
  EXPECT_EQ(h.dht.stats().responses, 0);
  EXPECT_EQ(h.dht.pending().size(), 1u);
  // A 19-byte id still counts, its node list is used, its sender not kept.
  Bytes nodes = compactNode(idNear(2), publicV4(2));
  nodes.push_back(0);  // a partial record is ignored
  Bytes nodes6 = compactNode(idNear(3), *Endpoint::parse("[2001:db8::3]:6881"));
  EXPECT_TRUE(h.answer(query, {{"id", Bytes(19, 1)}, {"nodes", nodes}, {"nodes6", nodes6}}));
  EXPECT_EQ(h.dht.stats().responses, 1);
  EXPECT_FALSE(h.dht.stats().bootstrapped);
  EXPECT_FALSE(h.dht.table().contains(publicV4(1)));
  ASSERT_TRUE(h.dht.table().contains(publicV4(2)));
  EXPECT_EQ(h.dht.table().at(publicV4(2)).seen, h.now - 300);
  EXPECT_EQ(h.dht.table().size(), 1u);
}

TEST(MainlineDHT, ParsesOnlyGlobalNodesOfItsFamily) {
  Bytes list;
  for (const char* text : {"10.0.0.1:6881", "127.0.0.1:6881", "169.254.1.1:6881", "224.0.0.1:6881",
                           "255.255.255.255:6881", "0.0.0.0:6881", "198.18.0.9:0", "192.168.1.1:6881"}) {
    Bytes record = compactNode(idNear(9), *Endpoint::parse(text));
    list.insert(list.end(), record.begin(), record.end());
  }
  Bytes good = compactNode(idNear(9), publicV4(9));
  list.insert(list.end(), good.begin(), good.end());
  list.insert(list.end(), good.begin(), good.end());
  auto nodes = MainlineDHT::parseNodes(&list, Endpoint::Family::v4);
  ASSERT_EQ(nodes.size(), 2u);  // duplicates stay
  EXPECT_EQ(nodes[0].ep, publicV4(9));
  EXPECT_TRUE(MainlineDHT::parseNodes(nullptr, Endpoint::Family::v4).empty());
}

TEST(MainlineDHT, ClosenessIsTheXORMetric) {
  Bytes target = idNear(0x80);
  EXPECT_TRUE(MainlineDHT::closer(idNear(0x81), idNear(0x01), target));
  EXPECT_FALSE(MainlineDHT::closer(idNear(0x01), idNear(0x81), target));
  EXPECT_FALSE(MainlineDHT::closer(idNear(0x81), idNear(0x81), target));
  EXPECT_TRUE(MainlineDHT::closer(idNear(0x00), Bytes{}, target));
  EXPECT_FALSE(MainlineDHT::closer(Bytes{}, idNear(0x00), target));
  EXPECT_FALSE(MainlineDHT::closer(Bytes{}, Bytes{}, target));
}

TEST(MainlineDHT, TableGrowsFromListsOnlyBelowItsLimit) {
  DHTHarness h;
  std::vector<Endpoint> cached;
  for (std::uint32_t i = 0; i < 800; ++i) cached.push_back(publicV4(1000 + i));
  h.dht.bootstrap({}, cached);
  EXPECT_EQ(h.dht.table().size(), 800u);
  auto query = h.sent[0];
  ASSERT_TRUE(h.answer(query, {{"id", idNear(5)}, {"nodes", compactNode(idNear(6), publicV4(6))}}));
  EXPECT_FALSE(h.dht.table().contains(publicV4(6)));
  EXPECT_EQ(h.dht.table().at(query.to).node.id, idNear(5));
  EXPECT_EQ(h.dht.table().at(query.to).seen, h.now);
  // Trimming keeps the 400 latest.
  h.dht.tick();
  EXPECT_EQ(h.dht.table().size(), 400u);
  EXPECT_TRUE(h.dht.table().contains(query.to));
}

TEST(MainlineDHT, BootstrapQueriesRoutersAndTheFirstSixteenSaved) {
  DHTHarness h;
  std::vector<Endpoint> cached, routers{publicV4(1), publicV4(2), *Endpoint::parse("[2001:db8::1]:6881")};
  for (std::uint32_t i = 0; i < 20; ++i) cached.push_back(publicV4(100 + i));
  cached.push_back(*Endpoint::parse("[2001:db8::2]:6881"));
  h.dht.bootstrap(routers, cached);
  EXPECT_EQ(h.queries("find_node").size(), 18u);
  EXPECT_EQ(h.dht.table().size(), 20u);
  EXPECT_EQ(h.dht.routerEndpoints().size(), 2u);
  for (const auto& [e, entry] : h.dht.table()) {
    EXPECT_TRUE(entry.node.id.empty());
    EXPECT_EQ(entry.seen, h.now - 600);
  }
}

// A table of known nodes, filled through answers to one find_node.
void learn(DHTHarness& h, int count) {
  h.dht.bootstrap({publicV4(1)}, {});
  BValue::Dict r{{"id", idNear(0xFF, 0xFF)}};
  h.answer(h.sent.back(), r);
  for (int i = 0; i < count - 1; ++i) {
    h.dht.bootstrap({publicV4(static_cast<std::uint32_t>(10 + i))}, {});
    h.answer(h.sent.back(), {{"id", idNear(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i))}});
  }
  h.sent.clear();
}

TEST(MainlineDHT, LookupStartsFromTheNearestKnownNodesOrTheRouters) {
  DHTHarness empty;
  empty.dht.bootstrap({publicV4(1), publicV4(2)}, {});
  empty.dht.lookup(Bytes(19, 0), true);
  EXPECT_TRUE(empty.dht.lookups().empty());
  Bytes hash = idNear(0x10);
  empty.dht.lookup(hash, false);
  const auto& l = empty.dht.lookups().at(hash);
  ASSERT_EQ(l.candidates.size(), 2u);
  EXPECT_TRUE(l.candidates[0].id.empty());
  empty.dht.lookup(hash, true);
  EXPECT_FALSE(empty.dht.lookups().at(hash).announce);

  DHTHarness eight;
  learn(eight, 8);
  eight.dht.lookup(hash, false);
  EXPECT_EQ(eight.dht.lookups().at(hash).candidates.size(), 8u);
  EXPECT_EQ(eight.dht.lookups().at(hash).inFlight, 4);

  DHTHarness thirty;
  learn(thirty, 30);
  thirty.dht.lookup(hash, false);
  EXPECT_EQ(thirty.dht.lookups().at(hash).candidates.size(), 24u);
  EXPECT_EQ(thirty.queries("get_peers").size(), 4u);
}

TEST(MainlineDHT, LookupKeepsFourInFlightAndReportsEachPeerOnce) {
  DHTHarness h;
  learn(h, 8);
  Bytes hash = idNear(0x10);
  h.dht.lookup(hash, true);
  auto asked = h.queries("get_peers");
  ASSERT_EQ(asked.size(), 4u);
  // Many nodes in one answer: the candidates stay at 64 at most.
  Bytes nodes;
  for (std::uint32_t i = 0; i < 100; ++i) {
    Bytes record = compactNode(idNear(static_cast<std::uint8_t>(i), 0x33), publicV4(500 + i));
    nodes.insert(nodes.end(), record.begin(), record.end());
  }
  BValue::List values{publicV4(7000).compact(), publicV4(7000).compact(), Endpoint::local(1).compact(),
                      std::int64_t{1}};
  h.answer(asked[0], {{"id", h.dht.table().at(asked[0].to).node.id},
                      {"nodes", nodes},
                      {"values", values},
                      {"token", text("tk")}});
  EXPECT_LE(h.dht.lookups().at(hash).candidates.size(), 64u);
  EXPECT_EQ(h.dht.lookups().at(hash).inFlight, 4);
  ASSERT_EQ(h.reported.size(), 1u);
  EXPECT_EQ(h.reported[0].second, std::vector<Endpoint>{publicV4(7000)});
  h.answer(asked[1], {{"id", idNear(1, 1)}, {"values", values}});
  EXPECT_EQ(h.reported.size(), 1u);
  EXPECT_EQ(h.dht.stats().peersFound, 1);
}

TEST(MainlineDHT, AnnouncesOnlyToNearestNodesThatGaveATokenUnderTheirId) {
  DHTHarness h;
  learn(h, 3);
  Bytes hash = idNear(0x00, 0x00);
  h.dht.announcePort = 4242;
  h.dht.lookup(hash, true);
  auto asked = h.queries("get_peers");
  ASSERT_EQ(asked.size(), 3u);
  // The first answers under its own id, the second under another id.
  const auto& table = h.dht.table();
  h.answer(asked[0], {{"id", table.at(asked[0].to).node.id}, {"token", text("t0")}});
  h.answer(asked[1], {{"id", idNear(0x77)}, {"token", text("t1")}});
  h.answer(asked[2], {{"id", table.at(asked[2].to).node.id}});
  h.now += 1.1;
  h.dht.tick();
  EXPECT_TRUE(h.dht.lookups().empty());
  auto announces = h.queries("announce_peer");
  ASSERT_EQ(announces.size(), 1u);
  EXPECT_EQ(announces[0].to, asked[0].to);
  EXPECT_EQ(*announces[0].arg("port")->integer(), 4242);
  EXPECT_EQ(*announces[0].arg("implied_port")->integer(), 1);
  EXPECT_EQ(*announces[0].arg("token")->bytes(), text("t0"));
  EXPECT_EQ(*announces[0].arg("info_hash")->bytes(), hash);
  h.answer(announces[0], {{"id", table.at(asked[0].to).node.id}});
  EXPECT_EQ(h.dht.stats().announces, 1);
  EXPECT_EQ(h.dht.stats().lookupsDone, 1);
}

TEST(MainlineDHT, QueriesTimeOutAndLookupsEnd) {
  DHTHarness h;
  learn(h, 2);
  Bytes hash = idNear(0x42);
  h.dht.lookup(hash, false);
  EXPECT_EQ(h.dht.pending().size(), 2u);
  h.now += 2.5;
  h.dht.tick();
  EXPECT_EQ(h.dht.pending().size(), 2u);  // strictly more than 2.5 s
  h.now += 0.01;
  h.dht.tick();
  EXPECT_TRUE(h.dht.pending().empty());
  EXPECT_TRUE(h.dht.lookups().empty());
  EXPECT_EQ(h.dht.stats().nodes, 2);  // answered recently: not stale
  // An answer after its query timed out is DHT traffic that changes nothing.
  auto late = h.queries("get_peers")[0];
  EXPECT_TRUE(h.answer(late, {{"id", idNear(0x42)}}));
  EXPECT_EQ(h.dht.stats().responses, 2);  // the two learning answers only
}

TEST(MainlineDHT, RefreshAsksTheNearestKnownNodesEveryTenMinutes) {
  DHTHarness idle;
  idle.now += 10000;
  idle.dht.tick();
  EXPECT_TRUE(idle.sent.empty());
  DHTHarness h;
  learn(h, 3);
  h.now += 600;
  h.dht.tick();
  EXPECT_TRUE(h.queries("find_node").empty());
  h.now += 0.1;
  h.dht.tick();
  EXPECT_EQ(h.queries("find_node").size(), 3u);
  auto cache = h.dht.cacheableNodes();
  EXPECT_EQ(cache.size(), 3u);
}

}  // namespace
}  // namespace tavik
