// The game's peer messages: golden bytes, round trips, plausibility bounds and topics.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "TavikWire/Messages/CrossingMsg.h"
#include "TavikWire/Messages/GameTopic.h"
#include "TavikWire/Messages/JSONWire.h"
#include "TavikWire/Messages/LapMsg.h"
#include "TavikWire/Messages/PeerCard.h"
#include "TavikWire/Messages/ReportMsg.h"
#include "TavikWire/Messages/ResultMsg.h"
#include "TavikWire/Messages/StartMsg.h"
#include "TavikWire/Messages/TavikNetwork.h"
#include "TavikWire/Messages/ThumbsMsg.h"

namespace tavik {
namespace {

std::string text(const Bytes& b) {
  return {b.begin(), b.end()};
}

template <class M>
std::optional<M> decode(const std::string& json) {
  return JSONWire::decode<M>(asBytes(json));
}

template <class M>
void roundTrips(const M& m) {
  const Bytes bytes = JSONWire::encode(m);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(JSONWire::decode<M>(bytes), m) << text(bytes);
}

ResultMsg fullResult() {
  return {0xFFFFFFFFFFFFFFFFULL,
          "coast",
          "scratch",
          "Ann",
          "FR",
          "B",
          1234.5,
          3,
          2,
          20,
          250,
          300,
          320,
          "2026-W45",
          false,
          "30-39",
          "F"};
}

TEST(JSONWire, GoldenBodies) {
  EXPECT_EQ(
      text(JSONWire::encode(PeerCard::observer("Ann", std::string(TavikNetwork::main), 7))),
      R"({"accent":0,"app":"tavik\/1.1","category":"","flag":"","helmet":0,"jersey":0,"massKg":0,)"
      R"("name":"Ann","nameSince":0,"network":"tavik-main-2","pattern":"solid","pow":7,"role":"observer"})");
  EXPECT_EQ(text(JSONWire::encode(CrossingMsg{18446744073709551615ULL, CrossingMsg::Kind::kom, 2, 3, 61.5})),
            R"({"index":2,"kind":"kom","lap":3,"race":18446744073709551615,"time":61.5})");
  EXPECT_EQ(text(JSONWire::encode(ThumbsMsg{"ab", 9007199254740993ULL})),
            R"({"race":9007199254740993,"to":"ab"})");
  EXPECT_EQ(text(JSONWire::encode(StartMsg{1, 1.7e9})), R"({"at":1700000000,"race":1})");
  EXPECT_EQ(text(JSONWire::encode(ReportMsg{"t", "h", ReportMsg::Reason::advertising})),
            R"({"nameHash":"h","reason":"advertising","target":"t"})");
  EXPECT_EQ(
      text(JSONWire::encode(fullResult())),
      R"({"ageBand":"30-39","avgPower":250,"best20":300,"best5":320,"bot":false,"category":"B","flag":"FR",)"
      R"("gender":"F","laps":3,"map":"coast","mode":"scratch","name":"Ann","place":2,"points":20,)"
      R"("race":18446744073709551615,"series":"2026-W45","time":1234.5})");
  LapMsg lap{"coast", 301.25, 1.7e9, "Ann", "", "C", 240, std::nullopt};
  EXPECT_EQ(
      text(JSONWire::encode(lap)),
      R"({"at":1700000000,"avgPower":240,"category":"C","flag":"","lapTime":301.25,"map":"coast","name":"Ann"})");
  lap.lapTime = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(JSONWire::encode(lap).empty()) << "a value that isn't finite can't be written";
}

TEST(JSONWire, RoundTripsAndRefusals) {
  PeerCard card = PeerCard::observer("Ann", "tavik-test-2", 0xFEDCBA9876543210ULL);
  card.role = PeerCard::Role::rider;
  card.shorts = 0xFFFFFF;
  card.bot = true;
  card.botWkg = 3.46;
  card.botFill = "00000000000000ab";
  card.botSlot = 4;
  card.worlds = std::vector<std::string>{"fr", "gb"};
  card.node = "relay";
  roundTrips(card);
  roundTrips(CrossingMsg{5, CrossingMsg::Kind::finish, 0, 4, 3600});
  roundTrips(ThumbsMsg{std::string(64, 'a'), 3});
  roundTrips(StartMsg{8, 1.7e9 + 0.25});
  roundTrips(fullResult());
  roundTrips(ResultMsg{1, "m", "points", "n", "", "", std::nullopt, 0, std::nullopt, 0, 0, 0, 0});
  roundTrips(LapMsg{"coast", 31, 1.7e9, "Ann", "", "C", 240, true});
  roundTrips(ReportMsg{std::string(64, 'b'), "0123456789abcdef", ReportMsg::Reason::impersonation});

  EXPECT_FALSE(decode<CrossingMsg>(R"({"index":1,"kind":"Sprint","lap":1,"race":1,"time":1})"));
  EXPECT_EQ(decode<CrossingMsg>(R"({"index":1,"kind":"kom","lap":1,"race":1,"time":1,"extra":[]})")->kind,
            CrossingMsg::Kind::kom);
  EXPECT_FALSE(decode<CrossingMsg>("{}"));
  EXPECT_FALSE(decode<ThumbsMsg>(R"({"race":-1,"to":"a"})"));
  EXPECT_FALSE(decode<ThumbsMsg>(R"({"race":18446744073709551616,"to":"a"})"));
  EXPECT_FALSE(decode<ReportMsg>(R"({"nameHash":"h","reason":"spam","target":"t"})"));
  const std::string observer = text(JSONWire::encode(PeerCard::observer("A", "n", 1)));
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = observer;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  EXPECT_FALSE(decode<PeerCard>(with(R"("role":"observer")", R"("role":"relay")")));
  EXPECT_FALSE(decode<PeerCard>(with(R"("jersey":0)", R"("jersey":4294967296)")));
  EXPECT_FALSE(decode<PeerCard>(with(R"("pow":1,)", "")));
  EXPECT_EQ(decode<PeerCard>(with(R"("jersey":0)", R"("jersey":0,"shorts":null)"))->shorts, std::nullopt);
  EXPECT_FALSE(
      decode<ResultMsg>(R"({"race":1,"map":"m","mode":"x","name":"n","flag":"","category":"","laps":0,)"
                        R"("avgPower":0,"best20":0,"best5":0})"))
      << "a result without points";
}

TEST(Plausibility, CardBounds) {
  auto card = [] { return PeerCard::observer("Ann", "tavik-main-2", 1); };
  struct Case {
    std::function<void(PeerCard&)> change;
    bool plausible;
  };
  const Case cases[] = {
      {[](PeerCard& c) { c.name = std::string(64, 'x'); }, true},
      {[](PeerCard& c) { c.name = std::string(63, 'x') + "\xC3\xA9"; }, false},
      {[](PeerCard& c) { c.category = "12345678"; }, true},
      {[](PeerCard& c) { c.category = "123456789"; }, false},
      {[](PeerCard& c) { c.massKg = 500; }, true},
      {[](PeerCard& c) { c.massKg = 501; }, false},
      {[](PeerCard& c) { c.massKg = -1; }, false},
      {[](PeerCard& c) { c.nameSince = -1; }, true},
      {[](PeerCard& c) { c.nameSince = -1.5; }, false},
      {[](PeerCard& c) { c.nameSince = 1e11; }, true},
      {[](PeerCard& c) { c.nameSince = std::nan(""); }, false},
      {[](PeerCard& c) { c.botWkg = 30; }, true},
      {[](PeerCard& c) { c.botWkg = 30.01; }, false},
      {[](PeerCard& c) { c.botWkg = -0.5; }, false},
      {[](PeerCard& c) { c.categoryPoints = 1'000'001; }, false},
      {[](PeerCard& c) { c.botSlot = 1000; }, true},
      {[](PeerCard& c) { c.botSlot = -1; }, false},
      {[](PeerCard& c) { c.worlds = std::vector<std::string>(8, std::string(16, 'w')); }, true},
      {[](PeerCard& c) { c.worlds = std::vector<std::string>(9, "w"); }, false},
      {[](PeerCard& c) { c.worlds = std::vector<std::string>{std::string(17, 'w')}; }, false},
      {[](PeerCard& c) { c.worlds = std::vector<std::string>{}; }, true},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    PeerCard c = card();
    cases[i].change(c);
    EXPECT_EQ(c.isPlausible(), cases[i].plausible) << "case " << i;
  }
}

TEST(Plausibility, CardKindsAndFills) {
  PeerCard c = PeerCard::observer("Tavik relay 3", "n", 1);
  c.node = "server";
  EXPECT_EQ(c.nodeKind(), std::nullopt) << "only node cards have a kind";
  c.role = PeerCard::Role::node;
  EXPECT_EQ(c.nodeKind(), "server");
  c.node.reset();
  EXPECT_EQ(c.nodeKind(), "relay");
  c.name = "Tavik server 1";
  EXPECT_EQ(c.nodeKind(), std::nullopt);
  c.botFill = "ab";
  EXPECT_FALSE(c.isFill());
  c.bot = true;
  EXPECT_TRUE(c.isFill());
}

TEST(Plausibility, RaceMessageBounds) {
  EXPECT_TRUE((CrossingMsg{0, CrossingMsg::Kind::lap, 100'000, 0, 1e7}).isPlausible());
  EXPECT_FALSE((CrossingMsg{0, CrossingMsg::Kind::lap, 100'001, 0, 0}).isPlausible());
  EXPECT_FALSE((CrossingMsg{0, CrossingMsg::Kind::lap, 0, 0, -0.001}).isPlausible());
  EXPECT_FALSE((CrossingMsg{0, CrossingMsg::Kind::lap, 0, 0, 10'000'000.5}).isPlausible());
  EXPECT_TRUE((ThumbsMsg{std::string(200, 'a'), 0}).isPlausible());
  EXPECT_FALSE((ThumbsMsg{std::string(201, 'a'), 0}).isPlausible());
  EXPECT_TRUE((StartMsg{0, 1e11}).isPlausible());
  EXPECT_FALSE((StartMsg{0, -1}).isPlausible());
  ResultMsg r = fullResult();
  EXPECT_TRUE(r.isPlausible());
  r.place = 0;
  EXPECT_FALSE(r.isPlausible());
  r.place = 10'000'000;
  EXPECT_TRUE(r.isPlausible());
  r.best20 = 5001;
  EXPECT_FALSE(r.isPlausible());
  r = fullResult();
  r.map = std::string(129, 'm');
  EXPECT_FALSE(r.isPlausible());
  EXPECT_FALSE((ReportMsg{std::string(201, 't'), "", ReportMsg::Reason::offensive}).isPlausible());
}

TEST(GameTopic, RulesByByte) {
  EXPECT_EQ(GameTopics::from(0), std::nullopt);
  EXPECT_EQ(GameTopics::from(11), std::nullopt);
  EXPECT_EQ(GameTopics::from(10), GameTopic::tally);
  EXPECT_EQ(GameTopics::rule(0), (TopicRule{GossipItem::Scope{}, 1024}));
  EXPECT_EQ(GameTopics::rule(255), (TopicRule{GossipItem::Scope{}, 1024}));
  EXPECT_EQ(GameTopics::rule(4),
            (TopicRule{GossipItem::Scope{GossipItem::Scope::everywhere | GossipItem::Scope::durable}, 8192}));
  EXPECT_EQ(GameTopics::rule(9).maxBody, 0);
  EXPECT_EQ(GameTopics::rule(10).scope, GossipItem::Scope{});
  EXPECT_EQ(GameTopics::freshFor(GameTopic::start), 1260);
  EXPECT_EQ(GameTopics::freshFor(GameTopic::report), 180);
  EXPECT_EQ(GameTopics::freshFor(GameTopic::lap), std::nullopt);
  EXPECT_TRUE(GameTopics::isLedgerOnly(GameTopic::ridden));
  EXPECT_FALSE(GameTopics::isLedgerOnly(GameTopic::rating));
  for (std::uint8_t raw = 1; raw <= 10; ++raw)
    EXPECT_EQ(GameTopics::scope(*GameTopics::from(raw)), GameTopics::rule(raw).scope);
}

}  // namespace
}  // namespace tavik
