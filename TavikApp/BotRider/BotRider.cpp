#include "TavikApp/BotRider/BotRider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "TavikCore/Ride/Physics.h"

namespace tavik {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double draftReach = 9;

std::size_t trailLength(double courseLength) {
  return static_cast<std::size_t>(std::max(0.0, courseLength / 10)) + 2;
}

// The first feature that holds the distance; read in place so a step copies nothing.
const CourseFeature* featureAt(const Course& course, double distance) {
  for (const CourseFeature& feature : course.features)
    if (feature.start <= distance && distance < feature.end) return &feature;
  return nullptr;
}

}  // namespace

struct BotRider::Spot {
  double t = 0;
  double grade = 0;
  double toFinish = 0;
  double progress = 0;
  double segmentPct = 0;
  const CourseFeature* feature = nullptr;

  double featureLength() const { return feature ? feature->end - feature->start : 0; }
};

BotRider::BotRider(BotProfile profile_, double formationOffset_, double courseLength, std::uint64_t seed,
                   double form_)
    : profile(std::move(profile_)),
      formationOffset(formationOffset_),
      form(form_),
      trail(trailLength(courseLength), nan),
      rng_(seed) {
  phase_ = rng_.uniformClosed(0.0, 2 * std::numbers::pi);
  nextAttackCheck_ = rng_.uniformClosed(20.0, 45.0);
  capacityJ_ = capacity(profile.specialty);
  reserveJ_ = capacityJ_;
}

double BotRider::capacity(Specialty specialty) {
  switch (specialty) {
    case Specialty::climber:
      return 22000;
    case Specialty::rouleur:
      return 20000;
    case Specialty::sprinter:
      return 26000;
    case Specialty::allRounder:
      return 20000;
    case Specialty::diesel:
      return 16000;
    case Specialty::timeTrialist:
      return 16000;
    case Specialty::puncheur:
      return 26000;
    case Specialty::breakaway:
      return 22000;
  }
  return 20000;
}

double BotRider::difficultyFactor(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::chill:
      return 0.92;
    case Difficulty::matched:
      return 0.98;
    case Difficulty::spicy:
      return 1.03;
    case Difficulty::brutal:
      return 1.08;
  }
  return 0.98;
}

double BotRider::sustainable(double ftp, Difficulty difficulty) const {
  return (1 + form) * ftp * profile.strength * difficultyFactor(difficulty);
}

BotRider::Spot BotRider::spot(const StepContext& context) const {
  const Course& course = context.course;
  Spot here;
  here.t = context.raceTime;
  here.grade = course.grade(distance_);
  here.toFinish = course.raceFinish - distance_;
  double p = (distance_ - course.raceStart) / std::max(1.0, course.raceFinish - course.raceStart);
  here.progress = p <= 0 ? 0 : std::min(p, 1.0);
  here.segmentPct = course.segments.empty() ? 0 : course.segment(distance_).targetPct;
  here.feature = featureAt(course, distance_);
  return here;
}

bool BotRider::chance(double p) {
  return p > rng_.uniformClosed(0.0, 1.0);
}

bool BotRider::step(double dt, const StepContext& context) {
  const Course& course = context.course;
  if (distance_ >= course.totalLength) {
    assign(speed_, 0.0);
    assign(power_, 0.0);
    return false;
  }
  bool racing = !finishTime_;
  bool attacked = false;
  Spot here = spot(context);
  if (racing) {
    attacked = considerAttack(context, here);
    considerCover(context);
    considerLeadOut(context, here);
    double p = targetPower(context, here);
    assign(power_, p);
    burn(p, context, dt);
  } else {
    assign(power_, 0.5 * context.ftp);
    assign(mode_, Mode::sittingIn);
  }
  double drag = Drafting::drag(profile.id, distance_, context.riders, draftReach, 1);
  assign(drafting_, drag < 0.97);
  assign(speed_, Physics::step(speed_, power_, here.grade, context.mass, dt, drag));
  double old = distance_;
  assign(distance_, std::min(course.totalLength, old + dt * speed_));
  if (wrongWay && distance_ >= wrongWay->junction) wrongWay.reset();
  if (racing) {
    markTrail(here.t);
    if (course.raceFinish > old && distance_ >= course.raceFinish) {
      assign(finishTime_,
             std::optional<double>(here.t - (distance_ - course.raceFinish) / std::max(0.1, speed_)));
      assign(isAttacking_, false);
      assign(mode_, Mode::sittingIn);
    }
  }
  return attacked;
}

