#include "TavikCore/Bots/BotBrain.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "TavikCore/Racing/StableHash.h"

namespace tavik {
namespace {

enum class Road { up, flat, down };

Road roadOf(double grade) {
  if (grade > 2) return Road::up;
  if (grade < -2) return Road::down;
  return Road::flat;
}

// A row of the intent table: racing, group ride, otherwise.
struct Shares {
  double racing;
  double group;
  double solo;
  static Shares formula(double c) { return {0.9 * c, 0.72 * c, 0.76 * c}; }
};

Shares climberShares(const BotSituation& s, Road road) {
  switch (road) {
    case Road::up:
      return Shares::formula(1 + 0.035 * std::min(s.grade, 9.0));
    case Road::flat:
      return {0.81, 0.648, 0.684};
    case Road::down:
      return {0.45, 0.36, 0.38};
  }
  return {};
}

Shares sprinterShares(const BotSituation& s, Road road) {
  if (s.onSprint) return {1.71, 1.044, 1.102};
  switch (road) {
    case Road::up:
      if (s.climbLength > 600) {
        if (s.climbDone > 1000) return {0.747, 0.5976, 0.6308};
        return Shares::formula(0.95 - 0.12 * s.climbDone / 1000);
      }
      return {0.918, 0.7344, 0.7752};
    case Road::flat:
      return {0.873, 0.6984, 0.7372};
    case Road::down:
      return {0.495, 0.396, 0.418};
  }
  return {};
}

Shares rouleurShares(const BotSituation& s, Road road) {
  switch (road) {
    case Road::up:
      return Shares::formula(0.96 - 0.12 * std::min(1.0, s.climbDone / 1500));
    case Road::flat:
      return {0.972, 0.7776, 0.8208};
    case Road::down:
      return {0.63, 0.504, 0.532};
  }
  return {};
}

Shares puncheurShares(const BotSituation& s, Road road) {
  switch (road) {
    case Road::up:
      if (s.climbLength < 1200) return Shares::formula(1.15 + 0.025 * std::min(s.grade, 8.0));
      return {0.9, 0.72, 0.76};
    case Road::flat:
      return {0.855, 0.684, 0.722};
    case Road::down:
      return {0.495, 0.396, 0.418};
  }
  return {};
}

Shares steadyShares(BotStyle style, Road road) {
  const bool tt = style == BotStyle::timeTrialist;
  switch (road) {
    case Road::up:
      return tt ? Shares{0.918, 0.7344, 0.7752} : Shares{0.945, 0.756, 0.798};
    case Road::flat:
      return {0.9, 0.72, 0.76};
    case Road::down:
      return tt ? Shares{0.72, 0.576, 0.608} : Shares{0.54, 0.432, 0.456};
  }
  return {};
}

Shares sharesOf(BotStyle style, const BotSituation& s) {
  const Road road = roadOf(s.grade);
  switch (style) {
    case BotStyle::climber:
      return climberShares(s, road);
    case BotStyle::sprinter:
      return sprinterShares(s, road);
    case BotStyle::rouleur:
      return rouleurShares(s, road);
    case BotStyle::puncheur:
      return puncheurShares(s, road);
    default:
      return steadyShares(style, road);
  }
}

struct Kick {
  double within;  // metres to the finish
  double share;
};

std::optional<Kick> kickOf(BotStyle style) {
  switch (style) {
    case BotStyle::climber:
      return Kick{300, 1.3};
    case BotStyle::sprinter:
      return Kick{350, 1.9};
    case BotStyle::rouleur:
      return Kick{800, 1.2};
    case BotStyle::puncheur:
      return Kick{500, 1.55};
    case BotStyle::timeTrialist:
      return Kick{1000, 1.08};
    case BotStyle::allRounder:
      return Kick{400, 1.45};
    case BotStyle::pace:
      return std::nullopt;
  }
  return std::nullopt;
}

struct AttackRule {
  double factor;
  double shortest;
  double longest;
};

std::optional<AttackRule> attackRule(BotStyle style, const BotSituation& s, double r) {
  switch (style) {
    case BotStyle::climber:
      if (s.grade > 2 && r < 0.35) return AttackRule{1.35, 20, 40};
      break;
    case BotStyle::rouleur:
      if (s.grade <= 2 && r < 0.08) return AttackRule{1.18, 40, 80};
      break;
    case BotStyle::puncheur:
      if (s.grade > 2 && s.climbLength < 1200 && r < 0.5) return AttackRule{1.55, 12, 25};
      break;
    case BotStyle::allRounder:
      if (r < 0.06) return AttackRule{1.25, 20, 40};
      break;
    default:
      break;
  }
  return std::nullopt;
}

constexpr std::uint64_t drawTop = std::uint64_t{1} << 53;

}  // namespace

BotBrain::BotBrain(BotStyle style, double ftp, std::uint64_t seed, double form)
    : style(style),
      ftp(std::max(60.0, ftp)),
      form(style == BotStyle::pace ? 1.0 : form),
      rng(seed),
      phase(static_cast<double>(seed % 1000) / 1000 * 2 * std::numbers::pi) {
  wbal.cp = std::max(50.0, this->ftp * this->form);
  wbal.capacity = wbal.balance = BotStyles::wPrime(style);
}

double BotBrain::dailyForm(std::string_view key, std::int64_t day) {
  const std::int64_t h = std::llabs(hashValueStable(std::string(key) + "|form|" + std::to_string(day)));
  return 0.97 + 0.06 * static_cast<double>(h % 10000) / 10000;
}

double BotBrain::unitDraw(SeededRNG& rng) {
  return static_cast<double>(rng.below(drawTop + 1)) / static_cast<double>(drawTop);
}

double BotBrain::intent(BotStyle style, const BotSituation& s) {
  if (style == BotStyle::pace) {
    if (s.grade > 3) return 1.08;
    if (s.grade < -3) return 0.55;
    return 1.0;
  }
  if (s.group && s.workoutPct) return *s.workoutPct;
  const Shares shares = sharesOf(style, s);
  if (!s.racing) return s.group ? shares.group : shares.solo;
  double share = shares.racing;
  if (auto kick = kickOf(style); kick && s.toFinish && *s.toFinish < kick->within)
    share = std::max(share, kick->share);
  return share;
}

double BotBrain::matches() const {
  return std::clamp(wbal.balance / wbal.capacity, 0.0, 1.0);
}

double BotBrain::threshold() const {
  return ftp * form * std::max(0.85, 1 - 0.015 * spent / wbal.capacity);
}

void BotBrain::newRace() {
  spent = 0;
  cracked = false;
  attack.reset();
}

double BotBrain::pacePower(const BotSituation& situation, double dt, double limit) {
  const double p = std::min(std::max(40.0, limit), ftp * intent(BotStyle::pace, situation));
  wbal.update(p, dt);
  return p;
}

double BotBrain::power(const BotSituation& situation, double dt, double limit,
                       const std::optional<RacePlan>& plan, std::optional<double> hold, double followCap) {
  if (style == BotStyle::pace) return pacePower(situation, dt, limit);
  const double t = threshold();
  wbal.cp = t;
  const double f = baseShare(situation, plan);
  double p = wanted(situation, f, t, plan, hold, followCap);
  p = crackCheck(p, t, wbal.balance / wbal.capacity);
  p = std::max(40.0, std::min(limit, p));
  const double before = wbal.balance;
  wbal.update(p, dt);
  if (situation.racing && wbal.balance < before) spent += before - wbal.balance;
  return p;
}

double BotBrain::baseShare(const BotSituation& situation, const std::optional<RacePlan>& plan) {
  if (situation.racing && plan) {
    BotSituation copy = situation;
    if (plan->tactic != RaceTactic::tempo) copy.toFinish.reset();
    double f = intent(style, copy) * plan->scale;
    if (plan->floor) f = std::max(f, *plan->floor);
    if (plan->cap) f = std::min(f, *plan->cap);
    attack.reset();
    return f;
  }
  const double f = intent(style, situation);
  if (situation.racing) return decideAttack(situation, f);
  attack.reset();
  return f;
}

double BotBrain::wanted(const BotSituation& situation, double f, double t,
                        const std::optional<RacePlan>& plan, std::optional<double> hold,
                        double followCap) const {
  if (!hold) {
    double amplitude = style == BotStyle::timeTrialist ? 0.015 : 0.05;
    if (plan) amplitude /= 2;
    const double wobble = 1 + amplitude * std::sin(situation.t / 37 + phase) +
                          0.4 * amplitude * std::sin(3 * phase + situation.t / 7.3);
    return f * t * wobble;
  }
  const double most = matches() > 0.2 ? followCap : 1.02;
  double p = std::min(std::max(*hold, 0.45 * t), most * t);
  if (plan && plan->cap) p = std::min(p, *plan->cap * t);
  return p;
}

double BotBrain::crackCheck(double p, double t, double reserveShare) {
  if (cracked) {
    if (reserveShare > 0.35) cracked = false;
    return std::min(p, 0.88 * t);
  }
  if (reserveShare < 0.05 && p > t) {
    cracked = true;
    attack.reset();
    return 0.88 * t;
  }
  return p;
}

double BotBrain::decideAttack(const BotSituation& situation, double f) {
  const double now = situation.t;
  if (attack) {
    if (attack->until > now) return std::max(f, attack->factor);
    attack.reset();
  }
  if (now < nextLook) return f;
  if (matches() <= 0.5 || cracked) return f;
  nextLook = now + 20;
  const double r = unitDraw(rng);
  if (style == BotStyle::sprinter || style == BotStyle::timeTrialist) return f;
  const auto rule = attackRule(style, situation, r);
  if (!rule) return f;
  const std::uint64_t n = rng.below(drawTop + 1);
  const double duration =
      n == drawTop ? rule->longest
                   : rule->shortest + (rule->longest - rule->shortest) * static_cast<double>(n) / drawTop;
  attack = Attack{now + duration, rule->factor};
  return std::max(f, rule->factor);
}

}  // namespace tavik
