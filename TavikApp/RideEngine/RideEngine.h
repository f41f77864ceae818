#pragma once
// One solo ride or race on one course: the rider on a smart trainer and a
// field of computer riders, stepped about ten times a second. A tick reads
// the trainer, runs the workout and ERG logic, moves everyone in sub-steps of
// at most 0.1 s, fires what lies along the road (forks, the race start,
// gates, segments, the finish, eliminations), records whole seconds through
// the trainer core and rebuilds the standings. Main thread only; ticks come
// from its own loop on the main queue and from every trainer sample.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TavikApp/BotRider/BotRider.h"
#include "TavikApp/RideEngine/RideCore.h"
#include "TavikApp/RideEngine/RideSounds.h"
#include "TavikCore/Courses/Course.h"
#include "TavikCore/Courses/WorldPlan.h"
#include "TavikCore/Racing/JerseyPattern.h"
#include "TavikCore/Racing/Kit.h"
#include "TavikCore/Racing/PowerUp.h"
#include "TavikCore/Racing/SegmentResult.h"
#include "TavikCore/Ride/SeededRNG.h"
#include "TavikCore/Settings/AppSettings.h"
#include "TavikCore/Setup/RiderProfile.h"
#include "TavikCore/SoloRides/WorkoutGantry.h"
#include "TavikCore/Workouts/CoachHints.h"
#include "TavikCore/Workouts/SoloPlan.h"
#include "TavikCore/Workouts/Workout.h"
#include "TavikCore/Workouts/WorkoutCoach.h"
#include "TavikFoundation/Runtime/MainQueue.h"

namespace tavik {

class LaunchFlags;
class TrainerHub;
class UserDefaults;

class RideEngine {
 public:
  enum class Phase { neutral, racing, riding, cooldown, finished };

  // A notice on screen; one of a kind is updated in place by the next of that kind.
  struct Toast {
    enum class Kind { camera };
    UUID id;
    std::string title;
    std::optional<std::string> detail;
    std::string symbol;
    std::uint32_t colorHex = 0;
    std::optional<Kind> kind;
    friend bool operator==(const Toast&, const Toast&) = default;
  };

  // One row of the live standings.
  struct Standing {
    std::string id;
    std::string name;
    std::string emoji;
    std::uint32_t colorHex = 0;
    bool isUser = false;
    double distance = 0;
    std::optional<double> gap;  // seconds; positive: ahead of the rider
    std::optional<double> finishTime;
    std::int64_t position = 0;
    std::optional<BotRider::Mode> mode;
    std::optional<JerseyPattern> jersey;
    bool drafting = false;
    std::optional<std::int64_t> points;
    bool out = false;
    friend bool operator==(const Standing&, const Standing&) = default;
  };

  struct WorkoutPlace {
    std::size_t index = 0;
    WorkoutStep step;
    double left = 0;  // seconds left in the step
  };

  struct PassedFork {
    CourseFork fork;
    bool alt = false;
    double at = 0;  // ride seconds
    friend bool operator==(const PassedFork&, const PassedFork&) = default;
  };

  struct ActiveSegment {
    RaceSegment seg;
    double startTime = 0;  // race seconds
    friend bool operator==(const ActiveSegment&, const ActiveSegment&) = default;
  };

  struct LastSegment {
    SegmentResult result;
    double at = 0;  // ride seconds
    friend bool operator==(const LastSegment&, const LastSegment&) = default;
  };

  struct ActivePowerUp {
    PowerUp kind = PowerUp::feather;
    double until = 0;  // ride seconds
    friend bool operator==(const ActivePowerUp&, const ActivePowerUp&) = default;
  };

  // What the launch arguments ask of a ride.
  struct Launch {
    double timeScale = 1;
    std::optional<double> skipTo, skipFraction, skipTime, skipToFork, skipToGate, skipToSegment, skipToBridge;
    bool climbLog = false;
    bool gearLog = false;
    bool ownGearsBySimulation = false;  // a trainer's own gears driven by grades

