// Making a ride and its lifecycle: start, the tick loop, pauses, the end.
#include "TavikApp/RideEngine/RideEngine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Setup/LaunchFlags.h"
#include "TavikCore/SoloRides/WorkoutRoute.h"
#include "TavikTrainers/Hub/TrainerHub.h"
#include "TavikWorld/Feed/RouteDressing.h"
#include "TavikWorld/Route/RouteMap.h"

namespace tavik {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The plan a course without one of its own is ridden with: a road race with power-ups.
SoloPlan planOf(const Course& course) {
  if (course.request.solo) return *course.request.solo;
  SoloPlan plan;
  plan.mode = SoloMode::race;
  return plan;
}

std::uint64_t wallSeconds(const MainQueue& queue) {
  auto since = queue.clock().wallNow().time_since_epoch();
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
  return static_cast<std::uint64_t>(std::max<std::int64_t>(0, seconds));
}

std::size_t trailSlots(double totalLength) {
  return static_cast<std::size_t>(std::max(0.0, totalLength) / 10) + 2;
}

}  // namespace

double RideEngine::Launch::safeTimeScale(double k) {
  return k > 0 && k <= 100 ? k : 1;
}

RideEngine::Launch RideEngine::Launch::from(const LaunchFlags& flags) {
  Launch launch;
  launch.timeScale = safeTimeScale(flags.timeScale());
  launch.skipTo = flags.skipTo();
  launch.skipFraction = flags.skipFraction();
  launch.skipTime = flags.skipTime();
  launch.skipToFork = flags.skipToFork();
  launch.skipToGate = flags.skipToGate();
  launch.skipToSegment = flags.skipToSegment();
  launch.skipToBridge = flags.skipToBridge();
  launch.climbLog = flags.climbLog();
  launch.gearLog = flags.has("-tavik-blelog");
  launch.ownGearsBySimulation = flags.has("-tavik-wb-sim");
  return launch;
}

RideEngine::RideEngine(Course course, RiderProfile profile, AppSettings settings, Difficulty difficulty,
                       std::vector<BotProfile> opponents, TrainerHub& hub, std::optional<WorldPlan> plan,
                       Kit kit, std::map<std::string, double> forms,
                       std::map<std::int64_t, double> priorPower, std::map<std::string, double> priorSegments,
                       Environment environment)
    : id_(UUID::random()),
      course_(course),
      baseCourse_(std::move(course)),
      profile_(std::move(profile)),
      settings_(std::move(settings)),
      difficulty_(difficulty),
      plan_(std::move(plan)),
      kit_(std::move(kit)),
      hub_(hub),
      environment_(std::move(environment)),
      sounds_(environment_.sounds ? *environment_.sounds : defaultSounds_),
      core_(hub, environment_.defaults),
      priorPower_(std::move(priorPower)),
      priorSegments_(std::move(priorSegments)),
      mode_(planOf(baseCourse_).mode),
      soloPlan_(planOf(baseCourse_)),
      phase_(mode_ == SoloMode::race ? Phase::neutral : Phase::riding),
      rng_(environment_.seed.value_or(wallSeconds(*environment_.queue))) {
  if (!environment_.uptime) {
    MainQueue* queue = environment_.queue;
    environment_.uptime = [queue] {
      return std::chrono::duration<double>(queue->clock().now().time_since_epoch()).count();
    };
  }
  timeScale = Launch::safeTimeScale(environment_.launch.timeScale);
  startedAt_ = static_cast<double>(wallSeconds(*environment_.queue));
  if (environment_.launch.gearLog && environment_.console) core_.gearLog = environment_.console;

  if (mode_ == SoloMode::workout) {
    workout_ = soloPlan_.chosenWorkout();
    coach_ = WorkoutCoach(*workout_);
    hints_ = CoachHints(*coach_, -1000);
    gantryMarks_ = WorkoutGantry::marks(*workout_);
  }
  std::optional<RouteDesign> design;
  if (baseCourse_.request.solo) {
    design = baseCourse_.request.design();
    lapLength_ = MapLap::of(*design)->length();
  }
  if (mode_ == SoloMode::workout && lapLength_) {
    const Launch& l = environment_.launch;
    bool skips =
        l.skipTo || l.skipFraction || l.skipToFork || l.skipToGate || l.skipToSegment || l.skipToBridge;
    if (!skips) {
      auto lap = MapLap::of(*design);
      double best =
          WorkoutRoute::bestStart(*workout_, lap->course(), lap->length(), profile_.ftp, baseMass());
      startDistance_ = std::max(0.0, std::min(best, baseCourse_.totalLength - 1000));
    }
  }
  distance_ = startDistance_;
  if (mode_ == SoloMode::workout && !workout_->isTest())
    bias_ = std::clamp(std::round(soloPlan_.workoutBias * 100) / 100, -0.4, 0.4);
  makeBots(opponents, forms);
  userTrail_.assign(trailSlots(baseCourse_.totalLength), nan);
  segments_ = course_.raceSegments();
  gates_ = RouteDressing::powerUpGates(course_);

  std::weak_ptr<int> alive = life_;
  core_.attach([this, alive] { return alive.expired() || !workout_ || !workout_->isTest(); },
               [this, alive] { return alive.expired() ? 0 : static_cast<int>(targetWatts_); },
               [this, alive] {
                 if (!alive.expired()) updateTarget();
               });
  core_.onChange = [this, alive] {
    if (!alive.expired()) changed();
  };
  resolveForksBehindStart();
  positions_.reserve(bots_.size() + 1);
  updateStandings();
}