bool BotRider::considerAttack(const StepContext& context, const Spot& here) {
  double t = here.t;
  if (t < nextAttackCheck_) return false;
  nextAttackCheck_ = t + 15;
  if (!(t > 30 && t > paybackUntil_ && !crackedUntilRecovered_ && reserve_ > 0.45 &&
        distance_ < context.course.raceFinish - 250))
    return false;
  double g = 0;
  switch (profile.specialty) {
    case Specialty::climber:
      g = here.grade >= 3.5 ? 3.0 : 0.3;
      break;
    case Specialty::rouleur:
      g = here.grade < 1.5 ? 1.5 : 0.2;
      break;
    case Specialty::sprinter:
      g = here.segmentPct >= 1.05 ? 2.5 : here.toFinish < 1200 ? 4.0 : 0.6;
      break;
    case Specialty::allRounder:
      g = 0.6;
      break;
    case Specialty::diesel:
      g = here.progress > 0.6 ? 2.0 : 0.3;
      break;
    case Specialty::timeTrialist:
      g = 0;
      break;
    case Specialty::puncheur:
      g = here.grade >= 3 && here.feature && here.featureLength() < 1300 ? 3.5 : 0.4;
      break;
    case Specialty::breakaway:
      g = here.progress < 0.4 ? 3.0 : 0.5;
      break;
  }
  double p = profile.aggression * 0.07 * g * (drafting_ ? 1.4 : 1.0);
  if (!chance(p)) return false;
  double duration = rng_.uniformClosed(15.0, 35.0);
  attackBoost_ = rng_.uniformClosed(1.15, 1.28);
  attackUntil_ = t + duration;
  paybackUntil_ = attackUntil_ + 25;
  assign(isAttacking_, true);
  return true;
}

void BotRider::considerCover(const StepContext& context) {
  double t = context.raceTime;
  if (!context.userAttacking) return;
  if (!(t >= nextCoverCheck_ && t > coverUntil_ && !crackedUntilRecovered_)) return;
  if (!(reserve_ > 0.35 && t > attackUntil_)) return;
  nextCoverCheck_ = t + 6;
  double gap = context.userDistance - distance_;
  if (!(gap > -15 && gap < 80)) return;
  double factor = 0.35;
  switch (profile.personality) {
    case Personality::roaster:
      factor = 0.55;
      break;
    case Personality::friendly:
      factor = 0.25;
      break;
    case Personality::hype:
      factor = 0.55;
      break;
    case Personality::coach:
      factor = 0.35;
      break;
    case Personality::deadpan:
      factor = 0.15;
      break;
    case Personality::rival:
      factor = 0.75;
      break;
    case Personality::chaotic:
      factor = 0.3;
      break;
    case Personality::philosopher:
      factor = 0.35;
      break;
  }
  if (!chance((profile.aggression + 0.5) * factor)) return;
  coverUntil_ = t + 20;
  justCovered = true;
}

void BotRider::considerLeadOut(const StepContext& context, const Spot& here) {
  if (!profile.leadsOut || leadOutDone_ || !context.teammateDistance) return;
  if (!(here.toFinish > 350 && here.toFinish < 1100)) return;
  if (!(std::abs(*context.teammateDistance - distance_) < 45)) return;
  if (!(reserve_ > 0.3)) return;
  leadOutUntil_ = here.t + 28;
  leadOutDone_ = true;
  justLedOut = true;
}

