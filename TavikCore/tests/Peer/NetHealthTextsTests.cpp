#include "TavikCore/Peer/NetHealthTexts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "TavikCore/Peer/NetCacheStore.h"

namespace tavik {
namespace {

NetHealth connected(std::int64_t direct, std::int64_t relayed, std::int64_t anchors) {
  NetHealth h;
  h.state = NetHealth::State::connected;
  h.directLinks = direct;
  h.relayedLinks = relayed;
  h.anchors = anchors;
  return h;
}

TEST(NetHealthTexts, Headlines) {
  EXPECT_EQ(NetHealthTexts::headline(connected(0, 2, 0)), "Connected through relays");
  EXPECT_EQ(NetHealthTexts::headline(connected(5, 2, 1)), "Connected");
  EXPECT_EQ(NetHealthTexts::headline(NetHealth()), "Offline");
  NetHealth h;
  h.state = NetHealth::State::searching;
  EXPECT_EQ(NetHealthTexts::headline(h), "Looking for riders…");
  h.noRelayFree = true;
  EXPECT_EQ(NetHealthTexts::headline(h), "Every relay is full");
  h.state = NetHealth::State::blocked;
  EXPECT_EQ(NetHealthTexts::headline(h), "This network is blocking Tavik");
}

TEST(NetHealthTexts, AdviceTakesTheFirstMatchingRow) {
  NetHealth h;
  h.state = NetHealth::State::searching;
  h.nat = NATKind::strict;
  h.dht = true;
  EXPECT_TRUE(
      NetHealthTexts::advice(h).starts_with("This network gives you a different address for everyone"));
  h.nat = NATKind::easy;
  EXPECT_EQ(NetHealthTexts::advice(h),
            "The network answers, but nobody is linked yet. That's normal for the first half minute.");
  h.dht = false;
  EXPECT_EQ(NetHealthTexts::advice(h),
            "Still asking around. If this lasts more than a minute, try another network.");

  NetHealth c = connected(3, 0, 0);
  c.nat = NATKind::open;
  EXPECT_EQ(NetHealthTexts::advice(c),
            "Riders can reach you directly, and you can relay for riders who can't.");
  c.noRelayFree = true;
  EXPECT_TRUE(NetHealthTexts::advice(c).starts_with("You're linked to the riders you can reach directly."));
  c = connected(3, 0, 0);
  EXPECT_EQ(NetHealthTexts::advice(c), "Linked directly to the riders near you.");
  c.relayedLinks = 1;
  EXPECT_EQ(NetHealthTexts::advice(c), "Some riders reach you through relays.");
}

TEST(NetHealthTexts, FactsAndProblems) {
  NetHealth h = connected(3, 1, 0);
  h.ipv4 = true;
  h.nat = NATKind::easy;
  EXPECT_EQ(NetHealthTexts::facts(h), "IPv4 · ordinary router · 3 direct, 1 relayed");
  NetHealth bare = connected(0, 0, 0);
  EXPECT_EQ(NetHealthTexts::facts(bare), "0 direct, 0 relayed");
  h.ipv6 = true;
  h.anchors = 2;
  h.relaying = true;
  EXPECT_EQ(NetHealthTexts::facts(h),
            "IPv4 + IPv6 · ordinary router · 3 direct, 1 relayed · 2 relays on hand · relaying for others");
  h.gateway = true;
  h.anchors = 1;
  h.relaying = false;
  EXPECT_EQ(NetHealthTexts::facts(h),
            "IPv6 only (IPv4 through the carrier's gateway) · ordinary router · 3 direct, 1 relayed · 1 "
            "relay on hand");

  for (auto [state, problem] : {std::pair{NetHealth::State::searching, false},
                                {NetHealth::State::blocked, true},
                                {NetHealth::State::offline, true},
                                {NetHealth::State::connected, false}}) {
    NetHealth s;
    s.state = state;
    EXPECT_EQ(NetHealthTexts::isProblem(s), problem);
  }
}

TEST(NetCacheStore, RoundTripAndDamagedValues) {
  const auto file =
      std::filesystem::temp_directory_path() / ("tavik-netcache-" + std::to_string(::getpid()) + ".json");
  std::filesystem::remove(file);
  {
    UserDefaults defaults(file);
    EXPECT_EQ(NetCacheStore::load(NetCacheStore::key, defaults), NetCache());
    NetCache cache{{Endpoint::local(6881)}, {Endpoint::local(7000), Endpoint::local(7001)}};
    NetCacheStore::save(cache, NetCacheStore::key, defaults);
    UserDefaults again(file);
    EXPECT_EQ(NetCacheStore::load(NetCacheStore::key, again), cache);

    defaults.set("text", JSONValue::string("dhtNodes"));
    EXPECT_EQ(NetCacheStore::load("text", defaults), NetCache());
    defaults.set("half", JSONValue::parse(R"({"dhtNodes": []})"));  // both keys are needed
    EXPECT_EQ(NetCacheStore::load("half", defaults), NetCache());
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace tavik
