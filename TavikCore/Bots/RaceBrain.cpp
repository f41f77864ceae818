#include "TavikCore/Bots/RaceBrain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace tavik {
namespace {

constexpr std::uint64_t brainSalt = 0xB0B5EED5;
constexpr std::size_t paceMemorySize = 30;

// Per style, in the order climber, sprinter, rouleur, puncheur,
// time-trialist, all-rounder, pace.
constexpr std::array<double, 7> launchBase{220, 230, 520, 330, 800, 300, 0};
constexpr std::array<double, 7> sprintBase{1.35, 1.95, 1.3, 1.6, 1.15, 1.5, 1.0};
constexpr std::array<double, 7> attackBase{1.35, 1.4, 1.2, 1.5, 1.15, 1.3, 1.0};
// Floors for an intermediate sprint; only sprinters and puncheurs always go.
constexpr std::array<double, 7> pointsSprintFloor{1.1475, 1.6575, 1.105, 1.36, 0.9775, 1.275, 0.85};

std::size_t row(BotStyle style) {
  return static_cast<std::size_t>(style);
}

RacePlan make(RaceTactic tactic, double scale, std::optional<double> floor, std::optional<double> cap,
              bool sitIn, bool outOfWheel) {
  return RacePlan{tactic, scale, floor, cap, sitIn, outOfWheel};
}

const RaceRead::Rider* find(const std::vector<RaceRead::Rider>& riders, ByteView key) {
  for (const RaceRead::Rider& rider : riders) {
    if (std::ranges::equal(rider.key, key)) return &rider;
  }
  return nullptr;
}

}  // namespace

struct RaceBrain::Road {
  std::vector<RaceRead::Group> groups;
  std::size_t mine = 0;
  std::optional<double> gapAhead;   // seconds to the group ahead, when there is one
  std::optional<double> gapBehind;  // seconds to the group behind, when there is one
  double done = 0;                  // share of the race ridden

  const RaceRead::Group& group() const { return groups[mine]; }
  const RaceRead::Group* ahead() const { return mine > 0 ? &groups[mine - 1] : nullptr; }
  const RaceRead::Group* behind() const { return mine + 1 < groups.size() ? &groups[mine + 1] : nullptr; }
  bool alone() const { return group().riders.size() == 1; }
};

RaceBrain::RaceBrain(BotStyle style, BotTraits traits, std::uint64_t seed)
    : style_(style), traits_(traits), rng_(seed ^ brainSalt) {
  const double k = static_cast<double>(rng_.next() % 1000);
  const double loose = 1 - traits_.craft;
  launch_ = (0.8 + 0.45 * traits_.nerve) * launchBase[row(style_)] + 180 * loose * loose * k / 1000;
  reaction_ = 0.6 + 3.5 * loose;
}

double RaceBrain::draw() {
  return static_cast<double>(rng_.next() >> 11) * 0x1.0p-53;
}

RacePlan RaceBrain::store(const RacePlan& plan, double until) {
  tactic_ = plan.tactic;
  until_ = until;
  last_ = plan;
  return plan;
}

double RaceBrain::breakawayFloor(const Situation& s) const {
  const double n = traits_.nerve;
  const double late = std::clamp(1 - s.toFinish / 5000, 0.0, 1.0);
  return 0.98 + 0.05 * n + 0.14 * (0.5 + 0.5 * n) * late;
}

double RaceBrain::attackFloor() const {
  return attackBase[row(style_)] + 0.1 * traits_.nerve;
}

RacePlan RaceBrain::coverPlan() const {
  return make(RaceTactic::cover, 1, 1.15 + 0.2 * traits_.nerve, std::nullopt, false, true);
}

RacePlan RaceBrain::bridgePlan() const {
  return make(RaceTactic::bridge, 1, 1.12 + 0.12 * traits_.nerve, std::nullopt, false, true);
}