double BotRider::terrainFactor(const Spot& here) const {
  double grade = here.grade;
  bool near = here.toFinish > 0 && here.toFinish < 450;
  switch (profile.specialty) {
    case Specialty::climber:
      if (grade >= 3) return 1.07 + std::min(0.05, 0.012 * (grade - 3));
      if (grade <= 1) return 0.95;
      return 0.95 + (grade - 1) / 2 * 0.12;
    case Specialty::rouleur:
      if (grade <= 1.5) return 1.13;
      if (grade >= 4) return 0.92;
      return 1.13 - (grade - 1.5) / 2.5 * 0.21;
    case Specialty::sprinter:
      if (here.segmentPct >= 1.05) return near ? 1.595 : 1.1;
      if (grade >= 4 && here.feature && here.featureLength() > 1500) return near ? 1.3485 : 0.93;
      return near ? 1.4645 : 1.01;
    case Specialty::allRounder:
      return 1.0;
    case Specialty::diesel:
      return 0.93 + 0.14 * here.progress;
    case Specialty::timeTrialist:
      return grade <= 2 ? 1.09 : 0.96;
    case Specialty::puncheur:
      if (grade >= 3) return here.feature && here.featureLength() < 1300 ? 1.12 : 0.98;
      return 0.99;
    case Specialty::breakaway:
      return 1.1 - 0.19 * here.progress;
  }
  return 1.0;
}

double BotRider::segmentBonus(const StepContext& context) const {
  for (const RaceSegment& segment : context.segments) {
    if (!(segment.start - 60 <= distance_ && distance_ < segment.end)) continue;
    Specialty s = profile.specialty;
    if (segment.kind == RaceSegment::Kind::sprint) {
      if (s == Specialty::rouleur || s == Specialty::puncheur) return 1.03;
      if (s == Specialty::sprinter) return 1.07;
    } else {
      if (s == Specialty::puncheur && segment.end - segment.start < 1300) return 1.05;
      if (s == Specialty::climber) return 1.04;
    }
    return 1.0;  // only the first segment in reach counts
  }
  return 1.0;
}

double BotRider::targetPower(const StepContext& context, const Spot& here) {
  double t = here.t;
  double m = terrainFactor(here) * segmentBonus(context);
  if (context.finalSprint && here.toFinish > 0 && here.toFinish < 400 &&
      profile.specialty != Specialty::sprinter)
    m *= 1.08;
  double ahead = distance_ - context.userDistance;
  if (ahead > 400 && context.difficulty != Difficulty::brutal)
    m *= std::max(0.86, 1 - (ahead - 400) / 4000);
  else if (ahead < -400)
    m *= std::min(1.14, 1 + (-400 - ahead) / 4000);

  std::optional<Mode> state;
  if (crackedUntilRecovered_) {
    m *= 0.8;
    state = Mode::cracked;
  } else if (t < attackUntil_) {
    m *= attackBoost_;
    state = Mode::attacking;
  } else if (t < leadOutUntil_) {
    m *= 1.24;
    state = Mode::leadingOut;
  } else if (t < coverUntil_) {
    m *= 1.09;
    state = Mode::covering;
  } else {
    if (t < paybackUntil_) m *= 0.93;
    assign(isAttacking_, false);
  }
  if (leadOutDone_ && t < leadOutUntil_ + 40) m *= 0.82;

  Mode mode = state                                      ? *state
              : t < boostUntil_                          ? Mode::boosted
              : here.toFinish > 0 && here.toFinish < 450 ? Mode::sprinting
                                                         : Mode::sittingIn;
  assign(mode_, mode);
  if (t < boostUntil_) m *= 1.08;
  if (mode == Mode::sittingIn && drafting_) m *= 0.9;

  double k = profile.specialty == Specialty::timeTrialist ? 0.4 : 1.0;
  double w = 1 + (0.03 * std::sin(0.21 * t + phase_) + 0.02 * std::sin(2 * phase_ + 0.53 * t)) * k;
  double pct = context.course.segments.empty() ? 1.0 : context.course.targetPct(distance_);
  return std::max(40.0, pct * sustainable(context.ftp, context.difficulty) * m * w);
}

