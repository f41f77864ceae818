// Network bots: construction, planning, entering and leaving events, and the
// card and fill record they publish.
#include <gtest/gtest.h>

#include <cmath>

#include "../Peer/PeerNodeSim.h"
#include "TavikCore/Bots/NetBot.h"
#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Race/PacePartner.h"
#include "TavikCore/Racing/JerseyPattern.h"
#include "TavikCore/Racing/Kit.h"
#include "TavikCore/Racing/StableHash.h"
#include "TavikFoundation/Bytes/Base64.h"

namespace tavik {

class NetBotTestAccess {
 public:
  static void enter(NetBot& bot, double netNow) { bot.enter(netNow); }
  static void backToFreeRide(NetBot& bot, double netNow) { bot.backToFreeRide(netNow); }
  static const std::vector<std::uint64_t>& decided(const NetBot& bot) { return bot.decided_; }
  static std::optional<RiderState> presence(NetBot& bot, double raceTime, double netNow) {
    return bot.presence(raceTime, netNow);
  }
  static void publishResult(NetBot& bot, const std::optional<std::vector<Standing>>& standings) {
    bot.publishResult(standings);
  }
  // Sets what a ride step would have left behind.
  struct Ride {
    double power = 0;
    std::optional<RaceTactic> tactic;
    double reserve = 1;
    std::optional<double> finishTime;
    std::optional<std::int64_t> eliminatedOnLap;
    std::vector<double> raceSeconds;
  };
  static Ride power(double watts) {
    Ride ride;
    ride.power = watts;
    return ride;
  }
  static void ride(NetBot& bot, const Ride& ride) {
    bot.power_ = ride.power;
    bot.power3_ = ride.power;
    bot.tactic_ = ride.tactic;
    bot.brain_.wbal.balance = bot.brain_.wbal.capacity * ride.reserve;
    bot.finishTime_ = ride.finishTime;
    bot.eliminatedOnLap_ = ride.eliminatedOnLap;
    bot.raceSeconds_ = ride.raceSeconds;
  }
  static void setFTP(NetBot& bot, double ftp) { bot.brain_.ftp = ftp; }
  static LapRider& rider(NetBot& bot) { return bot.rider_; }
  static std::vector<double> gaps(const NetBot& bot, const std::vector<FieldRider>& field, bool racing) {
    std::vector<double> out;
    for (const auto& other : bot.othersOn(field, racing)) out.push_back(other.gap);
    return out;
  }
  static std::int64_t laneGoalBehind(NetBot& bot, std::int64_t wheelLane, double crosswind) {
    FieldRider wheel;
    wheel.lane = wheelLane;
    bot.lastLaneMove_ = -100;
    bot.t_ = 0;
    bot.chooseLane(NetBot::Other{&wheel, 10}, crosswind);
    return bot.laneGoal_;
  }
  static double speedScale(const NetBot& bot, double raceTime) { return bot.speedScale(raceTime); }
  static const std::vector<double>& raceSeconds(const NetBot& bot) { return bot.raceSeconds_; }
  static std::optional<double> resultDue(const NetBot& bot) { return bot.resultDue_; }
  static bool sittingIn(const NetBot& bot) { return bot.sittingIn_; }
  static void setSeq(NetBot& bot, std::uint32_t seq) { bot.seq_ = seq; }
};

namespace {

constexpr double now = 1767225600;  // 2026-01-01 00:00 UTC

Identity identity(std::uint8_t fill, std::uint64_t nonce = 7) {
  Identity::Seed seed{};
  seed.fill(fill);
  return Identity(seed, nonce);
}

BotRecord record(std::string name = "Qwzx Bot", BotStyle style = BotStyle::rouleur) {
  BotRecord r;
  r.name = std::move(name);
  r.flag = "se";
  r.style = style;
  r.gender = RiderGender::man;
  return r;
}

// Bots on the in-memory switch; each gets a node made for its own identity.
struct Fleet {
  PeerSim sim;
  std::string home = MapLibrary::multiplayer().front().id;

  std::unique_ptr<NetBot> make(const Identity& id, double wkg = 2.8, BotRecord r = record(),
                               std::optional<NetBot::Fill> fill = std::nullopt,
                               std::optional<std::string> map = {}, std::optional<std::int64_t> age = {}) {
    const PeerCard card = NetBot::card(r, id, wkg, "op", "test", age, fill);
    auto transport = sim.net->makeTransport(MemorySwitch::NAT::open, false, false);
    transport->now = [this] { return sim.clock; };
    auto node = PeerNode::make(
        id, card, sim.config(), transport, sim.queue, [this] { return sim.clock; },
        [this] { return sim.wall; });
    auto entry = std::make_unique<PeerSim::Node>();
    entry->transport = transport;
    entry->node = node;
    sim.nodes.push_back(std::move(entry));
    return std::make_unique<NetBot>(r, id, node, wkg, map.value_or(home), card, now, fill);
  }