RacePlan RaceBrain::plan(const Situation& s) {
  const double n = traits_.nerve;
  const double c = traits_.craft;
  if (s.mode == RideMode::timeTrial || s.mode == RideMode::hillClimb) {
    const double minutes = s.total / std::max(5.0, s.me.speed) / 60;
    const double base = minutes < 15 ? 1.08 : minutes < 30 ? 1.04 : 1.0;
    return store(make(RaceTactic::tempo, 1, base + 0.03 * n - 0.02 * (1 - c), std::nullopt, false, false), 0);
  }
  if (s.cracked) return store(make(RaceTactic::cracked, 1, std::nullopt, 0.86, true, false), 0);
  if (launch_ > s.toFinish && s.reserve > 0.04) {
    const double floor = (0.92 + 0.12 * n) * sprintBase[row(style_)];
    return store(make(RaceTactic::sprint, 1, floor, std::nullopt, false, true), 0);
  }
  if (s.onSprint && RideModes::scoresPoints(s.mode) && s.reserve > 0.45) {
    const bool always = style_ == BotStyle::sprinter || style_ == BotStyle::puncheur;
    if (always || traits_.aggression > 0.6) {
      return store(make(RaceTactic::sprint, 1, pointsSprintFloor[row(style_)], std::nullopt, false, true), 0);
    }
  }

  Road road;
  std::vector<RaceRead::Rider> everyone = s.field;
  everyone.push_back(s.me);
  road.groups = RaceRead::groups(everyone, 1.5);
  const auto mine = std::find_if(road.groups.begin(), road.groups.end(),
                                 [&](const RaceRead::Group& group) { return group.contains(s.me.key); });
  if (mine == road.groups.end())
    return store(make(RaceTactic::sitIn, 1, std::nullopt, std::nullopt, true, false), 0);
  road.mine = static_cast<std::size_t>(mine - road.groups.begin());
  const double v = std::max(5.0, std::max(s.me.speed, road.group().speed()));
  if (const RaceRead::Group* ahead = road.ahead()) road.gapAhead = (ahead->back() - s.me.progress) / v;
  if (const RaceRead::Group* behind = road.behind()) road.gapBehind = (s.me.progress - behind->front()) / v;
  road.done =
      s.total > 1 ? std::max(0.0, (s.total - s.toFinish) / s.total) : std::max(0.0, s.total - s.toFinish);
  paceMemory_.push_back(road.group().speed());
  if (paceMemory_.size() > paceMemorySize) paceMemory_.erase(paceMemory_.begin());

  if (s.mode == RideMode::elimination && s.toLapLine && *s.toLapLine < 450 && s.lapsLeft > 0) {
    std::stable_sort(
        everyone.begin(), everyone.end(),
        [](const RaceRead::Rider& a, const RaceRead::Rider& b) { return a.progress > b.progress; });
    const auto me = std::find_if(everyone.begin(), everyone.end(),
                                 [&](const RaceRead::Rider& rider) { return rider.key == s.me.key; });
    const auto place = static_cast<std::size_t>(me - everyone.begin());
    if (place + 3 >= everyone.size() && s.reserve > 0.08) {
      return store(make(RaceTactic::defend, 1, 1.2 + 0.15 * n, std::nullopt, false, true), 0);
    }
  }
  if ((tactic_ == RaceTactic::pull || tactic_ == RaceTactic::chase) && until_ > 0 && until_ <= s.t) {
    return store(make(RaceTactic::swingOff, 0.82, std::nullopt, 0.9, false, true), s.t + 6);
  }
  if (s.t < 20) return store(make(RaceTactic::sitIn, 1, 1.1, std::nullopt, true, false), 0);
  if (until_ > s.t) {
    if (std::optional<RacePlan> going = carryOn(s, road)) return *going;
  }
  if (pending_ && s.t >= pending_->at) {
    const Bytes key = std::move(pending_->key);
    pending_.reset();
    const RaceRead::Rider* mover = find(s.field, key);
    if (s.reserve > 0.25 && mover && mover->progress > s.me.progress + 4) {
      target_ = key;
      return store(coverPlan(), s.t + 25);
    }
  }
  if (s.t < nextThink_) return last_;
  nextThink_ = s.t + 1;
  return think(s, road);
}

