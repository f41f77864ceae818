// One motion step of the rider and the computer riders.
#include <algorithm>
#include <cmath>

#include "TavikApp/RideEngine/RideEngine.h"
#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Racing/Drafting.h"
#include "TavikCore/Ride/Physics.h"

namespace tavik {

namespace {

// What the power-up in force changes in the rider's own physics step.
struct Constants {
  double mass;
  double powerFactor = 1;
  double airFactor = 1;
  double reach = 9;
  double boost = 1;
};

Constants constantsFor(const std::optional<RideEngine::ActivePowerUp>& active, double baseMass) {
  Constants c{baseMass};
  if (!active) return c;
  switch (active->kind) {
    case PowerUp::feather:
      c.mass = std::max(40.0, baseMass - 15);
      break;
    case PowerUp::aero:
      c.airFactor = 0.75;
      break;
    case PowerUp::slipstream:
      c.reach = 15;
      c.boost = 2;
      break;
    case PowerUp::nitro:
      c.powerFactor = 1.12;
      break;
  }
  return c;
}

}  // namespace

bool RideEngine::isRunning() const {
  return phase_ != Phase::finished && !isPaused_ && !isAutoPaused_ && !awaitingWorld_;
}

std::optional<std::int64_t> RideEngine::lap() const {
  if (!lapLength_) return std::nullopt;
  return static_cast<std::int64_t>(distance_ / std::max(1.0, *lapLength_)) + 1;
}

std::optional<std::int64_t> RideEngine::lapCount() const {
  if (mode_ != SoloMode::race || !lapLength_) return std::nullopt;
  return soloPlan_.raceLaps;
}

bool RideEngine::onMars() const {
  if (plan_) {
    double lapOf = lapLength_.value_or(baseCourse_.totalLength);
    double at = std::min(baseCourse_.totalLength, std::fmod(distance_, std::max(1.0, lapOf)));
    return WorldPlan::dominant(plan_->zones, at) == Biome::mars;
  }
  RouteDesign design = course_.request.design();
  return design.lockedTo.size() == 1 && design.lockedTo.front() == Biome::mars;
}

void RideEngine::fillPositions() {
  positions_.resize(bots_.size() + 1);
  positions_[0].id = you;
  positions_[0].distance = distance_;
  positions_[0].speed = speed_;
  for (std::size_t i = 0; i < bots_.size(); ++i) {
    RiderPosition& p = positions_[i + 1];
    if (p.id != bots_[i]->id()) p.id = bots_[i]->id();
    p.distance = bots_[i]->distance();
    p.speed = bots_[i]->speed();
  }
}

void RideEngine::advance(double dt, double power) {
  double grade = course_.grade(distance_);
  fillPositions();
  Constants c = constantsFor(activePowerUp_, baseMass());
  double drafting = 1;
  if (phase_ != Phase::neutral && !bots_.empty() && !workout_)
    drafting = Drafting::drag(you, distance_, positions_, c.reach, c.boost);
  assign(draftSaving_, 1 - drafting);
  double v = Physics::step(speed_, power * c.powerFactor, grade, c.mass, dt, c.airFactor * drafting);
  if (braking_) v = std::max(0.0, v - 3.5 * dt);
  assign(speed_, v);
  double previousDistance = distance_;
  assign(distance_, std::min(course_.totalLength, distance_ + speed_ * dt));
  double rise = course_.elevation(distance_) - course_.elevation(previousDistance);
  if (rise > 0) assign(ascent_, ascent_ + rise);
  double previousElapsed = elapsed_;
  assign(elapsed_, elapsed_ + dt);

  for (const CourseFork& fork : course_.forks)
    if (!fork.tookAlt && fork.start <= distance_) {
      takeFork(CourseFork(fork));
      break;
    }

  switch (phase_) {
    case Phase::neutral: {
      double s = std::min(1.0, elapsed_ / 20);
      for (auto& bot : bots_) {
        bot->setDistance(std::max(0.0, bot->formationOffset * s + distance_));
        bot->setSpeed(speed_);
      }
      if (distance_ >= course_.raceStart) startRace();
      break;
    }
    case Phase::riding:
      companyStep(dt, previousDistance, previousElapsed);
      break;
    case Phase::racing:
    case Phase::cooldown:
      raceStep(dt, previousDistance);
      break;
    case Phase::finished:
      break;
  }
}

void RideEngine::companyStep(double dt, double previousDistance, double previousElapsed) {
  if (mode_ == SoloMode::justRide) assign(raceTime_, raceTime_ + dt);
  std::optional<WorkoutPlace> place = workoutStep();
  bool fallingShort = place && place->step.role == WorkoutStep::Role::work && !isFreeStep() &&
                      targetWatts_ > 0 && power3s_ < 0.85 * static_cast<double>(targetWatts_);
  double rate = fallingShort ? 1.2 : -2.5;
  bunchLead_ = std::min(18.0, std::max(0.0, bunchLead_ + rate * dt));
  double s = std::min(1.0, elapsed_ / 20);
  for (auto& bot : bots_) {
    double o = bot->formationOffset;
    bot->setDistance(std::max(0.0, (7 * std::sin(elapsed_ / 41 + o) + o) * s + distance_ + bunchLead_));
    bot->setSpeed(speed_);
  }
  if (mode_ == SoloMode::justRide) userCrossings(previousDistance);
  std::optional<double> limit =
      workout_ ? std::optional<double>(workout_->duration()) : soloPlan_.plannedSeconds();
  if (limit && *limit > previousElapsed && elapsed_ >= *limit) finish();
  if (distance_ >= course_.totalLength) finish();
}

void RideEngine::raceStep(double dt, double previousDistance) {
  assign(raceTime_, raceTime_ + dt);
  markTrail();
  BotRider::StepContext context{course_, profile_.ftp, baseMass(),     difficulty_, raceTime_,   distance_,
                                true,    positions_,   userAttacking_, segments_,   std::nullopt};
  for (auto& bot : bots_) stepBot(*bot, dt, context);
  userCrossings(previousDistance);
  if (phase_ == Phase::racing && course_.raceFinish > previousDistance && distance_ >= course_.raceFinish) {
    assign(userFinishTime_,
           std::optional<double>(raceTime_ - (distance_ - course_.raceFinish) / std::max(0.1, speed_)));
    assign(phase_, Phase::cooldown);
    assign(activeSegment_, std::nullopt);
    crossedFinish(you);
    userCrossedLine();
  }
  if (phase_ == Phase::racing) checkElimination();
  if (distance_ >= course_.totalLength) finish();
}

void RideEngine::stepBot(BotRider& bot, double dt, BotRider::StepContext& context) {
  context.teammateDistance.reset();
  if (bot.profile.leadsOut)
    for (const auto& other : bots_)
      if (other->id() == *bot.profile.leadsOut && !other->finishTime()) {
        context.teammateDistance = other->distance();
        break;
      }
  double previous = bot.distance();
  bool wasRacing = !bot.finishTime();
  bool attacked = bot.step(dt, context);
  if (wasRacing && bot.finishTime()) crossedFinish(bot.id());
  double gap = std::abs(bot.distance() - distance_);
  bool covered = std::exchange(bot.justCovered, false);
  bool ledOut = std::exchange(bot.justLedOut, false);
  if (!muted_) {
    if (attacked && gap < 200) botSays(BanterEvent::attack, &bot, false);
    if (covered) botSays(BanterEvent::coverAttack, &bot, true);
    if (ledOut) botSays(BanterEvent::leadOut, &bot, true);
    auto seen = botModes_.find(bot.id());
    if (bot.mode() == BotRider::Mode::cracked &&
        (seen == botModes_.end() || seen->second != BotRider::Mode::cracked) && gap < 200)
      botSays(BanterEvent::cracked, &bot, false);
  }
  auto seen = botModes_.find(bot.id());
  if (seen == botModes_.end())
    botModes_.emplace(bot.id(), bot.mode());
  else
    seen->second = bot.mode();
  std::optional<PowerUp> used = bot.usePowerUpIfSensible(context);
  if (used && gap < 200 && !muted_)
    botSays(BanterEvent::powerUp, &bot, false, {{}, {}, PowerUps::title(*used)});
  botCrossings(bot, previous);
}

void RideEngine::updateUserAttack(double t) {
  double target = static_cast<double>(targetWatts_);
  if (phase_ != Phase::racing || targetWatts_ <= 0) {
    assign(userAttacking_, false);
    return;
  }
  if (power3s_ > 1.25 * target && power3s_ > 0.95 * profile_.ftp) {
    if (!attackSince_) attackSince_ = t;
    if (t - *attackSince_ > 6) assign(userAttacking_, true);
    return;
  }
  if (power3s_ < 1.1 * target) {
    attackSince_.reset();
    assign(userAttacking_, false);
  }
}

void RideEngine::botSays(BanterEvent event, const BotRider* bot, bool force, RideSounds::LineFacts facts) {
  sounds_.say(event, bot, force, facts);
}

}  // namespace tavik
