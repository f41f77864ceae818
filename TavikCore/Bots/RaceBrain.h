#pragma once
// The race tactics of a computer rider that races as a rider of its own on
// the network: from a reading of the groups on the road, its commitments and
// the moves it has seen it decides what to do next and how hard to ride.
// Every brain draws from its own seeded generator, so two devices that feed
// it the same situations get the same race.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "TavikCore/Bots/BotStyle.h"
#include "TavikCore/Bots/BotTraits.h"
#include "TavikCore/Bots/RacePlan.h"
#include "TavikCore/Bots/RaceRead.h"
#include "TavikCore/Racing/RideMode.h"
#include "TavikCore/Ride/SeededRNG.h"

namespace tavik {

class RaceBrain {
 public:
  // What the owner sees on each call; metres along the race, seconds.
  struct Situation {
    double t = 0;  // race time
    RideMode mode = RideMode::scratch;
    double grade = 0;  // percent
    double climbLength = 0;
    double climbDone = 0;
    bool onSprint = false;
    double toFinish = 0;
    double total = 0;
    std::optional<double> toLapLine;  // elimination races
    int lapsLeft = 0;
    double reserve = 1;  // anaerobic reserve, share of capacity
    bool cracked = false;
    RaceRead::Rider me;
    std::vector<RaceRead::Rider> field;  // the other riders
    std::optional<double> wheelGap;      // none with no wheel to follow
  };

  RaceBrain(BotStyle style, BotTraits traits, std::uint64_t seed);

  RacePlan plan(const Situation& situation);

  BotStyle style() const { return style_; }
  const BotTraits& traits() const { return traits_; }
  RaceTactic tactic() const { return tactic_; }
  // Metres before the finish at which the final sprint starts.
  double launch() const { return launch_; }
  // Seconds before a move is answered.
  double reaction() const { return reaction_; }

  // Riders this one holds a grudge against; the owner fills it.
  std::set<Bytes> marked;

 private:
  struct Road;
  struct Pending {
    Bytes key;
    double at = 0;
  };

  double draw();
  RacePlan store(const RacePlan& plan, double until);
  RacePlan think(const Situation& s, const Road& road);
  std::optional<RacePlan> carryOn(const Situation& s, const Road& road);
  std::optional<RaceRead::Rider> spotMove(const Situation& s, const Road& road) const;
  double attackChance(const Situation& s, const RaceRead::Group& group, double done) const;
  void weighMove(const Situation& s, const Road& road, const RaceRead::Rider& mover, double d);
  RacePlan groupRole(const Situation& s, const Road& road);

  bool pullHolds(const Situation& s, const Road& road) const;
  double breakawayFloor(const Situation& s) const;
  double attackFloor() const;
  RacePlan coverPlan() const;
  RacePlan bridgePlan() const;

  BotStyle style_;
  BotTraits traits_;
  RaceTactic tactic_ = RaceTactic::sitIn;
  double until_ = 0;
  double nextThink_ = 0;
  double nextAttackLook_ = 0;
  double nextChaseLook_ = 0;
  double chasingUntil_ = 0;
  double lastAttack_ = -1e9;
  std::optional<Bytes> target_;
  std::map<Bytes, double> seenMoves_;
  SeededRNG rng_;
  double launch_ = 0;
  double reaction_ = 0;
  std::vector<double> paceMemory_;
  std::optional<Pending> pending_;
  RacePlan last_;
};

}  // namespace tavik