    static Launch from(const LaunchFlags& flags);
    // A usable time scale: 0 < k <= 100, anything else (zero, negative,
    // huge, not a number) rides at 1.
    static double safeTimeScale(double k);
  };

  // Where a ride gets its time, its stores and its sounds.
  struct Environment {
    MainQueue* queue = nullptr;        // the main thread: the tick loop and delayed removals
    std::function<double()> uptime;    // system uptime in seconds; default: the queue's clock
    UserDefaults* defaults = nullptr;  // the resistance mode and gear
    RideSounds* sounds = nullptr;      // none plays and says nothing
    Launch launch;
    std::optional<std::uint64_t> seed;                // the ride's own draws; default from the wall clock
    std::function<void(const std::string&)> console;  // diagnostic lines
  };

  RideEngine(Course course, RiderProfile profile, AppSettings settings, Difficulty difficulty,
             std::vector<BotProfile> opponents, TrainerHub& hub, std::optional<WorldPlan> plan, Kit kit,
             std::map<std::string, double> forms, std::map<std::int64_t, double> priorPower,
             std::map<std::string, double> priorSegments, Environment environment);
  ~RideEngine();
  RideEngine(const RideEngine&) = delete;
  RideEngine& operator=(const RideEngine&) = delete;

  // Lifecycle.
  void start();
  void worldReady();
  void tick();
  void togglePause();
  void end();
  void shutdown();
  void fastForward(double to);
  void fastForwardSeconds(double seconds);

  // The rider's commands.
  void harder();
  void easier();
  void autoIntensity();
  void skipStep();
  void extendStep();
  void repeatEffort();
  void acceptEase();
  void declineEase();
  void setResistance(ResistanceMode mode) { core_.setResistance(mode); }
  void shiftUp() { core_.shift(1); }
  void shiftDown() { core_.shift(-1); }
  void usePowerUp();
  void choose(const CourseFork& fork, bool alternative);
  void toast(std::string title, std::optional<std::string> detail, std::string symbol, std::uint32_t color,
             std::optional<Toast::Kind> kind = std::nullopt);
  void dismissToast(const UUID& id);
  void dismissMessage();
  // A chat line arrives from the computer riders.
  void show(ChatMessage line);
  // A coach call the coach made is on screen (none clears it).
  void setEaseOffered(bool offered) { assign(easeOffered_, offered); }

  // Hooks.
  std::function<void()> onChange;    // any observed value changed
  std::function<void()> onFinished;  // once, at the end of finish()
  std::function<bool(double)> takesNudge;
  double timeScale = 1;