  EventSpec event(RideMode mode, double start, std::optional<RiderCategory> category = std::nullopt) const {
    EventSpec e;
    e.mode = mode;
    e.mapID = home;
    e.laps = 2;
    e.minutes = 30;
    e.start = start;
    e.category = category;
    return e;
  }
};

TEST(NetBot, ConstructionIsTheSameOnEveryDevice) {
  Fleet fleet;
  const auto one = fleet.make(identity(1));
  const auto two = fleet.make(identity(1));
  const auto other = fleet.make(identity(2));
  EXPECT_EQ(one->keyHex(), hex(identity(1).publicKey()));
  EXPECT_EQ(one->bodyMass(), two->bodyMass());
  EXPECT_EQ(one->category(), two->category());
  EXPECT_EQ(one->rider(), two->rider());
  EXPECT_EQ(one->laneNow(), two->laneNow());
  EXPECT_EQ(one->traits(), BotTraits::seeded(one->key(), BotStyle::rouleur));
  EXPECT_NE(one->rider().s, other->rider().s);

  const auto& lap = one->lap();
  EXPECT_EQ(one->mapID(), fleet.home);
  EXPECT_GE(one->rider().s, 0);
  EXPECT_LT(one->rider().s, lap.length());
  EXPECT_GE(one->laneNow(), -2);
  EXPECT_LE(one->laneNow(), 2);
  EXPECT_EQ(one->activity(), BotActivity::freeRide);
  EXPECT_EQ(one->event().mode, RideMode::freeRide);
  EXPECT_EQ(one->event().start, now);
  EXPECT_EQ(one->inRace(), 0u);
  EXPECT_FALSE(one->planned());
  EXPECT_EQ(one->mass(), one->bodyMass() + 9);
  // 2.8 W/kg is a C rider.
  EXPECT_EQ(one->category(), RiderCategory::c);
  EXPECT_EQ(fleet.make(identity(1), 4.1)->category(), RiderCategory::a);
}

TEST(NetBot, AnUnknownHomeMapRidesTheFirstMultiplayerMap) {
  Fleet fleet;
  const auto bot = fleet.make(identity(3), 2.8, record(), std::nullopt, std::string("no-such-map"));
  EXPECT_EQ(bot->mapID(), MapLibrary::multiplayer().front().id);
  EXPECT_EQ(bot->homeMap(), "no-such-map");
}

TEST(NetBot, ALapWithoutLengthIsRefusedRatherThanDrawnOnForever) {
  RouteDesign flat = MapLibrary::fallback();
  flat.id = "bots-zero-length-lap";
  flat.legs = {Leg::flat(0, 0)};
  flat.metresPerUnit.reset();
  ASSERT_EQ(MapLap::of(flat)->length(), 0);
  MapLibrary::addCustom({flat}, std::nullopt);
  Fleet fleet;
  EXPECT_THROW(fleet.make(identity(15), 2.8, record(), std::nullopt, flat.id), NetBot::NoLap);
  MapLibrary::removeCustom({flat.id});
}

TEST(NetBot, BodyMassComesFromTheKeyAndStyle) {
  for (std::uint8_t i = 0; i < 20; ++i) {
    const Identity id = identity(i);
    const double mass = NetBot::bodyMass(BotStyle::climber, id, false);
    EXPECT_GE(mass, 56);
    EXPECT_LE(mass, 64);
    EXPECT_EQ(mass, std::round(mass));
    EXPECT_EQ(NetBot::bodyMass(BotStyle::climber, id, true), mass - 8);
  }
}

TEST(NetBot, PlanningTakesTheFirstEligibleEventOnce) {
  Fleet fleet;
  auto bot = fleet.make(identity(4));
  const EventSpec race = fleet.event(RideMode::scratch, now + 170);
  bot->plan({race}, now, true, 0);
  EXPECT_FALSE(bot->planned());  // turnout 0: nobody joins
  EXPECT_EQ(NetBotTestAccess::decided(*bot).size(), 1u);
  bot->plan({race}, now, true, 1);
  EXPECT_FALSE(bot->planned());  // decided once, never looked at again

  auto keen = fleet.make(identity(5));
  const EventSpec elsewhere = [&] {
    EventSpec e = fleet.event(RideMode::scratch, now + 100);
    e.mapID = "elsewhere";
    return e;
  }();
  keen->plan({elsewhere, race}, now, true, 1);
  ASSERT_TRUE(keen->planned());
  // The open race is ridden as the bot's own category race.
  EXPECT_EQ(keen->planned()->event, race.race(RiderCategory::c));
  const double u =
      static_cast<double>(hashValueStable(keen->keyHex() + "|" + race.race(RiderCategory::c).id()) % 10000) /
      10000;
  EXPECT_DOUBLE_EQ(keen->planned()->at, std::max(now, race.start - (30 + 150 * u)));

  auto off = fleet.make(identity(6));
  off->plan({race}, now, false, 1);  // racing off: races are not ridden
  EXPECT_FALSE(off->planned());
}

TEST(NetBot, PlanningSkipsWhatABotMayNotRide) {
  Fleet fleet;
  struct Case {
    const char* what;
    EventSpec event;
    double netNow;
    bool decided;
  };
  EventSpec privateD = fleet.event(RideMode::scratch, now + 100, RiderCategory::d);
  privateD.isPrivate = true;
  EventSpec waiting = fleet.event(RideMode::scratch, now + 100);
  waiting.waitFor = 1;
  const Case cases[] = {
      {"too far ahead", fleet.event(RideMode::scratch, now + 600), now, false},
      {"race under way", fleet.event(RideMode::scratch, now - 20), now, false},
      {"weaker private race", privateD, now, false},
      {"too late to line up", fleet.event(RideMode::scratch, now + 5), now, true},
      {"free ride", fleet.event(RideMode::freeRide, now + 100), now, true},
      {"organiser's race not open yet", waiting, now, false},
  };
  for (const Case& c : cases) {
    auto bot = fleet.make(identity(7));
    bot->plan({c.event}, c.netNow, true, 1);
    EXPECT_FALSE(bot->planned()) << c.what;
    EXPECT_EQ(NetBotTestAccess::decided(*bot).size(), c.decided ? 1u : 0u) << c.what;
  }
  auto bot = fleet.make(identity(7));
  bot->plan({waiting}, now + 50, true, 1);
  EXPECT_TRUE(bot->planned());
}

TEST(NetBot, DecidedKeepsTheLatestForty) {
  Fleet fleet;
  auto bot = fleet.make(identity(8));
  std::vector<EventSpec> events;
  for (int i = 0; i < 45; ++i) {
    EventSpec e = fleet.event(RideMode::scratch, now + 5);  // too late: decided, never taken
    e.nonce = static_cast<std::uint32_t>(i);
    events.push_back(e);
  }
  bot->plan(events, now, true, 1);
  const auto& decided = NetBotTestAccess::decided(*bot);
  ASSERT_EQ(decided.size(), 40u);
  EXPECT_EQ(decided.front(), events[5].race(RiderCategory::c).race64());
  EXPECT_EQ(decided.back(), events[44].race(RiderCategory::c).race64());
}

TEST(NetBot, GroupRidersPlanOnlyRacesAndRacersPlanNothing) {
  Fleet fleet;
  auto bot = fleet.make(identity(9));
  const EventSpec group = fleet.event(RideMode::groupRide, now - 300);
  bot->plan({group}, now - 300 - 50, true, 1);
  ASSERT_TRUE(bot->planned());
  NetBotTestAccess::enter(*bot, now);  // 300 s after the start
  ASSERT_EQ(bot->activity(), BotActivity::group);
  const auto trace = RideLeader::trace(group);
  ASSERT_TRUE(trace);
  const double d = trace->at(300).distance;
  const double length = bot->lap().length();
  EXPECT_EQ(bot->rider().lap, static_cast<std::int64_t>(d / length));
  EXPECT_DOUBLE_EQ(bot->rider().s, std::max(0.0, std::fmod(d, length) - 25));
  EXPECT_EQ(bot->inRace(), group.race64());

  EventSpec another = fleet.event(RideMode::groupRide, now + 100);
  another.nonce = 9;
  bot->plan({another}, now, true, 1);
  EXPECT_FALSE(bot->planned());
  bot->plan({fleet.event(RideMode::points, now + 100)}, now, true, 1);
  EXPECT_TRUE(bot->planned());
  NetBotTestAccess::enter(*bot, now + 10);
  EXPECT_EQ(bot->activity(), BotActivity::pen);
  bot->plan({fleet.event(RideMode::scratch, now + 150)}, now + 10, true, 1);
  EXPECT_FALSE(bot->planned());
}

TEST(NetBot, PenPlacementAndGoingBackToFreeRiding) {
  Fleet fleet;
  auto bot = fleet.make(identity(10));
  const EventSpec race = fleet.event(RideMode::scratch, now + 100);
  bot->plan({race}, now, true, 1);
  NetBotTestAccess::enter(*bot, now + 50);
  ASSERT_EQ(bot->activity(), BotActivity::pen);
  const double length = bot->lap().length();
  const auto spot = EventSpec::penSpot(length, RiderCategory::c, bot->keyHex());
  EXPECT_EQ(bot->rider().lap, -1);
  EXPECT_DOUBLE_EQ(bot->rider().s, spot.s);
  EXPECT_EQ(bot->laneNow(), static_cast<double>(spot.lane));
  EXPECT_FALSE(bot->planned());

  NetBotTestAccess::backToFreeRide(*bot, now + 60);
  EXPECT_EQ(bot->activity(), BotActivity::freeRide);
  EXPECT_EQ(bot->rider().lap, 0);
  EXPECT_DOUBLE_EQ(bot->rider().s, std::max(0.0, spot.s - length));
  EXPECT_EQ(bot->event().mode, RideMode::freeRide);
  EXPECT_EQ(bot->event().start, now + 60);
  EXPECT_FALSE(bot->retired());

  // A race already under way for the bot is not joined.
  auto late = fleet.make(identity(11));
  late->plan({race}, now, true, 1);
  NetBotTestAccess::enter(*late, race.start + 1);
  EXPECT_EQ(late->activity(), BotActivity::freeRide);
}

TEST(NetBot, ChaseRacePensWaitTheirCategorysDelay) {
  Fleet fleet;
  EventSpec chase = fleet.event(RideMode::chase, now + 100);
  chase.laps = 3;
  for (const double wkg : {2.0, 4.2}) {
    auto bot = fleet.make(identity(12), wkg);
    const auto delay = static_cast<double>(chase.startDelay(bot->category()));
    if (bot->category() == RiderCategory::a) {
      EXPECT_GT(delay, 0);
    }
    bot->plan({chase}, now, true, 1);
    ASSERT_TRUE(bot->planned());
    NetBotTestAccess::enter(*bot, chase.start + delay / 2);
    EXPECT_EQ(bot->activity(), delay > 0 ? BotActivity::pen : BotActivity::freeRide) << wkg;
  }
}

TEST(NetBot, AFillBotEntersItsRaceAtOnceAndRetiresAfter) {
  Fleet fleet;
  const EventSpec race = fleet.event(RideMode::scratch, now + 60, RiderCategory::b);
  const std::vector<FieldFill::Slot> slots = FieldFill::slots(race);
  ASSERT_FALSE(slots.empty());
  const FieldFill::Slot slot = slots.front();
  const Identity id = identity(13);
  auto bot = fleet.make(id, slot.wkg, NetBot::fillRecord(slot, id), NetBot::Fill{race, slot});
  EXPECT_EQ(bot->category(), slot.category);
  ASSERT_TRUE(bot->planned());
  EXPECT_EQ(bot->planned()->event, race);
  EXPECT_EQ(bot->planned()->at, now);
  EXPECT_EQ(bot->traits(), slot.member.traits);
  bot->plan({fleet.event(RideMode::points, now + 100)}, now, true, 1);
  EXPECT_EQ(bot->planned()->event, race);  // fill bots never plan
  NetBotTestAccess::enter(*bot, now);
  EXPECT_EQ(bot->activity(), BotActivity::pen);
  NetBotTestAccess::backToFreeRide(*bot, now + 1000);
  EXPECT_TRUE(bot->retired());
}

TEST(NetBot, EarlyStartsWithdrawAndMarks) {
  Fleet fleet;
  auto bot = fleet.make(identity(14));
  const EventSpec race = fleet.event(RideMode::scratch, now + 100);
  bot->plan({race}, now, true, 1);
  NetBotTestAccess::enter(*bot, now + 50);
  EventSpec early = bot->event();
  early.startedEarly = now + 80;
  EventSpec other = fleet.event(RideMode::points, now + 100);
  other.startedEarly = now + 70;
  bot->adoptEarlyStart(other);
  EXPECT_FALSE(bot->event().startedEarly);
  bot->adoptEarlyStart(early);
  EXPECT_EQ(bot->event().startedEarly, now + 80);

  bot->mark({Bytes(32, 1)});
  EXPECT_TRUE(bot->raceBrain().marked.contains(Bytes(32, 1)));
  bot->withdraw();
  EXPECT_TRUE(bot->retired());
  EXPECT_EQ(bot->node()->channel(), 0);
}

TEST(NetBotCard, TheCardSaysItIsABot) {
  const Identity id = identity(20, 4242);
  BotRecord r = record("Qwzx Bot", BotStyle::timeTrialist);
  r.cast.reset();
  const PeerCard card = NetBot::card(r, id, 3.5, "operator-1", "main", std::nullopt, std::nullopt);
  const double mass = NetBot::bodyMass(BotStyle::timeTrialist, id, false);
  EXPECT_EQ(card.name, "Qwzx Bot");
  EXPECT_EQ(card.flag, "se");
  EXPECT_EQ(card.role, PeerCard::Role::rider);
  EXPECT_EQ(card.app, "tavik-bot/1.0");
  EXPECT_EQ(card.network, "main");
  EXPECT_EQ(card.pow, 4242u);
  EXPECT_EQ(card.bot, true);
  EXPECT_EQ(card.botOperator, "operator-1");
  EXPECT_EQ(card.botStyle, "time-trialist");
  EXPECT_EQ(card.botWkg, 3.5);
  EXPECT_EQ(card.category, std::string(1, RiderCategories::letter(RiderCategories::of(3.5 * mass, mass))));
  EXPECT_EQ(card.massKg, 2 * std::llround((mass + 9) / 2));
  EXPECT_EQ(card.helmet, 0xD8DEE8u);
  EXPECT_EQ(card.skin, 0xB9C2D3u);
  EXPECT_EQ(card.bike, card.jersey);
  EXPECT_FALSE(card.ageBand);
  EXPECT_FALSE(card.botFill);
  EXPECT_FALSE(card.botSlot);
  EXPECT_FALSE(card.gender);
  EXPECT_FALSE(card.categoryPoints);

  // Without cast or profile the kit comes from the name: same name, same kit.
  const std::int64_t h = hashValueStable("Qwzx Bot");
  EXPECT_EQ(card.jersey, Kit::colors()[static_cast<std::size_t>(h % 16)]);
  EXPECT_EQ(card.pattern, JerseyPattern::classic()[static_cast<std::size_t>(h % 6)].rawValue());
  EXPECT_EQ(card.accent, 0xFFFFFFu);
  const PeerCard twin = NetBot::card(r, identity(21), 3.5, "operator-1", "main", std::nullopt, std::nullopt);
  EXPECT_EQ(twin.jersey, card.jersey);
  EXPECT_EQ(twin.pattern, card.pattern);
}

TEST(NetBotCard, CastComesBeforeProfileAndTurboRidesDark) {
  const CastMember& withProfile = *std::find_if(BotCast::all().begin(), BotCast::all().end(),
                                                [](const CastMember& m) { return m.profile.has_value(); });
  BotRecord r = record(withProfile.name(), withProfile.style);
  r.cast = withProfile.id;
  r.profile = withProfile.profile;
  const PeerCard card = NetBot::card(r, identity(22), 3, "op", "main", std::nullopt, std::nullopt);
  EXPECT_EQ(card.jersey, withProfile.jersey);
  EXPECT_EQ(card.pattern, withProfile.pattern);
  EXPECT_EQ(card.botCast, withProfile.id);

  for (const CastMember& m : BotCast::all()) {
    if (!m.profile) continue;
    const auto profile = BotProfile::find(*m.profile);
    if (!profile) continue;
    BotRecord p = record("Nobody In Particular", m.style);
    p.profile = m.profile;
    const PeerCard byProfile = NetBot::card(p, identity(23), 3, "op", "main", std::nullopt, std::nullopt);
    EXPECT_EQ(byProfile.jersey, profile->colorHex);
    EXPECT_EQ(byProfile.pattern, profile->pattern.rawValue());
    EXPECT_EQ(byProfile.accent, profile->team == "Turbo" ? 0x1A1A22u : 0xFFFFFFu) << *m.profile;
  }
}

TEST(NetBotCard, MassRoundsToEvenKilogramsAndAgesToBands) {
  // Find keys whose body mass is 72 and 56 kg, and a woman of 71 kg.
  struct Case {
    BotStyle style;
    bool woman;
    double mass;
    std::int64_t massKg;
  };
  for (const Case& c : {Case{BotStyle::rouleur, false, 72, 82}, Case{BotStyle::climber, false, 56, 66},
                        Case{BotStyle::rouleur, true, 71, 80}}) {
    std::optional<Identity> found;
    for (int i = 0; i < 4000 && !found; ++i) {
      Identity::Seed seed{};
      seed[0] = static_cast<std::uint8_t>(i);
      seed[1] = static_cast<std::uint8_t>(i >> 8);
      const Identity id(seed, 1);
      if (NetBot::bodyMass(c.style, id, c.woman) == c.mass) found = id;
    }
    ASSERT_TRUE(found) << c.mass;
    BotRecord r = record("Kit Bot", c.style);
    r.gender = c.woman ? RiderGender::woman : RiderGender::man;
    EXPECT_EQ(NetBot::card(r, *found, 3, "op", "main", std::nullopt, std::nullopt).massKg, c.massKg)
        << c.mass;
  }
  const BotRecord r = record();
  EXPECT_EQ(NetBot::card(r, identity(24), 3, "op", "main", 29, std::nullopt).ageBand, "U30");
  EXPECT_EQ(NetBot::card(r, identity(24), 3, "op", "main", 70, std::nullopt).ageBand, "70+");
  EXPECT_EQ(NetBot::card(r, identity(24), 3, "op", "main", 45, std::nullopt).ageBand, "40-49");
}

TEST(NetBotCard, AFillBotsCardCarriesClaimsOthersCanCheck) {
  EventSpec race;
  race.mode = RideMode::scratch;
  race.mapID = MapLibrary::multiplayer().front().id;
  race.laps = 3;
  race.start = now;
  race.category = RiderCategory::c;
  // A race whose key starts with a zero digit keeps it.
  while (race.race64() >> 60 != 0) ++race.nonce;
  const std::vector<FieldFill::Slot> slots = FieldFill::slots(race);
  ASSERT_FALSE(slots.empty());
  const FieldFill::Slot slot = slots.front();
  const Identity id = identity(25);
  const BotRecord fill = NetBot::fillRecord(slot, id);
  EXPECT_EQ(fill.key, base64(id.exported()));
  EXPECT_EQ(fill.name, slot.member.first + " Bot");
  EXPECT_EQ(fill.flag, slot.member.flag);
  EXPECT_EQ(fill.style, slot.member.style);
  EXPECT_EQ(fill.seed, 0.5);
  EXPECT_EQ(fill.profile, slot.member.profile);
  EXPECT_EQ(fill.gender, slot.member.gender);
  EXPECT_EQ(fill.cast, slot.member.id);

  const std::int64_t age = NetBot::fillAge(slot.member);
  EXPECT_EQ(age, hashValueStable(slot.member.id + "|age") % 44 + 22);
  EXPECT_GE(age, 22);
  EXPECT_LE(age, 65);

  const PeerCard card = NetBot::card(fill, id, slot.wkg, "op", "main", age, NetBot::Fill{race, slot});
  ASSERT_TRUE(card.botFill);
  EXPECT_EQ(card.botFill->size(), 16u);
  EXPECT_EQ(card.botFill->front(), '0');
  EXPECT_EQ(*card.botFill, FieldFill::tag(race.race64()));
  EXPECT_EQ(card.botSlot, slot.index);
  EXPECT_EQ(card.category, std::string(1, RiderCategories::letter(slot.category)));
  EXPECT_TRUE(FieldFill::isGenuine(card, race));
}

FieldRider onRoad(std::uint8_t fill, double s, std::int64_t line = -1) {
  FieldRider rider;
  rider.key = Bytes(32, fill);
  rider.line = line;
  rider.s = s;
  rider.speed = 10;
  return rider;
}

TEST(NetBotStep, ThePenHoldsTheBotUntilItsStart) {
  Fleet fleet;
  auto bot = fleet.make(identity(40));
  const EventSpec race = fleet.event(RideMode::scratch, now + 100);
  bot->plan({race}, now, true, 1);
  const double at = bot->planned()->at;
  EXPECT_TRUE(bot->step(0.1, at, {}, std::nullopt).empty());
  ASSERT_EQ(bot->activity(), BotActivity::pen);
  EXPECT_DOUBLE_EQ(bot->power(), 0.45 * bot->brain().ftp);
  EXPECT_EQ(bot->cadence(), 70);
  EXPECT_EQ(bot->speed(), 0);
  EXPECT_TRUE(bot->node()->channel() != 0 || bot->lap().design().index == 0);
  bot->step(0.1, race.start - 0.05, {}, std::nullopt);
  EXPECT_EQ(bot->activity(), BotActivity::pen);
  bot->step(0.1, race.start, {}, std::nullopt);
  EXPECT_EQ(bot->activity(), BotActivity::racing);
  EXPECT_EQ(bot->rider().lap, 0);
  EXPECT_EQ(bot->rider().s, 0);
}

TEST(NetBotStep, WheelsAndGapsOnTheLap) {
  Fleet fleet;
  auto bot = fleet.make(identity(41));
  const double length = bot->lap().length();
  NetBotTestAccess::rider(*bot).s = 10;
  const std::vector<FieldRider> field{onRoad(1, 34), onRoad(2, 36), onRoad(3, 10.5), onRoad(4, length - 10),
                                      onRoad(5, 30, 0)};
  EXPECT_EQ(NetBotTestAccess::gaps(*bot, field, false), (std::vector<double>{24, 26, 0.5, -20}));
  // A rider of another race does not count while racing.
  FieldRider racer = onRoad(6, 20);
  racer.race = 77;
  EXPECT_TRUE(NetBotTestAccess::gaps(*bot, {racer}, true).empty());

  struct Case {
    std::int64_t wheelLane;
    double crosswind;
    std::int64_t goal;
  };
  for (const Case& c : {Case{0, 5, -1}, Case{0, -5, 1}, Case{-2, 5, -2}, Case{1, 0, 1}}) {
    EXPECT_EQ(NetBotTestAccess::laneGoalBehind(*bot, c.wheelLane, c.crosswind), c.goal) << c.crosswind;
  }
}

TEST(NetBotStep, LanesMoveSlowlyAndTimeTrialsNeverDraft) {
  Fleet fleet;
  auto bot = fleet.make(identity(42));
  double t = now;
  for (int i = 0; i < 600; ++i) {
    const double before = bot->laneNow();
    bot->step(0.1, t += 0.1, {}, std::nullopt);
    EXPECT_LE(std::abs(bot->laneNow() - before), 0.11 + 1e-9);
  }
  EventSpec tt = fleet.event(RideMode::timeTrial, now + 100);
  auto rider = fleet.make(identity(43));
  rider->plan({tt}, now, true, 1);
  int racing = 0;
  for (t = rider->planned()->at; t < tt.start + 60; t += 0.1) {
    const double ahead = rider->rider().s;
    std::vector<FieldRider> field{onRoad(9, ahead + 3), onRoad(8, ahead + 4)};
    for (auto& other : field) other.race = rider->inRace();
    rider->step(0.1, t, field, std::nullopt);
    if (rider->activity() != BotActivity::racing) continue;
    ++racing;
    EXPECT_FALSE(rider->isDrafting());
    EXPECT_FALSE(NetBotTestAccess::sittingIn(*rider));
  }
  EXPECT_GT(racing, 100);
}

TEST(NetBotStep, ARaceFromPenToFreeRiding) {
  Fleet fleet;
  auto bot = fleet.make(identity(44));
  EventSpec race = fleet.event(RideMode::scratch, now + 40);
  race.laps = 1;
  bot->plan({race}, now, true, 1);
  std::vector<CrossingMsg> crossings;
  double t = bot->planned()->at;
  while (bot->activity() != BotActivity::finished && t < race.start + 7200) {
    for (const auto& c : bot->step(0.25, t += 0.25, {}, std::nullopt)) crossings.push_back(c);
  }
  ASSERT_EQ(bot->activity(), BotActivity::finished);
  ASSERT_TRUE(bot->finishTime());
  ASSERT_GE(crossings.size(), 2u);
  const auto laps = std::count_if(crossings.begin(), crossings.end(),
                                  [](const CrossingMsg& c) { return c.kind == CrossingMsg::Kind::lap; });
  EXPECT_EQ(laps, 1);
  const auto lapLine = std::find_if(crossings.begin(), crossings.end(),
                                    [](const CrossingMsg& c) { return c.kind == CrossingMsg::Kind::lap; });
  EXPECT_EQ(lapLine->lap, 1);
  EXPECT_EQ(lapLine->index, 1);
  EXPECT_EQ(crossings.back().kind, CrossingMsg::Kind::finish);
  EXPECT_EQ(crossings.back().race, race.race(RiderCategory::c).race64());
  EXPECT_EQ(crossings.back().time, *bot->finishTime());
  EXPECT_EQ(crossings, bot->crossings());
  const double raced = t - race.start;
  EXPECT_NEAR(static_cast<double>(NetBotTestAccess::raceSeconds(*bot).size()), raced, 1.01);
  EXPECT_EQ(NetBotTestAccess::resultDue(*bot), t + 1.5);

  bot->step(0.25, t += 0.25, {}, std::nullopt);
  EXPECT_FALSE(bot->resultSent());
  for (int i = 0; i < 8; ++i) bot->step(0.25, t += 0.25, {}, std::nullopt);
  EXPECT_TRUE(bot->resultSent());
  const double done = t - 9 * 0.25;
  while (bot->activity() == BotActivity::finished && t < done + 200)
    bot->step(0.25, t += 0.25, {}, std::nullopt);
  EXPECT_EQ(bot->activity(), BotActivity::freeRide);
  EXPECT_GT(t - done, 120);
  EXPECT_LE(t - done, 120.5);
  EXPECT_FALSE(bot->retired());
}

TEST(NetBotStep, AnEliminatedBotFinishesAndPublishesAtItsNextStep) {
  Fleet fleet;
  auto bot = fleet.make(identity(45));
  EventSpec race = fleet.event(RideMode::elimination, now + 40);
  race.laps = 5;
  bot->plan({race}, now, true, 1);
  double t = race.start;
  bot->step(0.1, bot->planned()->at, {}, std::nullopt);
  bot->step(0.1, t += 0.1, {}, std::nullopt);
  ASSERT_EQ(bot->activity(), BotActivity::racing);
  Standing own;
  own.id = bot->keyHex();
  own.position = 9;
  own.eliminatedOnLap = 1;
  const std::vector<Standing> standings{own};
  bot->step(0.1, t += 0.1, {}, standings);
  EXPECT_EQ(bot->activity(), BotActivity::finished);
  EXPECT_EQ(bot->eliminatedOnLap(), 1);
  EXPECT_FALSE(bot->resultSent());
  bot->step(0.1, t += 0.1, {}, standings);
  EXPECT_TRUE(bot->resultSent());
  EXPECT_FALSE(bot->place());
}

TEST(NetBotStep, GroupRidesEndAndFollowTheirLeader) {
  Fleet fleet;
  auto bot = fleet.make(identity(46));
  EventSpec group = fleet.event(RideMode::groupRide, now + 30);
  group.minutes = 20;
  bot->plan({group}, now, true, 1);
  double t = bot->planned()->at;
  bot->step(0.5, t, {}, std::nullopt);
  ASSERT_EQ(bot->activity(), BotActivity::pen);
  while (bot->activity() != BotActivity::freeRide && t < group.start + 4000)
    bot->step(0.5, t += 0.5, {}, std::nullopt);
  EXPECT_GT(t - group.start, 1800);
  EXPECT_LE(t - group.start, 1800.5);

  // The speed scale against the scripted leader.
  auto rider = fleet.make(identity(47));
  rider->plan({group}, now, true, 1);
  rider->step(0.5, group.start - 1, {}, std::nullopt);
  rider->step(0.5, group.start, {}, std::nullopt);
  ASSERT_EQ(rider->activity(), BotActivity::group);
  const auto trace = RideLeader::trace(group);
  const double leader = trace->at(600).distance;
  const double length = rider->lap().length();
  auto place = [&](double progress) {
    NetBotTestAccess::rider(*rider).lap = static_cast<std::int64_t>(progress / length);
    NetBotTestAccess::rider(*rider).s = std::fmod(progress, length);
  };
  place(leader + 120);
  EXPECT_DOUBLE_EQ(NetBotTestAccess::speedScale(*rider, 600), 0.7);
  place(leader - 110);
  EXPECT_NEAR(NetBotTestAccess::speedScale(*rider, 600), 1.4, 1e-9);
  place(leader + 20);
  EXPECT_DOUBLE_EQ(NetBotTestAccess::speedScale(*rider, 600), 1);
}

TEST(NetBotStep, TwoDevicesRunningOneBotRideAlike) {
  Fleet fleet;
  auto one = fleet.make(identity(48));
  auto two = fleet.make(identity(48));
  double t = now;
  for (int i = 0; i < 3000; ++i) {
    t += 0.1;
    one->step(0.1, t, {}, std::nullopt);
    two->step(0.1, t, {}, std::nullopt);
  }
  EXPECT_EQ(one->rider(), two->rider());
  EXPECT_EQ(one->power(), two->power());
  EXPECT_EQ(one->laneNow(), two->laneNow());
}

TEST(NetBotStep, ARetiredBotDoesNothing) {
  Fleet fleet;
  auto bot = fleet.make(identity(49));
  bot->withdraw();
  const LapRider before = bot->rider();
  EXPECT_TRUE(bot->step(0.1, now + 1, {}, std::nullopt).empty());
  EXPECT_EQ(bot->rider(), before);
  EXPECT_EQ(bot->node()->channel(), 0);
}

TEST(NetBotPresence, BestEfforts) {
  struct Case {
    std::vector<double> values;
    std::int64_t n;
    double best;
  };
  const Case cases[] = {{{1, 2, 3, 4}, 2, 3.5},   {{5}, 1, 5},    {{}, 1, 0},
                        {{1, 2}, 3, 0},           {{1, 2}, 0, 0}, {{4, 1, 1, 1, 9}, 1, 9},
                        {{4, 1, 1, 1, 2}, 2, 2.5}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(NetBot::best(c.values, c.n), c.best) << c.n;
}

TEST(NetBotPresence, TheStateOfABotInThePen) {
  Fleet fleet;
  auto bot = fleet.make(identity(30));
  const EventSpec race = fleet.event(RideMode::scratch, now + 100);
  bot->plan({race}, now, true, 1);
  NetBotTestAccess::enter(*bot, now + 50);
  auto pen = NetBotTestAccess::power(0.45 * bot->ftp());
  pen.reserve = 0.5;
  NetBotTestAccess::ride(*bot, pen);
  const auto state = NetBotTestAccess::presence(*bot, -50, now + 50);
  ASSERT_TRUE(state);
  const auto& lap = bot->lap();
  EXPECT_EQ(state->seq, 1u);
  EXPECT_EQ(state->sentAt, RiderState::stamp(now + 50));
  EXPECT_EQ(state->map, lap.design().index);
  EXPECT_EQ(state->mode, RideModes::raw(RideMode::scratch));
  EXPECT_EQ(state->race, race.race(RiderCategory::c).race64());
  EXPECT_EQ(state->lap, 0);  // -1 in the pen, clamped
  EXPECT_FLOAT_EQ(state->progress, static_cast<float>(lap.mainEquivalent(-1, bot->rider().s) - lap.length()));
  EXPECT_TRUE(state->flags.contains(RiderState::Flags::inPen));
  EXPECT_FALSE(state->flags.contains(RiderState::Flags::sprinting));
  EXPECT_EQ(state->matches, 128);  // 127.5 rounds up
  EXPECT_FLOAT_EQ(state->raceTime, -50);
  EXPECT_EQ(state->power, std::lround(0.45 * bot->ftp()));
  EXPECT_FALSE(state->ready);
  EXPECT_EQ(NetBotTestAccess::presence(*bot, -49, now + 51)->seq, 2u);
  NetBotTestAccess::setSeq(*bot, 0xFFFFFFFF);
  EXPECT_EQ(NetBotTestAccess::presence(*bot, -48, now + 52)->seq, 0u);
}

TEST(NetBotPresence, SprintingFlagsFollowTheTacticOrThePower) {
  Fleet fleet;
  auto bot = fleet.make(identity(31));
  NetBotTestAccess::setFTP(*bot, 1000);
  auto hard = NetBotTestAccess::power(1500);
  NetBotTestAccess::ride(*bot, hard);
  EXPECT_TRUE(NetBotTestAccess::presence(*bot, 0, now)->flags.contains(RiderState::Flags::sprinting));
  hard.tactic = RaceTactic::tempo;
  NetBotTestAccess::ride(*bot, hard);
  EXPECT_FALSE(NetBotTestAccess::presence(*bot, 0, now)->flags.contains(RiderState::Flags::sprinting));
  auto sprint = NetBotTestAccess::power(100);
  sprint.tactic = RaceTactic::sprint;
  sprint.finishTime = 900;
  NetBotTestAccess::ride(*bot, sprint);
  const auto state = NetBotTestAccess::presence(*bot, 0, now);
  EXPECT_TRUE(state->flags.contains(RiderState::Flags::sprinting));
  EXPECT_TRUE(state->flags.contains(RiderState::Flags::finished));
  EXPECT_EQ(bot->asField().sprinting, true);
  EXPECT_EQ(bot->asField().finished, true);
}

TEST(NetBotPresence, AsFieldShowsWhereTheBotIs) {
  Fleet fleet;
  auto bot = fleet.make(identity(32));
  const FieldRider field = bot->asField();
  EXPECT_EQ(field.key, bot->key());
  EXPECT_EQ(field.line, bot->rider().line);
  EXPECT_EQ(field.s, bot->rider().s);
  EXPECT_EQ(field.lane, std::lround(bot->laneNow()));
  EXPECT_FLOAT_EQ(field.across, static_cast<float>(bot->laneNow() * 1.6));
  EXPECT_EQ(field.race, 0u);
  EXPECT_FALSE(field.inPen);
  EXPECT_FALSE(field.isPerson);
  EXPECT_DOUBLE_EQ(field.progress, bot->lap().mainEquivalent(-1, bot->rider().s));
  EXPECT_FALSE(field.slot);
}

TEST(NetBotPresence, ResultsArePublishedOnceWithThePlaceOfAFinisher) {
  Fleet fleet;
  RiderState onMap;
  onMap.map = 3;
  auto& listener = fleet.sim.add(std::nullopt, "Listener");
  listener.node->setLocal(onMap);
  Identity::Seed seed{};
  seed.fill(33);
  const Identity plain(seed, 0);
  auto bot = fleet.make(Identity(seed, Identity::findNonce(plain.publicKey(), PeerSim::testPowBits)), 2.8,
                        record(), std::nullopt, std::nullopt, 29);
  bot->node()->setLocal(onMap);
  bot->node()->start();
  fleet.sim.linkAll();

  const EventSpec race = fleet.event(RideMode::scratch, now + 100);
  bot->plan({race}, now, true, 1);
  NetBotTestAccess::enter(*bot, now + 50);
  std::vector<double> seconds(10, 200);
  seconds[3] = 300;
  auto finished = NetBotTestAccess::power(180);
  finished.finishTime = 1234.5;
  finished.raceSeconds = seconds;
  NetBotTestAccess::ride(*bot, finished);
  Standing own;
  own.id = bot->keyHex();
  own.position = 4;
  own.points = 12;
  NetBotTestAccess::publishResult(*bot, std::vector<Standing>{own});
  NetBotTestAccess::publishResult(*bot, std::vector<Standing>{own});
  EXPECT_TRUE(bot->resultSent());
  EXPECT_EQ(bot->place(), 4);
  fleet.sim.run(2);

  const auto results = listener.seen<NetEvent::Result>();
  ASSERT_EQ(results.size(), 1u);
  const ResultMsg& msg = results[0].msg;
  EXPECT_EQ(msg.race, race.race(RiderCategory::c).race64());
  EXPECT_EQ(msg.map, bot->mapID());
  EXPECT_EQ(msg.mode, RideModes::wireName(RideMode::scratch));
  EXPECT_EQ(msg.name, bot->name());
  EXPECT_EQ(msg.category, "C");
  EXPECT_EQ(msg.time, 1234.5);
  EXPECT_EQ(msg.laps, 0);
  EXPECT_EQ(msg.place, 4);
  EXPECT_EQ(msg.points, 12);
  EXPECT_EQ(msg.avgPower, 210);
  EXPECT_EQ(msg.best20, 0);
  EXPECT_EQ(msg.best5, 0);
  EXPECT_EQ(msg.bot, true);
  EXPECT_EQ(msg.ageBand, "U30");
  EXPECT_FALSE(msg.gender);
}

TEST(NetBotPresence, AnEliminatedBotHasNoTimeAndNoPlace) {
  Fleet fleet;
  auto bot = fleet.make(identity(34));
  EventSpec race = fleet.event(RideMode::elimination, now + 100);
  bot->plan({race}, now, true, 1);
  NetBotTestAccess::enter(*bot, now + 50);
  auto out = NetBotTestAccess::power(150);
  out.eliminatedOnLap = 2;
  NetBotTestAccess::ride(*bot, out);
  Standing own;
  own.id = bot->keyHex();
  own.position = 7;
  NetBotTestAccess::publishResult(*bot, std::vector<Standing>{own});
  EXPECT_FALSE(bot->place());
  EXPECT_TRUE(bot->resultSent());

  // Outside races nothing is published.
  auto rider = fleet.make(identity(35));
  NetBotTestAccess::publishResult(*rider, std::nullopt);
  EXPECT_FALSE(rider->resultSent());
}

TEST(NetBotPresence, ThumbsUpGoOnlyToPersonsCloseByAndRarely) {
  Fleet fleet;
  auto bot = fleet.make(identity(36));
  const double s = bot->rider().s;
  FieldRider near = onRoad(1, s + 30);
  FieldRider far = onRoad(2, s - 70);
  FieldRider onFork = onRoad(3, s + 30, 0);
  const FieldRider bot2 = onRoad(4, s + 10);
  for (FieldRider* person : {&near, &far, &onFork}) person->isPerson = true;
  std::vector<std::optional<Bytes>> given;
  double t = now;
  for (int i = 0; i < 20000; ++i, t += 1) {
    if (auto key = bot->maybeThumbs({far, onFork, bot2, near}, t)) given.push_back(key);
  }
  ASSERT_FALSE(given.empty());
  for (const auto& key : given) EXPECT_EQ(key, near.key);
  // At most one per 300 s: 20,000 s allow at most 66.
  EXPECT_LE(given.size(), 66u);
  EXPECT_FALSE(bot->maybeThumbs({}, t + 1000));
}

}  // namespace
}  // namespace tavik
