#pragma once
// One computer rider of a solo ride or race. Each sub-step it chooses its
// power from its specialty, the terrain, its reserve, the difficulty and the
// rider's position, makes its tactical moves (attack, cover the rider's
// attack, lead a teammate out, crack, fire a power-up) and moves itself by the
// ride physics behind whoever shelters it. Every random draw comes from its
// own seeded generator, so a ride replays exactly from its seeds.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Courses/Course.h"
#include "TavikCore/Racing/Drafting.h"
#include "TavikCore/Racing/PowerUp.h"
#include "TavikCore/Racing/RaceSegment.h"
#include "TavikCore/Ride/SeededRNG.h"
#include "TavikCore/Roster/BotProfile.h"
#include "TavikCore/Settings/EnumTraits.h"
#include "TavikCore/Setup/RideSetup.h"

namespace tavik {

class BotRider {
 public:
  enum class Mode { sittingIn, attacking, covering, cracked, leadingOut, sprinting, boosted };

  // What one sub-step shows every bot; built once per sub-step by the ride.
  struct StepContext {
    const Course& course;
    double ftp = 0;   // the rider's threshold; every bot's strength is relative to it
    double mass = 0;  // kilograms in the bot's physics step
    Difficulty difficulty = Difficulty::matched;
    double raceTime = 0;  // at the end of this sub-step
    double userDistance = 0;
    bool finalSprint = true;
    const std::vector<RiderPosition>& riders;  // start-of-step positions, for drafting
    bool userAttacking = false;
    const std::vector<RaceSegment>& segments;
    std::optional<double> teammateDistance;  // the bot this one leads out, while it races
  };

  struct WrongWay {
    double junction = 0;
    double baseJunction = 0;
    friend bool operator==(const WrongWay&, const WrongWay&) = default;
  };

  BotRider(BotProfile profile, double formationOffset, double courseLength, std::uint64_t seed, double form);

  const std::string& id() const { return profile.id; }

  // One sub-step; true when an attack began in it.
  bool step(double dt, const StepContext& context);
  // Fires the held power-up when the moment suits it; the kind fired, if any.
  std::optional<PowerUp> usePowerUpIfSensible(const StepContext& context);
  // The course now takes `fork`'s alternative and is `newLength` long.
  void reroute(const CourseFork& fork, double newLength);
  void markTrail(double raceTime);
  // Race time at which the bot passed the 10 m mark at or below `distance`; NaN when unknown.
  double timeAt(double distance) const;

  // Observed: `onChange` hears each real change of these.
  double distance() const { return distance_; }
  double speed() const { return speed_; }
  double power() const { return power_; }
  std::optional<double> finishTime() const { return finishTime_; }
  bool isAttacking() const { return isAttacking_; }
  Mode mode() const { return mode_; }
  double reserve() const { return reserve_; }
  bool drafting() const { return drafting_; }
  void setDistance(double d) { assign(distance_, d); }
  void setSpeed(double v) { assign(speed_, v); }
  std::function<void()> onChange;

  const BotProfile profile;
  const double formationOffset;
  const double form;
  std::optional<WrongWay> wrongWay;
  std::optional<PowerUp> heldPowerUp;
  std::vector<double> trail;  // race time at each 10 m mark, NaN until reached
  bool justCovered = false;   // one-shot flags the ride reads and clears
  bool justLedOut = false;

  // The reserve a specialty starts with, in joules.
  static double capacity(Specialty specialty);
  // How much harder than `matched` each difficulty rides.
  static double difficultyFactor(Difficulty difficulty);
  // The power this bot can hold for the rider's threshold `ftp`.
  double sustainable(double ftp, Difficulty difficulty) const;

 private:
  struct Spot;  // what the bot sees where it stands

  template <class T>
  void assign(T& field, T value) {
    if (field == value && !isNaN(value)) return;
    field = value;
    if (onChange) onChange();
  }
  template <class T>
  static bool isNaN(const T& value) {
    if constexpr (std::is_floating_point_v<T>) return value != value;
    return false;
  }

  Spot spot(const StepContext& context) const;
  bool chance(double p);
  bool considerAttack(const StepContext& context, const Spot& here);
  void considerCover(const StepContext& context);
  void considerLeadOut(const StepContext& context, const Spot& here);
  double targetPower(const StepContext& context, const Spot& here);
  double terrainFactor(const Spot& here) const;
  double segmentBonus(const StepContext& context) const;
  void burn(double power, const StepContext& context, double dt);

  double distance_ = 0;
  double speed_ = 0;
  double power_ = 0;
  std::optional<double> finishTime_;
  bool isAttacking_ = false;
  Mode mode_ = Mode::sittingIn;
  double reserve_ = 1.0;
  bool drafting_ = false;

  double attackUntil_ = -1;
  double paybackUntil_ = -1;
  double attackBoost_ = 1.0;
  double coverUntil_ = -1;
  double leadOutUntil_ = -1;
  bool leadOutDone_ = false;
  bool crackedUntilRecovered_ = false;
  double boostUntil_ = -1;
  double nextAttackCheck_ = 0;
  double nextCoverCheck_ = 0;
  double phase_ = 0;
  std::int64_t trailIndex_ = -1;
  SeededRNG rng_;
  double capacityJ_ = 0;
  double reserveJ_ = 0;
};

template <>
struct EnumTraits<BotRider::Mode> {
  using M = BotRider::Mode;
  static constexpr std::string_view what = "bot mode";
  static constexpr std::array<EnumCase<M>, 7> cases{{{M::sittingIn, "sittingIn"},
                                                     {M::attacking, "attacking"},
                                                     {M::covering, "covering"},
                                                     {M::cracked, "cracked"},
                                                     {M::leadingOut, "leadingOut"},
                                                     {M::sprinting, "sprinting"},
                                                     {M::boosted, "boosted"}}};
};

}  // namespace tavik