RideEngine::~RideEngine() {
  loop_.cancel();
  clearMessage_.cancel();
  for (auto& [id, task] : toastTasks_) task.cancel();
}

void RideEngine::makeBots(const std::vector<BotProfile>& opponents,
                          const std::map<std::string, double>& forms) {
  std::uint64_t seconds = wallSeconds(*environment_.queue);
  bots_.reserve(opponents.size());
  for (std::size_t i = 0; i < opponents.size(); ++i) {
    const BotProfile& p = opponents[i];
    std::uint64_t seed = (static_cast<std::uint64_t>(i) + 1) * 7919 + seconds;
    // A stored form that is not a number would poison every step of the bot.
    auto form = forms.find(p.id);
    double f = form == forms.end() || !std::isfinite(form->second) ? 0.0 : form->second;
    bots_.push_back(
        std::make_unique<BotRider>(p, formation[i % formation.size()], baseCourse_.totalLength, seed, f));
  }
  if (mode_ != SoloMode::race || soloPlan_.raceFormat != RaceFormat::elimination || opponents.size() < 2)
    return;
  double n = static_cast<double>(opponents.size());
  double span = baseCourse_.raceFinish - baseCourse_.raceStart;
  for (std::size_t i = 1; i < opponents.size(); ++i)
    eliminationPoints_.push_back(baseCourse_.raceStart + static_cast<double>(i) * span / n);
}

void RideEngine::resolveForksBehindStart() {
  for (const CourseFork& fork : baseCourse_.forks)
    if (fork.start < startDistance_) course_ = course_.resolving(fork.id, false);
  if (startDistance_ > 0) segments_ = course_.raceSegments();
}

double RideEngine::now() const {
  return environment_.uptime();
}

// Lifecycle.

void RideEngine::start() {
  lastTick_ = lastTickUptime_ = now();
  assign(awaitingWorld_, true);
  demoRide_ = hub_.useDemo();
  std::weak_ptr<int> alive = life_;
  hub_.onSample = [this, alive] {
    if (!alive.expired()) tick();
  };
  core_.start(mode_ == SoloMode::race, [this, alive](int watts) {
    if (!alive.expired()) adoptBikeTarget(watts);
  });
  sounds_.start(*this);
  applyLaunchSkips();
  dayOrigin_ = elapsed_;
  updateTarget();
  runLoop();
}