RacePlan RaceBrain::think(const Situation& s, const Road& road) {
  const RacePlan sitUp = make(RaceTactic::sitUp, 0.8, std::nullopt, 0.82, true, false);
  const RacePlan tempo = make(RaceTactic::tempo, 0.98, std::nullopt, std::nullopt, false, false);
  if (!road.alone()) return groupRole(s, road);
  if (road.ahead() && *road.gapAhead < 9 && s.reserve > 0.35) return store(bridgePlan(), s.t + 35);
  if (!road.behind()) return store(tempo, 0);
  if (!road.ahead()) {
    if (*road.gapBehind > 4 || s.reserve > 0.3) {
      return store(make(RaceTactic::breakaway, 1, breakawayFloor(s), std::nullopt, false, false), s.t + 20);
    }
    return store(sitUp, s.t + 30);
  }
  if (*road.gapBehind < 25 && *road.gapAhead > 15) return store(sitUp, s.t + 30);
  return store(tempo, 0);
}

void RaceBrain::weighMove(const Situation& s, const Road& road, const RaceRead::Rider& mover, double d) {
  const auto seen = seenMoves_.find(mover.key);
  if (seen != seenMoves_.end() && s.t - seen->second <= 25) return;
  seenMoves_[mover.key] = s.t;
  const double a = traits_.aggression;
  const double c = traits_.craft;
  double q = 0.1 + 0.3 * a + 0.25 * c;
  if (marked.contains(mover.key)) q += 0.5 * traits_.grudge;
  if (d > 0.7) q += 0.15;
  const double groupSpeed = road.group().speed();
  const bool othersGo =
      std::any_of(road.group().riders.begin(), road.group().riders.end(), [&](const auto& rider) {
        return rider.key != mover.key && rider.key != s.me.key && rider.speed > groupSpeed + 0.8;
      });
  if (othersGo) q *= 0.35;
  if (s.reserve < 0.45) q *= c < 0.4 ? 0.8 : 0.3;
  if (q > draw()) pending_ = Pending{mover.key, s.t + reaction_};
}

RacePlan RaceBrain::groupRole(const Situation& s, const Road& road) {
  const double w = traits_.workRate;
  const double d = std::min(1.0, road.done);
  if (std::optional<RaceRead::Rider> mover = spotMove(s, road); mover && s.reserve > 0.3) {
    weighMove(s, road, *mover, d);
  }
  if (road.ahead() && *road.gapAhead > 3 && *road.gapAhead < 120 && s.t >= nextChaseLook_) {
    nextChaseLook_ = s.t + 10;
    if (w > 0.3 && (1.2 * d + 0.3) * (0.36 * w + 0.04) > draw()) chasingUntil_ = s.t + 30 + 60 * w;
  }
  if (chasingUntil_ > s.t && (!road.ahead() || *road.gapAhead > 150)) chasingUntil_ = 0;
  if (s.t > 45 && s.t >= nextAttackLook_ && s.reserve > 0.55 && s.toFinish > std::max(600.0, launch_) &&
      s.t - lastAttack_ > 60) {
    nextAttackLook_ = s.t + 8;
    if (attackChance(s, road.group(), d) > draw()) {
      lastAttack_ = s.t;
      const double u2 = draw();
      const double n = traits_.nerve;
      return store(make(RaceTactic::attack, 1, attackFloor(), std::nullopt, false, true),
                   s.t + 14 + 26 * n + 10 * u2);
    }
  }
  const auto& riders = road.group().riders;
  const bool first = riders.front().key == s.me.key;
  const bool second = riders.size() > 1 && riders[1].key == s.me.key;
  const bool lead = first || (!s.wheelGap && second);
  if (!lead || (road.ahead() && *road.gapAhead < 6)) {
    return store(make(RaceTactic::sitIn, 1, std::nullopt, std::nullopt, true, false), 0);
  }
  double duration = 4 + 46 * w;
  RaceTactic tactic = RaceTactic::pull;
  double factor = road.ahead() ? 0.9 : 1.0;
  if (chasingUntil_ > s.t) {
    tactic = RaceTactic::chase;
    duration = 8 + 0.7 * duration;
    factor = 1.12;
  }
  return store(make(tactic, (0.94 + 0.12 * w) * factor, std::nullopt, std::nullopt, false, false),
               s.t + duration);
}

bool RaceBrain::pullHolds(const Situation& s, const Road& road) const {
  return road.group().riders.front().key == s.me.key || !s.wheelGap || *s.wheelGap >= 8;
}

