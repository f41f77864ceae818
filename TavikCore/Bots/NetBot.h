#pragma once
// A computer rider that takes part in the game network like a person: its own
// proof-of-work identity, its own peer node and a published card that says it
// is a bot. It lives on a home map, rides free laps there, decides for itself
// which races and group rides of the calendar to join, lines up in the pen,
// and goes back to free riding afterwards.
//
// Every choice a bot makes comes from its own generator seeded by its key, or
// from stable hashes of its key and the event, so every device that runs the
// same bot sees it decide the same way. A bot is used from one thread at a
// time and has no lock of its own.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Bots/BotBrain.h"
#include "TavikCore/Bots/BotRoster.h"
#include "TavikCore/Bots/FieldFill.h"
#include "TavikCore/Bots/FieldRider.h"
#include "TavikCore/Bots/RaceBrain.h"
#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Peer/PeerNode.h"
#include "TavikCore/Race/EventSpec.h"
#include "TavikCore/Race/LapRider.h"
#include "TavikCore/Race/ScriptedTrace.h"
#include "TavikCore/Race/Standing.h"
#include "TavikCore/Racing/AgeBand.h"
#include "TavikWire/Messages/CrossingMsg.h"

namespace tavik {

enum class BotActivity { freeRide, pen, racing, finished, group };

// The raw values are the texts shown for each activity and also its stored form.
template <>
struct EnumTraits<BotActivity> {
  static constexpr std::string_view what = "bot activity";
  static constexpr std::array<EnumCase<BotActivity>, 5> cases{{{BotActivity::freeRide, "Free ride"},
                                                               {BotActivity::pen, "In the pen"},
                                                               {BotActivity::racing, "Racing"},
                                                               {BotActivity::finished, "Finished"},
                                                               {BotActivity::group, "Group ride"}}};
};

class NetBot {
 public:
  // A fill bot's race and the place it fills.
  struct Fill {
    EventSpec event;
    FieldFill::Slot slot;
    friend bool operator==(const Fill&, const Fill&) = default;
  };
  // The event chosen next and the network time at which to enter it.
  struct Planned {
    EventSpec event;
    double at = 0;
    friend bool operator==(const Planned&, const Planned&) = default;
  };
  // The bot has nowhere to ride: no home map and no multiplayer map, or a
  // lap without length.
  struct NoLap : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  static constexpr std::size_t decidedKept = 40;
  static constexpr double lobby = 600;     // seconds before a start an event is looked at
  static constexpr double penBehind = 25;  // metres behind the leader when joining a group ride late
  static constexpr std::string_view app = "tavik-bot/1.0";

  // `now` and every `netNow` are network time, seconds since 1970. The node
  // must already be set up for the identity and the card. Throws NoLap.
  NetBot(BotRecord record, Identity identity, std::shared_ptr<PeerNode> node, double wkg, std::string homeMap,
         PeerCard card, double now, std::optional<Fill> fill = std::nullopt);

  // One step of `dt` seconds at network time `netNow`, seeing the riders of
  // its map and the latest standings of its race; gives the line crossings
  // made in the step (only while racing), each already published.
  std::vector<CrossingMsg> step(double dt, double netNow, const std::vector<FieldRider>& field,
                                const std::optional<std::vector<Standing>>& standings);
  // Picks the next event to ride, if any; `racing` and `turnout` come from
  // the fleet settings. Each event is decided once.
  void plan(const std::vector<EventSpec>& events, double netNow, bool racing, double turnout);
  // Takes over an early start announced for the event being ridden.
  void adoptEarlyStart(const EventSpec& event);
  // Stops for good and clears the bot's presence.
  void withdraw();
  // The riders the race brain watches.
  void mark(std::set<Bytes> keys);

  // Gives a thumbs-up now and then to a person riding close by: the key of
  // the rider thumbed, or none. At most one in 300 s.
  std::optional<Bytes> maybeThumbs(const std::vector<FieldRider>& riders, double netNow);
  // The bot as other bots see it.
  FieldRider asField() const;
  // The best mean of `n` consecutive values; 0 for fewer values or n < 1.
  static double best(const std::vector<double>& values, std::int64_t n);

  // The fork ids of the lap where the bot rides the alternative, on a lap.
  std::set<std::int64_t> forkChoices(std::int64_t lapNumber) const;

  static double bodyMass(BotStyle style, const Identity& identity, bool woman);
  static PeerCard card(const BotRecord& record, const Identity& identity, double wkg,
                       const std::string& operatorID, const std::string& network,
                       std::optional<std::int64_t> age, const std::optional<Fill>& fill);
  static BotRecord fillRecord(const FieldFill::Slot& slot, const Identity& identity);
  static std::int64_t fillAge(const CastMember& member);

