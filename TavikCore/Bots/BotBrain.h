#pragma once
// How many watts a computer rider puts out each step: its style's wish for
// the road it is on, its race plan or the wheel it holds, daily form,
// fatigue over a race, solo attacks drawn from its own generator, and
// cracking when its anaerobic reserve runs dry.
#include <cstdint>
#include <optional>
#include <string_view>

#include "TavikCore/Bots/BotStyle.h"
#include "TavikCore/Bots/RacePlan.h"
#include "TavikCore/Racing/WPrimeBalance.h"
#include "TavikCore/Ride/SeededRNG.h"

namespace tavik {

struct BotBrain {
  struct Attack {
    double until = 0;   // seconds
    double factor = 0;  // share of threshold
    friend bool operator==(const Attack&, const Attack&) = default;
  };

  BotStyle style = BotStyle::allRounder;
  double ftp = 60;
  double form = 1;
  WPrimeBalance wbal;
  bool cracked = false;
  std::optional<Attack> attack;
  double spent = 0;  // joules of reserve drawn in this race
  double nextLook = 0;
  SeededRNG rng{0};
  double phase = 0;  // radians

  BotBrain(BotStyle style, double ftp, std::uint64_t seed, double form);

  // A rider's form on a day: the same on every device, within [0.97, 1.03).
  static double dailyForm(std::string_view key, std::int64_t day);
  // The share of threshold a style wants in a situation.
  static double intent(BotStyle style, const BotSituation& situation);
  // A draw n/2^53 with n uniform over 0...2^53, both ends included.
  static double unitDraw(SeededRNG& rng);

  double matches() const;
  double threshold() const;
  bool attacking() const { return attack.has_value(); }

  // The watts for one step; at least 40 W (pace riders: see below) and never
  // above a limit of 40 W or more.
  double power(const BotSituation& situation, double dt, double limit, const std::optional<RacePlan>& plan,
               std::optional<double> hold, double followCap);
  void newRace();

 private:
  double pacePower(const BotSituation& situation, double dt, double limit);
  double baseShare(const BotSituation& situation, const std::optional<RacePlan>& plan);
  double wanted(const BotSituation& situation, double f, double threshold,
                const std::optional<RacePlan>& plan, std::optional<double> hold, double followCap) const;
  double crackCheck(double p, double threshold, double reserveShare);
  double decideAttack(const BotSituation& situation, double f);
};

}  // namespace tavik