  // Reads.
  const UUID& id() const { return id_; }
  const Course& course() const { return course_; }
  const Course& baseCourse() const { return baseCourse_; }
  const RiderProfile& profile() const { return profile_; }
  const AppSettings& settings() const { return settings_; }
  Difficulty difficulty() const { return difficulty_; }
  const std::vector<std::unique_ptr<BotRider>>& bots() const { return bots_; }
  const Kit& kit() const { return kit_; }
  const std::optional<WorldPlan>& plan() const { return plan_; }
  RideCore& core() { return core_; }
  const RideCore& core() const { return core_; }
  SoloMode mode() const { return mode_; }
  const SoloPlan& soloPlan() const { return soloPlan_; }
  const std::optional<Workout>& workout() const { return workout_; }
  const std::optional<WorkoutCoach>& coach() const { return coach_; }
  double startDistance() const { return startDistance_; }
  double addedSeconds() const { return addedSeconds_; }
  const std::optional<WorkoutGantry::Shown>& gantryShown() const { return gantryShown_; }
  std::optional<double> ftpEstimate() const { return ftpEstimate_; }
  bool rampOver() const { return rampOver_; }
  bool easeOffered() const { return easeOffered_; }
  double hrFactor() const { return hrFactor_; }
  std::optional<double> lapLength() const { return lapLength_; }
  Phase phase() const { return phase_; }
  const std::map<std::string, std::int64_t>& points() const { return points_; }
  const std::map<std::string, std::int64_t>& eliminated() const { return eliminated_; }
  const std::vector<double>& eliminationPoints() const { return eliminationPoints_; }
  std::int64_t nextElimination() const { return nextElimination_; }
  bool isPaused() const { return isPaused_; }
  bool isAutoPaused() const { return isAutoPaused_; }
  bool awaitingWorld() const { return awaitingWorld_; }
  bool demoRide() const { return demoRide_; }
  double elapsed() const { return elapsed_; }
  double raceTime() const { return raceTime_; }
  double distance() const { return distance_; }
  double speed() const { return speed_; }
  double grade() const { return grade_; }
  double bias() const { return bias_; }
  std::int64_t targetWatts() const { return targetWatts_; }
  double ergAdjust() const { return ergAdjust_; }
  double power3s() const { return power3s_; }
  double cadence() const { return cadence_; }
  std::optional<double> heartRate() const { return heartRate_; }
  double ascent() const { return ascent_; }
  std::optional<double> userFinishTime() const { return userFinishTime_; }
  const std::vector<Standing>& standings() const { return standings_; }
  const std::optional<ChatMessage>& message() const { return message_; }
  bool endedEarly() const { return endedEarly_; }
  const std::map<std::int64_t, bool>& forkChoice() const { return forkChoice_; }
  const std::optional<PassedFork>& lastFork() const { return lastFork_; }
  double draftSaving() const { return draftSaving_; }
  bool userAttacking() const { return userAttacking_; }
  const std::optional<ActiveSegment>& activeSegment() const { return activeSegment_; }
  const std::optional<LastSegment>& lastSegmentResult() const { return lastSegmentResult_; }
  const std::optional<std::string>& komHolder() const { return komHolder_; }
  const std::optional<std::string>& sprintHolder() const { return sprintHolder_; }
  std::optional<PowerUp> heldPowerUp() const { return heldPowerUp_; }
  const std::optional<ActivePowerUp>& activePowerUp() const { return activePowerUp_; }
  std::int64_t powerUpsUsed() const { return powerUpsUsed_; }
  const std::vector<Toast>& toasts() const { return toasts_; }
  std::int64_t forksTakenAlt() const { return forksTakenAlt_; }
  const std::vector<RaceSegment>& segments() const { return segments_; }
  const std::map<std::int64_t, std::map<std::string, double>>& segTimes() const { return segTimes_; }
  const std::vector<double>& gates() const { return gates_; }
  const std::vector<double>& userTrail() const { return userTrail_; }
  const std::vector<std::string>& finishOrder() const { return finishOrder_; }
  bool muted() const { return muted_; }
  bool braking() const { return braking_; }
  double lastTickUptime() const { return lastTickUptime_; }
  double dayOrigin() const { return dayOrigin_; }
  double bunchLead() const { return bunchLead_; }
  const std::set<std::int64_t>& dismissedForks() const { return dismissedForks_; }
  double crowdLevel = 0;  // set by the scene
  const std::vector<RideSample>& samples() const { return core_.samples(); }
  const RideStats& stats() const { return core_.stats(); }

  // The step's derived values.
  bool isRunning() const;
  double ridden() const { return distance_ - startDistance_; }
  bool isRace() const { return mode_ == SoloMode::race; }
  std::optional<std::int64_t> lap() const;
  std::optional<std::int64_t> lapCount() const;
  bool onMars() const;

  // Workout and ERG.
  double basePct() const;
  std::optional<WorkoutPlace> workoutStep() const;
  bool isFreeStep() const;
  std::optional<std::pair<std::int64_t, std::int64_t>> heartZoneRange() const;
  std::optional<std::int64_t> heartRateCap() const;
  std::int64_t ergWatts() const;
  std::optional<std::string> ergNote() const;
  std::optional<std::int64_t> workoutCountdown() const;
  bool canEditWorkout() const;
  bool canExtendStep() const;
  bool canRepeatEffort() const;
  bool canChooseIntensity() const;
  bool canUseGears() const { return core_.canUseGears(); }
  bool inGears() const { return core_.inGears(); }
  double musicIntensity() const;