std::optional<RacePlan> RaceBrain::carryOn(const Situation& s, const Road& road) {
  const double n = traits_.nerve;
  const double w = traits_.workRate;
  std::optional<RacePlan> going;
  switch (tactic_) {
    case RaceTactic::pull:
      if (pullHolds(s, road))
        going = make(RaceTactic::pull, 0.94 + 0.12 * w, std::nullopt, std::nullopt, false, false);
      break;
    case RaceTactic::swingOff:
      going = make(RaceTactic::swingOff, 0.82, std::nullopt, 0.9, false, true);
      break;
    case RaceTactic::attack:
      if (s.reserve >= 0.05 + 0.45 * (1 - n))
        going = make(RaceTactic::attack, 1, attackFloor(), std::nullopt, false, true);
      break;
    case RaceTactic::breakaway:
      if (road.alone() || (!road.ahead() && (!road.gapBehind || *road.gapBehind > 3))) {
        going = make(RaceTactic::breakaway, 1, breakawayFloor(s), std::nullopt, false, false);
      }
      break;
    case RaceTactic::cover: {
      const RaceRead::Rider* target = target_ ? find(s.field, *target_) : nullptr;
      const double lead = target ? target->progress - s.me.progress : 4;
      if (s.reserve >= 0.12 + 0.25 * traits_.craft && lead >= 4 && lead <= 120) going = coverPlan();
      break;
    }
    case RaceTactic::chase:
      if (road.ahead() && (!road.gapAhead || *road.gapAhead <= 150) && pullHolds(s, road)) {
        going = make(RaceTactic::chase, (0.94 + 0.12 * w) * 1.12, std::nullopt, std::nullopt, false, false);
      }
      break;
    case RaceTactic::bridge:
      if (s.reserve >= 0.2 && road.alone()) going = bridgePlan();
      break;
    case RaceTactic::sitUp:
      if (road.alone()) going = make(RaceTactic::sitUp, 0.8, std::nullopt, 0.82, true, false);
      break;
    default:
      break;
  }
  if (!going) {
    until_ = 0;
    tactic_ = RaceTactic::sitIn;
    target_.reset();
  }
  return going;
}

std::optional<RaceRead::Rider> RaceBrain::spotMove(const Situation& s, const Road& road) const {
  const double gs = road.group().speed();
  std::optional<RaceRead::Rider> best;
  const auto consider = [&best](const RaceRead::Rider& rider) {
    if (!best || rider.speed > best->speed) best = rider;
  };
  for (const RaceRead::Rider& rider : road.group().riders) {
    if (rider.key != s.me.key && rider.progress > s.me.progress + 3 && rider.speed > gs + 1.3 &&
        !rider.sprinting) {
      consider(rider);
    }
  }
  if (const RaceRead::Group* ahead = road.ahead();
      ahead && ahead->riders.size() < 3 && ahead->back() - s.me.progress < 80) {
    for (const RaceRead::Rider& rider : ahead->riders) {
      if (rider.speed > gs + 0.8) consider(rider);
    }
  }
  return best;
}

double RaceBrain::attackChance(const Situation& s, const RaceRead::Group& group, double done) const {
  const bool hill = s.grade >= 3;
  double b = 0;
  switch (style_) {
    case BotStyle::climber:
      b = hill && s.climbLength > 500 ? 3 : 0.25;
      break;
    case BotStyle::sprinter:
      b = 0.25;
      break;
    case BotStyle::rouleur:
      b = hill ? 0.2 : 1.3;
      break;
    case BotStyle::puncheur:
      b = hill && s.climbLength < 1500 ? 3.4 : 0.35;
      break;
    case BotStyle::timeTrialist:
      b = hill ? 0.1 : 0.6;
      break;
    case BotStyle::allRounder:
      b = hill ? 1.4 : 0.8;
      break;
    case BotStyle::pace:
      b = 0;
      break;
  }
  double surge = 1;
  if (paceMemory_.size() > 10) {
    const double mean = std::accumulate(paceMemory_.begin(), paceMemory_.end(), 0.0) /
                        static_cast<double>(paceMemory_.size());
    if (group.speed() < 0.97 * mean) surge = 1.6;
  }
  const double early = 1.3 - 0.8 * done;
  const double timing = early + traits_.patience * (1.5 * done + 0.15 - early);
  const double a = traits_.aggression;
  return std::min(0.35, (a > 0.85 ? 0.005 : 0.0) + b * 0.022 * a * timing * surge);
}

}  // namespace tavik
