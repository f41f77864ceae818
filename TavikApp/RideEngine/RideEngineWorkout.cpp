// What the trainer is asked to do: the target from the workout or the road,
// the rider's bias, the ERG easing and surge allowance, the heart-rate holds,
// gears, the ramp test's end and the rider's edits of the workout.
#include <algorithm>
#include <array>
#include <cmath>

#include "TavikApp/RideEngine/RideEngine.h"
#include "TavikCore/Plans/TrainingZones.h"
#include "TavikCore/Ride/Physics.h"
#include "TavikCore/Settings/Localizer.h"
#include "TavikTrainers/Hub/TrainerHub.h"

namespace tavik {

namespace {

constexpr double maxAdded = 1740;

double round2(double x) {
  return std::round(x * 100) / 100;
}

}  // namespace

double RideEngine::basePct() const {
  if (workout_) return workout_->pct(elapsed_);
  return course_.segments.empty() ? 0 : course_.targetPct(distance_);
}

std::optional<RideEngine::WorkoutPlace> RideEngine::workoutStep() const {
  if (!workout_ || workout_->steps().empty()) return std::nullopt;
  std::size_t index = workout_->stepIndex(elapsed_);
  const WorkoutStep& step = workout_->steps()[index];
  double left = workout_->starts()[index] + step.seconds - elapsed_;
  return WorkoutPlace{index, step, left > 0 ? left : 0};
}

bool RideEngine::isFreeStep() const {
  if (phase_ != Phase::riding) return false;
  auto place = workoutStep();
  if (!place || !place->step.isFree()) return false;
  return soloPlan_.freeSprints || !place->step.isShortFree();
}

std::optional<std::pair<std::int64_t, std::int64_t>> RideEngine::heartZoneRange() const {
  if (!workout_ || workout_->isTest()) return std::nullopt;
  auto place = workoutStep();
  if (!place || !place->step.heartZone) return std::nullopt;
  std::int64_t zone = *place->step.heartZone;
  if (zone < 1 || zone > 5) return std::nullopt;
  return HeartZones::bpm(static_cast<HeartZone>(zone), profile_.maxHR);
}

std::optional<std::int64_t> RideEngine::heartRateCap() const {
  if (!workout_ || workout_->isTest()) return std::nullopt;
  return soloPlan_.hrCap;
}

std::int64_t RideEngine::ergWatts() const {
  return std::max<std::int64_t>(30, std::llround(static_cast<double>(targetWatts_) * ergAdjust_));
}

std::optional<std::string> RideEngine::ergNote() const {
  if (isFreeStep()) return std::nullopt;
  if (ergAdjust_ < 0.97)
    return tr("EASING FOR CADENCE",
              "Ride screen: the trainer is lowering the power because your cadence dropped. Short.");
  if (ergAdjust_ > 1.03)
    return tr("HOLDING YOUR SURGE",
              "Ride screen: the trainer is letting you ride above the target for now. Short.");
  auto place = workoutStep();
  if (std::abs(hrFactor_ - 1) > 0.03 && place && place->step.heartZone && heartZoneRange())
    return tr(
        "HOLDING HEART ZONE %lld",
        "Ride screen: the trainer is moving the power to keep your heart rate in this zone (1 to 5). Short.",
        *place->step.heartZone);
  if (hrFactor_ < 0.97 && heartRateCap())
    return tr(
        "HOLDING %lld BPM",
        "Ride screen: the trainer is lowering the power to keep your heart rate under this many beats a "
        "minute. Short.",
        *heartRateCap());
  return std::nullopt;
}

std::optional<std::int64_t> RideEngine::workoutCountdown() const {
  if (!workout_ || phase_ != Phase::riding) return std::nullopt;
  auto next = workout_->nextWork(elapsed_);
  if (!next) return std::nullopt;
  double t = workout_->starts()[*next] - elapsed_;
  if (t > 0 && t <= 3) return static_cast<std::int64_t>(std::ceil(t));
  return std::nullopt;
}

bool RideEngine::canEditWorkout() const {
  return phase_ == Phase::riding && workout_ && !workout_->isTest();
}

bool RideEngine::canExtendStep() const {
  return canEditWorkout() && addedSeconds_ <= maxAdded;
}

bool RideEngine::canRepeatEffort() const {
  return canEditWorkout() && addedSeconds_ < maxAdded && workout_->canRepeat(elapsed_);
}

bool RideEngine::canChooseIntensity() const {
  return hub_.ergReady() && mode_ != SoloMode::race && !(workout_ && workout_->isTest()) &&
         core_.resistanceMode() == ResistanceMode::erg;
}

double RideEngine::musicIntensity() const {
  if (isPaused_ || isAutoPaused_) return 0.1;
  switch (phase_) {
    case Phase::racing:
    case Phase::riding: {
      static constexpr std::array<std::pair<double, double>, 7> curve{
          {{0.5, 0.3}, {0.62, 0.42}, {0.72, 0.55}, {0.85, 0.66}, {0.95, 0.8}, {1.05, 0.9}, {1.2, 1.0}}};
      double level = interpolate((1 + bias_) * basePct(), curve);
      if (phase_ == Phase::racing && std::abs(course_.raceFinish - distance_) <= 800)
        level = std::max(level, 0.92);
      return level;
    }
    case Phase::cooldown:
    case Phase::finished:
      return 0.18;
    case Phase::neutral:
      return 0.28 + 0.14 * std::min(1.0, distance_ / std::max(1.0, course_.raceStart));
  }
  return 0.3;
}

// Target.

void RideEngine::updateTarget() {
  if (phase_ == Phase::finished) return;
  if (core_.inGears()) {
    double drag = std::max(0.4, 1 - draftSaving_);
    double watts = core_.gears().target(cadence_, grade_, baseMass(), drag, 30, 1500);
    assign(targetWatts_, std::llround(watts));
    if (hub_.hasOwnGears()) {
      if (environment_.launch.ownGearsBySimulation)
        hub_.setGrade(grade_);
      else
        hub_.rideOwnGears(static_cast<int>(core_.gears().gear));
    } else {
      hub_.setTarget(static_cast<int>(targetWatts_));
    }
    return;
  }
  double watts = profile_.ftp * basePct() * (1 + bias_) * hrFactor_;
  assign(targetWatts_, std::max<std::int64_t>(30, std::llround(watts)));
  if (isFreeStep())
    hub_.setFree(static_cast<int>(targetWatts_));
  else
    hub_.setTarget(static_cast<int>(ergWatts()));
}

void RideEngine::nudge(double step) {
  if (workout_ && workout_->isTest()) return;
  if (takesNudge && takesNudge(step)) return;
  assign(bias_, std::clamp(round2(bias_ + step), -0.4, 0.4));
  biasChangedAt_ = now();
  updateTarget();
}

void RideEngine::harder() {
  nudge(settings_.biasStep);
}

void RideEngine::easier() {
  nudge(-settings_.biasStep);
}

void RideEngine::autoIntensity() {
  assign(bias_, 0.0);
  biasChangedAt_ = now();
  updateTarget();
}

void RideEngine::updatePower3s(double t, double power) {
  powerWindow_.emplace_back(t, power);
  double span = 3 / timeScale;
  std::erase_if(powerWindow_, [&](const auto& entry) { return t - entry.first > span; });
  double sum = 0;
  for (const auto& entry : powerWindow_) sum += entry.second;
  assign(power3s_, powerWindow_.empty() ? 0.0 : sum / static_cast<double>(powerWindow_.size()));
}

// ERG easing while the cadence collapses, and an allowance for a surge in a free ride.
void RideEngine::updateErgSmarts(double dt, double t, double rawPower) {
  double a = ergAdjust_, target = static_cast<double>(targetWatts_), p = rawPower, c = cadence_;
  if (phase_ == Phase::finished || isPaused_ || isAutoPaused_ || targetWatts_ <= 0 || !hub_.isConnected()) {
    assign(ergAdjust_, 1.0);
    return;
  }
  if (isFreeStep() || (workout_ && workout_->isTest()) || core_.inGears()) {
    assign(ergAdjust_, 1.0);
    surgeSince_.reset();
    return;
  }
  double r = p / target;
  if (r > 1.2 && !surgeSince_)
    surgeSince_ = t;
  else if (r < 1.08)
    surgeSince_.reset();
  bool surging = surgeSince_ && t - *surgeSince_ > 1.5;
  bool aboveAllowance = p > a * target * 1.08;
  double goal = 1;
  if (c > 5 && c < 70 && p < 0.98 * target)
    goal = std::clamp(0.55 + (c - 45) * 0.45 / 25, 0.55, 1.0);
  else if (c > 5 && c < 76 && a < 1)
    goal = a;
  if (bias_ == 0 && !workout_) {
    if (surging && aboveAllowance)
      goal = std::max(goal, std::min(1.4, 0.96 * p / target));
    else if (a > 1)
      goal = std::max(goal, a);
  }
  double rate = a > goal ? (goal < 1 ? 1.2 : 0.14) : (a < 1 ? 0.25 : 0.6);
  double next = a + (goal - a) * std::min(rate * dt, 1.0);
  if (a > 1 && !(surging && aboveAllowance)) next = std::max(1.0, a - 0.05 * dt);
  if (std::abs(next - 1) < 0.01) next = 1;
  assign(ergAdjust_, next);
}

void RideEngine::updateHeartHold(double dt) {
  auto zone = heartZoneRange();
  auto place = workoutStep();
  if (zone && heartRate_ && isRunning() && !isFreeStep()) {
    assign(hrFactor_, CoachHints::zoneFactor(hrFactor_, *heartRate_, *zone, dt));
    return;
  }
  auto cap = heartRateCap();
  if (cap && place && SoloPlan::holdsHeartRate(place->step) && heartRate_ && isRunning()) {
    double over = *heartRate_ - static_cast<double>(*cap);
    double factor = hrFactor_;
    if (over > 0.5)
      factor -= dt * std::min(0.015, over * 0.0012 + 0.003);
    else if (over < -4)
      factor += dt * 0.002;
    assign(hrFactor_, std::clamp(factor, 0.5, 1.0));
    return;
  }
  assign(hrFactor_, std::min(1.0, hrFactor_ + dt * 0.01));
}

bool RideEngine::rampReached() const {
  if (!workout_) return false;
  const auto& steps = workout_->steps();
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (steps[i].role == WorkoutStep::Role::ramp) return elapsed_ > workout_->starts()[i] + 60;
  return false;
}

void RideEngine::checkRamp(double t, double rawPower) {
  auto place = workoutStep();
  double target = static_cast<double>(targetWatts_);
  bool runs = workout_ && workout_->isTest() && phase_ == Phase::riding && !isPaused_ && place &&
              place->step.role == WorkoutStep::Role::ramp && targetWatts_ > 0;
  bool failing = runs && (power3s_ < 0.85 * target || (cadence_ < 50 && rawPower < target));
  if (!failing) {
    rampFailSince_.reset();
    return;
  }
  if (!rampFailSince_) rampFailSince_ = t;
  if ((t - *rampFailSince_) * timeScale <= 5) return;
  rampFailSince_.reset();
  assign(rampOver_, true);
  std::optional<double> estimate;
  auto best = core_.powerBests().find(60);
  if (rampReached() && best != core_.powerBests().end() && best->second >= 60)
    estimate = static_cast<double>(Workout::rampThreshold(best->second));
  assign(ftpEstimate_, estimate);
  assign(isAutoPaused_, false);
  idleSince_.reset();
  setWorkout(workout_->endingRamp(elapsed_));
  CoachCall call;
  if (!estimate) {
    call.text = "TEST STOPPED";
    call.detail = "Too short to measure. Spin easy";
    call.style = CoachCall::Style::relax;
    call.spoken = "Test stopped. Spin easy.";
  } else {
    std::string watts = std::to_string(std::llround(*estimate));
    call.text = "THAT'S THE TEST";
    call.detail = "Your threshold: " + watts + " W \u00b7 spin easy";
    call.style = CoachCall::Style::done;
    call.spoken = "That's the test. Your threshold is " + watts + " watts. Spin easy now.";
  }
  sounds_.coach(call);
}

void RideEngine::setWorkout(Workout workout) {
  assign(workout_, std::optional<Workout>(std::move(workout)));
  coach_ = WorkoutCoach(*workout_);
  gantryMarks_ = WorkoutGantry::marks(*workout_);
  hints_ = CoachHints(*coach_, elapsed_);
  lastCoachClock_ = elapsed_ - 0.01;
  offTargetSince_.reset();
  if (phase_ == Phase::riding && elapsed_ >= workout_->duration())
    finish();
  else
    updateTarget();
}

// The rider's edits.

void RideEngine::skipStep() {
  auto place = workoutStep();
  if (!canEditWorkout() || !place) return;
  setWorkout(workout_->skipping(elapsed_));
  toast(tr("SKIPPED", "Ride screen notice: you skipped a workout step (its name follows). Short."),
        trData(place->step.label), "forward.end.fill", 0x22E4FF);
}

void RideEngine::extendStep() {
  auto place = workoutStep();
  if (!canEditWorkout() || addedSeconds_ > maxAdded || !place) return;
  setWorkout(workout_->extending(elapsed_, 60));
  assign(addedSeconds_, addedSeconds_ + 60);
  toast("+1:00", trData(place->step.label), "plus.circle.fill", 0x22E4FF);
}

void RideEngine::repeatEffort() {
  if (!canRepeatEffort()) return;
  std::optional<Workout> repeated = workout_->repeating(elapsed_);
  if (!repeated) return;
  assign(addedSeconds_, addedSeconds_ + repeated->duration() - workout_->duration());
  setWorkout(std::move(*repeated));
  toast(tr("ONE MORE", "Ride screen notice: you added one more effort to the workout. Short."),
        tr("Another effort added after this"), "arrow.clockwise.circle.fill", 0xFFE45E);
}

void RideEngine::acceptEase() {
  assign(easeOffered_, false);
  nudge(-0.05);
  digIns_.clear();
  toast(tr("EASED 5%", "Ride screen notice: the rest of the workout is 5 percent easier. Short."),
        tr("Tap + to bring it back up"), "arrow.down.circle.fill", 0x22E4FF);
}

void RideEngine::declineEase() {
  assign(easeOffered_, false);
}

}  // namespace tavik