void RideEngine::applyLaunchSkips() {
  const Launch& l = environment_.launch;
  if (l.skipTo) fastForward(*l.skipTo);
  if (l.skipFraction) fastForward(*l.skipFraction * course_.raceFinish);
  if (l.skipTime) fastForwardSeconds(*l.skipTime);
  if (l.skipToFork && !course_.forks.empty()) fastForward(course_.forks.front().start - *l.skipToFork);
  if (l.skipToGate && !gates_.empty()) fastForward(gates_.front() - *l.skipToGate);
  if (l.skipToSegment && !segments_.empty()) fastForward(segments_.front().start - *l.skipToSegment);
  if (l.skipToBridge) {
    RouteMap map = RouteMap::build(baseCourse_, baseCourse_.request.design(), RouteMap::defaultRelief());
    for (const RouteMap::Crossing& crossing : map.crossings)
      if (crossing.highHeight - crossing.lowHeight > 4.5) {
        fastForward(crossing.highS - *l.skipToBridge);
        break;
      }
  }
}

void RideEngine::runLoop() {
  loop_.cancel();
  loop_ = Cancellable::make();
  loopTurn(loop_);
}

// One turn of the loop: sleep 0.1 s after the tick ends, tick, again, until
// the loop's own handle is cancelled.
void RideEngine::loopTurn(Cancellable handle) {
  environment_.queue->postAfter(seconds(0.1), weakly([this, handle] {
                                  if (handle.isCancelled()) return;
                                  tick();
                                  if (!handle.isCancelled()) loopTurn(handle);
                                }));
}

void RideEngine::worldReady() {
  if (!awaitingWorld_) return;
  assign(awaitingWorld_, false);
  startedAt_ = static_cast<double>(wallSeconds(*environment_.queue));
  lastTick_ = lastTickUptime_ = now();
  idleSince_.reset();
}

void RideEngine::togglePause() {
  isPaused_ = !isPaused_;
  if (!isPaused_) {
    isAutoPaused_ = false;
    idleSince_.reset();
  }
  lastTick_ = now();
  changed();
}

void RideEngine::end() {
  if (phase_ == Phase::finished) return;
  assign(endedEarly_, true);
  finish();
}

void RideEngine::finish() {
  if (phase_ == Phase::finished) return;
  if (workout_ && workout_->isTest() && !ftpEstimate_ && rampReached()) {
    auto best = core_.powerBests().find(60);
    if (best != core_.powerBests().end() && best->second >= 60)
      assign(ftpEstimate_, std::optional<double>(static_cast<double>(Workout::rampThreshold(best->second))));
  }
  assign(phase_, Phase::finished);
  hub_.endERG();
  updateStandings();
  loop_.cancel();
  if (onFinished) onFinished();
}

void RideEngine::shutdown() {
  loop_.cancel();
  loop_ = Cancellable();
  hub_.onSample = nullptr;
  hub_.onBikeTarget = nullptr;
  hub_.onBikeGear = nullptr;
  hub_.onBikeShift = nullptr;
  sounds_.stop();
  if (phase_ != Phase::finished) hub_.endERG();
}

// The tick.