void BotRider::burn(double power, const StepContext& context, double dt) {
  double s = sustainable(context.ftp, context.difficulty);
  if (power > s)
    reserveJ_ -= dt * (power - s);
  else
    reserveJ_ += 0.42 * dt * (s - power);
  reserveJ_ = std::clamp(reserveJ_, 0.0, capacityJ_);
  assign(reserve_, capacityJ_ > 0 ? reserveJ_ / capacityJ_ : 0.0);
  if (reserve_ < 0.06 && !crackedUntilRecovered_) {
    crackedUntilRecovered_ = true;
    attackUntil_ = -1;
    coverUntil_ = -1;
    assign(isAttacking_, false);
  }
  if (crackedUntilRecovered_ && reserve_ > 0.4) crackedUntilRecovered_ = false;
}

std::optional<PowerUp> BotRider::usePowerUpIfSensible(const StepContext& context) {
  double t = context.raceTime;
  if (!heldPowerUp || t <= boostUntil_ || finishTime_) return std::nullopt;
  const Course& course = context.course;
  double grade = course.grade(distance_);
  bool fire = false;
  switch (*heldPowerUp) {
    case PowerUp::feather:
      fire = grade > 3;
      break;
    case PowerUp::aero:
      fire = grade < 1;
      break;
    case PowerUp::slipstream:
      fire = drafting_;
      break;
    case PowerUp::nitro:
      fire = course.raceFinish - distance_ < 900 || chance(0.02);
      break;
  }
  if (!fire) return std::nullopt;
  PowerUp kind = *heldPowerUp;
  heldPowerUp.reset();
  boostUntil_ = t + PowerUps::duration(kind);
  return kind;
}

void BotRider::markTrail(double raceTime) {
  if (trail.empty()) return;
  auto k = std::min(static_cast<std::int64_t>(trail.size()) - 1, static_cast<std::int64_t>(distance_ / 10));
  if (trailIndex_ >= k) return;
  for (std::int64_t i = trailIndex_ + 1; i <= k; ++i) trail[static_cast<std::size_t>(i)] = raceTime;
  trailIndex_ = k;
}

double BotRider::timeAt(double distance) const {
  double index = std::trunc(distance / 10);
  if (!(index >= 0) || index >= static_cast<double>(trail.size())) return nan;
  return trail[static_cast<std::size_t>(index)];
}

void BotRider::reroute(const CourseFork& fork, double newLength) {
  double delta = fork.altLength - fork.mainLength;
  double mainEnd = fork.start + fork.mainLength;
  std::optional<std::int64_t> cut;
  if (fork.start < distance_ && distance_ < mainEnd) {
    assign(distance_, std::max(0.0, fork.start - (distance_ - fork.start)));
    wrongWay = WrongWay{fork.start, fork.baseStart};
    cut = static_cast<std::int64_t>(distance_ / 10);
  } else if (distance_ >= mainEnd) {
    assign(distance_, distance_ + delta);
  }
  std::vector<double> rebuilt(trailLength(newLength), nan);
  for (std::size_t i = 0; i < rebuilt.size(); ++i) {
    double m = 10.0 * static_cast<double>(i);
    double old = m < fork.start ? m
                 : m < fork.start + fork.altLength
                     ? fork.start + (m - fork.start) * fork.mainLength / std::max(1.0, fork.altLength)
                     : m - delta;
    double index = std::trunc(old / 10);
    if (index >= 0 && index < static_cast<double>(trail.size()))
      rebuilt[i] = trail[static_cast<std::size_t>(index)];
  }
  trail = std::move(rebuilt);
  if (cut) {
    for (auto i = static_cast<std::size_t>(std::max<std::int64_t>(0, *cut)); i < trail.size(); ++i)
      trail[i] = nan;
    trailIndex_ = *cut - 1;
    return;
  }
  trailIndex_ = -1;
  for (std::size_t i = trail.size(); i-- > 0;)
    if (!std::isnan(trail[i])) {
      trailIndex_ = static_cast<std::int64_t>(i);
      break;
    }
}

}  // namespace tavik