  // Forks and lines.
  std::optional<CourseFork> upcomingFork() const;
  std::int64_t secondsToFork(const CourseFork& fork) const;
  bool takesAlternative(const CourseFork& fork) const;
  std::optional<double> nextEliminationPoint() const;

  // Standings, segments and jerseys.
  std::optional<double> gap(const BotRider& bot) const;
  std::optional<JerseyPattern> jersey(const std::string& rider) const;
  std::int64_t fieldSize() const { return static_cast<std::int64_t>(bots_.size()) + 1; }
  std::int64_t position() const;
  std::string segmentKey(std::int64_t segmentID) const;
  std::optional<double> segmentBestTime(std::int64_t segmentID) const;
  std::vector<SegmentResult> segmentResults() const;

  std::optional<double> powerUpRemaining() const;

  static constexpr const char* you = "you";
  // How far ahead of or behind the rider each bot lines up, by index mod 12.
  static constexpr std::array<double, 12> formation{-12, 9, -24, 18, -5, 28, -17, 13, -30, 22, -9, 33};
  static constexpr std::size_t fastForwardSteps = 200000;

 private:
  // Benchmarks drive single motion steps through it.
  friend struct RideEngineProbe;

  // Observed state changes only through here: an equal value tells no one.
  template <class T, class V>
  void assign(T& field, V&& value) {
    if (field == value) return;
    field = std::forward<V>(value);
    changed();
  }
  void changed() {
    if (onChange) onChange();
  }
  double now() const;
  template <class F>
  std::function<void()> weakly(F f);

  // Construction.
  void makeBots(const std::vector<BotProfile>& opponents, const std::map<std::string, double>& forms);
  void resolveForksBehindStart();

  // Tick.
  void runLoop();
  void loopTurn(Cancellable handle);
  void autoPause(double now, double rawPower);
  void record(double dt, double power);
  void finish();
  void adoptBikeTarget(int watts);
  void applyLaunchSkips();

  // Step.
  void advance(double dt, double power);
  void companyStep(double dt, double previousDistance, double previousElapsed);
  void raceStep(double dt, double previousDistance);
  void stepBot(BotRider& bot, double dt, BotRider::StepContext& context);
  void updateUserAttack(double now);
  double baseMass() const { return profile_.weightKg + 9; }
  void fillPositions();

  // Workout and ERG.
  void updateTarget();
  void nudge(double step);
  void updatePower3s(double now, double power);
  void updateErgSmarts(double dt, double now, double rawPower);
  void updateHeartHold(double dt);
  void checkRamp(double now, double rawPower);
  void setWorkout(Workout workout);
  bool rampReached() const;

  // Forks and lines.
  void takeFork(const CourseFork& fork);
  void startRace();
  void markTrail();
  void userCrossings(double from);
  void botCrossings(BotRider& bot, double from);
  void crossedFinish(const std::string& rider);
  void userCrossedLine();
  void checkElimination();
  void givePowerUp();
  void segmentNotice(const RaceSegment& segment, double time, std::optional<double> previousBest);

  // Standings.
  void updateStandings();
  void recordSegment(const RaceSegment& segment, const std::string& rider, double time);
  void refreshHolders();
  void scoreBanner(const RaceSegment& segment, const std::string& rider);
  bool isPointsRace() const;
  BotRider* bot(const std::string& id) const;
  BotRider* randomBot(bool stillIn);
  void botSays(BanterEvent event, const BotRider* bot, bool force, RideSounds::LineFacts facts = {});