void RideEngine::tick() {
  double t = now();
  double diff = t - lastTick_;
  if (!(diff >= 0.03)) return;
  lastTick_ = lastTickUptime_ = t;
  double dt = std::min(diff, 2.0) * timeScale;
  if (phase_ == Phase::finished) sounds_.finishMusic();

  bool fresh = hub_.isFresh();
  if (hub_.useDemo()) demoRide_ = true;
  // A trainer reading that is not a number counts as nothing read.
  auto reading = [fresh](double value) { return fresh && std::isfinite(value) ? std::max(0.0, value) : 0.0; };
  double rawPower = reading(hub_.power());
  assign(cadence_, reading(hub_.cadence()));
  std::optional<double> hr = hub_.heartRate();
  if (hr && !(std::isfinite(*hr) && *hr > 0)) hr.reset();
  assign(heartRate_, hr);
  updatePower3s(t, rawPower);
  if (phase_ == Phase::finished) return;
  if (awaitingWorld_) {
    assign(speed_, 0.0);
    return;
  }
  updateErgSmarts(diff, t, rawPower);
  updateHeartHold(diff);
  checkRamp(t, rawPower);
  if (phase_ == Phase::finished) return;
  if (settings_.autoPause)
    autoPause(t, rawPower);
  else
    braking_ = false;
  updateTarget();
  sounds_.music(musicIntensity(),
                settings_.tempoFollowsCadence ? std::optional<double>(cadence_) : std::nullopt);
  sounds_.crowd(isRunning() ? crowdLevel : 0.4 * crowdLevel);
  if (isPaused_ || isAutoPaused_) {
    assign(speed_, 0.0);
    return;
  }
  auto n = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(dt / 0.1)));
  double sub = dt / static_cast<double>(n);
  for (std::int64_t i = 0; i < n && phase_ != Phase::finished; ++i) advance(sub, rawPower);
  assign(grade_, course_.grade(distance_));
  record(dt, rawPower);
  if (workout_ && phase_ == Phase::riding)
    assign(gantryShown_, gantry_.update(gantryMarks_, elapsed_, distance_));
  updateUserAttack(t);
  if (activePowerUp_ && elapsed_ >= activePowerUp_->until) assign(activePowerUp_, std::nullopt);
  updateStandings();
  if (!muted_) {
    sounds_.checkBanter(*this);
    sounds_.coachCalls(*this, t);
  }
}

void RideEngine::autoPause(double t, double rawPower) {
  if (isPaused_) {
    braking_ = false;
    return;
  }
  if (rawPower < 5 && cadence_ < 5) {
    if (!idleSince_) idleSince_ = t;
    double idle = t - *idleSince_;
    if (isAutoPaused_) return;
    double g = course_.grade(distance_);
    if (idle <= 3) return;
    if (g < -2 && speed_ > 3 && idle <= 20) return;
    braking_ = speed_ > 0.3;
    if (!braking_) assign(isAutoPaused_, true);
    return;
  }
  idleSince_.reset();
  braking_ = false;
  if (isAutoPaused_ && rawPower > 15) assign(isAutoPaused_, false);
}

void RideEngine::record(double dt, double power) {
  // The one-second sample and the per-second scoring are built here from the
  // ride's state at the end of the tick.
  static const RideCore::SecondListener noListener;
  RideCore::SampleBuilder sample = [this](double p, double c) {
    RideSample s;
    s.t = elapsed_;
    s.p = std::llround(p);
    s.c = std::llround(c);
    if (heartRate_) s.hr = std::llround(*heartRate_);
    s.v = speed_;
    s.d = ridden();
    s.e = course_.elevation(distance_);
    s.tw = isFreeStep() ? 0 : ergWatts();
    return s;
  };
  core_.record(dt, power, cadence_, heartRate_, sample, noListener);
}

void RideEngine::fastForward(double to) {
  if (std::isnan(to)) return;
  muted_ = true;
  for (std::size_t i = 0; i < fastForwardSteps && distance_ < std::min(course_.totalLength - 1, to); ++i) {
    double power = profile_.ftp * basePct();
    assign(targetWatts_, std::max<std::int64_t>(30, std::llround((bias_ + 1) * power)));
    advance(0.5, power);
    record(0.5, power);
  }
  updateStandings();
  muted_ = false;
}

void RideEngine::fastForwardSeconds(double seconds) {
  muted_ = true;
  double end = elapsed_ + seconds;
  for (std::size_t i = 0; i < fastForwardSteps && end > elapsed_ && phase_ != Phase::finished; ++i) {
    double power = profile_.ftp * basePct();
    assign(targetWatts_, std::max<std::int64_t>(30, std::llround((bias_ + 1) * power)));
    advance(0.5, power);
    record(0.5, power);
  }
  lastCoachClock_ = elapsed_;
  updateStandings();
  muted_ = false;
}

void RideEngine::adoptBikeTarget(int watts) {
  if (!(hub_.ergReady() || hub_.hasOwnGears()) || !core_.canUseGears()) return;
  auto current = core_.inGears() ? targetWatts_ : ergWatts();
  if (watts - current > 4)
    core_.shift(1);
  else if (current - watts >= 5)
    core_.shift(-1);
}

}  // namespace tavik