  const BotRecord& record() const { return record_; }
  const Identity& identity() const { return identity_; }
  const std::shared_ptr<PeerNode>& node() const { return node_; }
  BotStyle style() const { return style_; }
  double wkg() const { return wkg_; }
  double bodyMass() const { return bodyMass_; }
  RiderCategory category() const { return category_; }
  const std::string& homeMap() const { return homeMap_; }
  const PeerCard& card() const { return card_; }
  std::optional<RiderGender> gender() const { return gender_; }
  std::optional<AgeBand> ageBand() const { return ageBand_; }
  const BotTraits& traits() const { return traits_; }
  const std::optional<CastMember>& cast() const { return cast_; }
  const std::optional<Fill>& fill() const { return fill_; }
  const BotBrain& brain() const { return brain_; }
  const RaceBrain& raceBrain() const { return raceBrain_; }
  std::optional<RaceTactic> tactic() const { return tactic_; }
  bool retired() const { return retired_; }
  const MapLap& lap() const { return *lap_; }
  const BotTerrain& terrain() const { return terrain_; }
  const LapRider& rider() const { return rider_; }
  BotActivity activity() const { return activity_; }
  const EventSpec& event() const { return event_; }
  const std::optional<Planned>& planned() const { return planned_; }
  double power() const { return power_; }
  double cadence() const { return cadence_; }
  const std::vector<CrossingMsg>& crossings() const { return crossings_; }
  std::optional<double> finishTime() const { return finishTime_; }
  std::optional<std::int64_t> eliminatedOnLap() const { return eliminatedOnLap_; }
  bool resultSent() const { return resultSent_; }
  std::optional<std::int64_t> place() const { return place_; }
  const Bytes& key() const { return key_; }
  const std::string& keyHex() const { return keyHex_; }

  // Derived values.
  double mass() const { return bodyMass_ + 9; }  // with a 9 kg bike
  double ftp() const { return wkg_ * bodyMass_; }
  double speed() const { return rider_.speed; }
  std::int64_t lapNumber() const { return rider_.lap; }
  double laneNow() const { return laneF_; }
  bool isDrafting() const { return drafting_; }
  double matches() const { return brain_.matches(); }
  const std::string& name() const { return record_.name; }
  std::optional<EventSpec> plannedEvent() const;
  const std::string& mapID() const { return lap_->design().id; }
  std::uint64_t inRace() const;

  // Since when a fill bot's place has not been wanted; kept by the engine.
  std::optional<double> unwantedSince;

 private:
  friend class NetBotTestAccess;  // tests enter events without the ride step

  void enter(double netNow);
  // Another rider on the bot's line and how far ahead of it it is.
  struct Other {
    const FieldRider* rider = nullptr;
    double gap = 0;  // metres; negative behind
  };
  struct Road {
    double grade = 0;
    double climbLength = 0;
    double climbDone = 0;
    bool onSprint = false;
  };
  // One ride step along the lap; gives the crossings made while racing.
  std::vector<CrossingMsg> ride(double dt, double raceTime, const std::vector<FieldRider>& field, bool racing,
                                bool group);
  Road readRoad() const;
  std::vector<Other> othersOn(const std::vector<FieldRider>& field, bool racing) const;
  void chooseLane(const std::optional<Other>& wheel, double crosswind);
  std::optional<RacePlan> racePlan(double raceTime, const Road& road, double distance,
                                   const std::vector<FieldRider>& field, const std::optional<Other>& wheel);
  void moveAcross(double dt, const std::vector<Other>& others);
  std::optional<double> hold(const std::vector<Other>& others, double grade, double drag);
  double speedScale(double raceTime) const;
  std::vector<CrossingMsg> record(double dt, double raceTime, double before, bool lapped);
  void ridePen(double raceTime);
  void checkEliminated(const std::optional<std::vector<Standing>>& standings, double netNow);
  // Watts to ride at `v` m/s on a grade with a drag factor.
  double wattsAt(double v, double grade, double drag) const;
  // The presence state of a step, handed to the node.
  void sendState(double raceTime, double netNow);
  // The result of a race, published once.
  void publishResult(const std::optional<std::vector<Standing>>& standings);
  std::optional<RiderState> presence(double raceTime, double netNow);
  double progress() const;
  void placeInPen();
  void backToFreeRide(double netNow);
  void ride(const RouteDesign& design);
  EventSpec freeRide(double at) const;
  std::optional<EventSpec> candidate(EventSpec event) const;
  bool worthLookingAt(const EventSpec& event, double netNow) const;
  void decide(std::uint64_t race);

  BotRecord record_;
  Identity identity_;
  std::shared_ptr<PeerNode> node_;
  BotStyle style_;
  double wkg_;
  double bodyMass_ = 0;
  RiderCategory category_ = RiderCategory::d;
  std::string homeMap_;
  PeerCard card_;
  std::optional<RiderGender> gender_;
  std::optional<AgeBand> ageBand_;
  BotTraits traits_;
  std::optional<CastMember> cast_;
  std::optional<Fill> fill_;
  Bytes key_;
  std::string keyHex_;
  SeededRNG rng_;
  BotBrain brain_;
  RaceBrain raceBrain_;
  std::optional<RaceTactic> tactic_;
  bool retired_ = false;
  std::shared_ptr<const MapLap> lap_;
  BotTerrain terrain_;
  LapRider rider_;
  BotActivity activity_ = BotActivity::freeRide;
  EventSpec event_;
  std::optional<Planned> planned_;
  double power_ = 0;
  double cadence_ = 0;
  std::vector<CrossingMsg> crossings_;
  std::optional<double> finishTime_;
  std::optional<std::int64_t> eliminatedOnLap_;
  bool resultSent_ = false;
  std::optional<std::int64_t> place_;
  double power3_ = 0;
  double laneF_ = 0;
  std::int64_t laneGoal_ = 0;
  double lastLaneMove_ = -100;
  double nextLaneIdea_ = 0;
  bool drafting_ = false;
  bool sittingIn_ = false;
  double t_ = 0;
  std::optional<double> doneAt_;
  std::optional<double> resultDue_;
  std::vector<double> raceSeconds_;
  struct Second {
    double p = 0;  // joules
    double t = 0;  // seconds
  } second_;
  std::optional<ScriptedTrace> leaderTrace_;
  std::vector<std::uint64_t> decided_;
  double lastThumbs_ = -1e9;
  std::uint32_t seq_ = 0;
};

}  // namespace tavik