  UUID id_;
  Course course_;
  const Course baseCourse_;
  const RiderProfile profile_;
  const AppSettings settings_;
  const Difficulty difficulty_;
  double startedAt_ = 0;  // wall clock, seconds since 1970
  bool awaitingWorld_ = false;
  std::vector<std::unique_ptr<BotRider>> bots_;
  const std::optional<WorldPlan> plan_;
  const Kit kit_;
  TrainerHub& hub_;
  Environment environment_;
  RideSounds defaultSounds_;
  RideSounds& sounds_;
  RideCore core_;
  bool demoRide_ = false;
  const std::map<std::int64_t, double> priorPower_;
  const std::map<std::string, double> priorSegments_;
  SoloMode mode_;
  SoloPlan soloPlan_;
  std::optional<Workout> workout_;
  std::optional<WorkoutCoach> coach_;
  std::optional<CoachHints> hints_;
  double startDistance_ = 0;
  double addedSeconds_ = 0;
  WorkoutGantry gantry_;
  std::vector<WorkoutGantry::Mark> gantryMarks_;
  std::optional<WorkoutGantry::Shown> gantryShown_;
  std::optional<double> ftpEstimate_;
  bool rampOver_ = false;
  bool easeOffered_ = false;
  double hrFactor_ = 1.0;
  std::optional<double> lapLength_;
  Phase phase_;
  std::map<std::string, std::int64_t> points_;
  std::map<std::string, std::int64_t> eliminated_;
  std::vector<double> eliminationPoints_;
  std::int64_t nextElimination_ = 0;
  bool isPaused_ = false;
  bool isAutoPaused_ = false;
  double elapsed_ = 0;
  double raceTime_ = 0;
  double distance_ = 0;
  double speed_ = 0;
  double grade_ = 0;
  double bias_ = 0;
  std::int64_t targetWatts_ = 0;
  double ergAdjust_ = 1.0;
  std::optional<double> surgeSince_;
  double power3s_ = 0;
  double cadence_ = 0;
  std::optional<double> heartRate_;
  double ascent_ = 0;
  std::optional<double> userFinishTime_;
  std::vector<Standing> standings_;
  std::optional<ChatMessage> message_;
  bool endedEarly_ = false;
  std::map<std::int64_t, bool> forkChoice_;
  std::optional<PassedFork> lastFork_;
  double draftSaving_ = 0;
  bool userAttacking_ = false;
  std::optional<ActiveSegment> activeSegment_;
  std::optional<LastSegment> lastSegmentResult_;
  std::optional<std::string> komHolder_;
  std::optional<std::string> sprintHolder_;
  std::optional<PowerUp> heldPowerUp_;
  std::optional<ActivePowerUp> activePowerUp_;
  std::int64_t powerUpsUsed_ = 0;
  std::vector<Toast> toasts_;
  std::int64_t forksTakenAlt_ = 0;
  std::vector<RaceSegment> segments_;
  std::map<std::int64_t, std::map<std::string, double>> segTimes_;
  std::vector<double> gates_;
  std::size_t gateIndex_ = 0;
  std::map<std::string, std::size_t> botGateIndex_;
  std::map<std::string, BotRider::Mode> botModes_;
  std::optional<double> attackSince_;
  std::vector<std::pair<UUID, Cancellable>> toastTasks_;
  double lastTickUptime_ = 0;
  double dayOrigin_ = 0;
  double lastTick_ = 0;
  Cancellable loop_;
  std::vector<std::pair<double, double>> powerWindow_;  // (uptime, watts)
  std::vector<double> userTrail_;
  std::int64_t trailIndex_ = -1;
  std::optional<double> idleSince_;
  bool braking_ = false;
  std::optional<double> biasChangedAt_;
  Cancellable clearMessage_;
  bool muted_ = false;
  std::map<std::int64_t, std::vector<std::string>> bannerOrder_;
  std::vector<std::string> finishOrder_;
  double lastCoachClock_ = 0;
  std::optional<double> offTargetSince_;
  std::optional<double> rampFailSince_;
  std::vector<double> digIns_;
  double bunchLead_ = 0;
  std::set<std::int64_t> dismissedForks_;
  SeededRNG rng_;
  std::vector<RiderPosition> positions_;  // reused by every step
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

template <class F>
std::function<void()> RideEngine::weakly(F f) {
  std::weak_ptr<int> alive = life_;
  return [alive, f = std::move(f)] {
    if (!alive.expired()) f();
  };
}

}  // namespace tavik
