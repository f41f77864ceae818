#include "TavikTrainers/Hub/TrainerHub.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavik {

namespace {

constexpr double freshFor = 3;
constexpr double heartRateFor = 5;
constexpr double strapShadows = 5;
constexpr double meterAfter = 3;
constexpr double pedalledWithin = 120;
constexpr double freeGrade = 1.5;

}  // namespace

TrainerHub::TrainerHub(Environment environment) : environment_(std::move(environment)) {
  Scheduler& scheduler = *environment_.scheduler;
  clock = [&scheduler] { return scheduler.now(); };
  ble_ = std::make_unique<BLEManager>(environment_.ble);
  dc_ = std::make_unique<DirectConnectManager>(environment_.dc);
  shifters_ = std::make_unique<ShifterManager>(environment_.shifters);
  demo_ = std::make_unique<DemoTrainer>(scheduler, environment_.demo, environment_.demoSeed);

  // The managers are owned here, so their hooks never outlive the hub.
  ble_->strap().clock = [this] { return clock(); };
  ble_->onBikeData = [this](const BikeData& sample) { ingest(sample); };
  dc_->onBikeData = [this](const BikeData& sample) { ingest(sample); };
  demo_->onSample = [this](const BikeData& sample) { ingest(sample); };
  ble_->onHeartRate = [this](double bpm) { strapHeartRate(bpm); };
  dc_->onHeartRate = [this](double bpm) { strapHeartRate(bpm); };
  ble_->onMeterData = [this](const BikeData& sample) { ingestMeter(sample); };
  auto target = [this](int watts) {
    if (onBikeTarget) onBikeTarget(watts);
  };
  ble_->onBikeTargetChanged = target;
  dc_->onBikeTargetChanged = target;
  ble_->onBikeGear = [this](int gear, bool fromShifter) {
    bikeGear_ = gear;
    if (onBikeGear) onBikeGear(gear, fromShifter);
  };
  auto shift = [this](int count) {
    if (onBikeShift) onBikeShift(count);
  };
  ble_->onBikeShift = shift;
  shifters_->onShift = shift;
  dc_->onNote = [this](const std::string& text) { ble_->note(text); };
  shifters_->onNote = [this](const std::string& text) { ble_->note(text); };
}

TrainerHub::~TrainerHub() = default;

TrainerSource& TrainerHub::trainer() {
  if (dc_->trainerName()) return *dc_;
  return *ble_;
}

std::optional<double> TrainerHub::heartRate() {
  if (clock() - lastHRAt_ < heartRateFor) return lastHeartRate_;
  return std::nullopt;
}

bool TrainerHub::isFresh() {
  return clock() - lastSample_ < freshFor;
}

bool TrainerHub::isConnected() {
  return useDemo_ || trainer().trainerReady();
}

bool TrainerHub::ergReady() {
  return useDemo_ || trainer().ergReady();
}

bool TrainerHub::hasOwnGears() {
  if (useDemo_ || !trainer().hasOwnGears()) return false;
  if (environment_.ownGearsBySimulation) return !trainer().simulationUnsupported() && trainer().ergReady();
  return true;
}

std::string TrainerHub::sourceName() {
  if (useDemo_) return "Demo bike";
  return trainer().trainerName().value_or("Smart trainer");
}

void TrainerHub::setUseDemo(bool on) {
  if (on == useDemo_) return;
  assign(useDemo_, on);
  if (on) {
    demo_->start();
    return;
  }
  demo_->stop();
  assign(power_, 0.0);
  assign(cadence_, 0.0);
  assign(lastHeartRate_, std::optional<double>());
}

void TrainerHub::setRiderWeightKg(double kg) {
  assign(riderWeightKg_, kg);
  // Rider and bike together.
  ble_->trainerControl().setMass(kg + 8);
  dc_->trainerControl().setMass(kg + 8);
}

void TrainerHub::configureDemo(double power, bool followsTargets) {
  demo_->hold = power;
  demo_->followsTargets = followsTargets;
}

void TrainerHub::start() {
  if (useDemo_) demo_->start();
  KeyValueStore& defaults = *environment_.defaults;
  if (defaults.string(BLEManager::trainerKey) || defaults.string(BLEManager::hrKey) ||
      defaults.string(BLEManager::meterKey))
    ble_->activate();
  if (defaults.string(DirectConnectManager::savedTrainerKey)) dc_->startBrowsing();
  if (shifters_->hasSaved()) shifters_->activate();
  watching_.cancel();
  watching_ = environment_.scheduler->sleep(1, [this] { loop(); });
}

void TrainerHub::loop() {
  checkSilence();
  ble_->strap().check(riding());
  watching_ = environment_.scheduler->sleep(1, [this] { loop(); });
}

// Samples.

void TrainerHub::ingest(const BikeData& sample) {
  double now = clock();
  if (!useDemo_ && (sample.power || sample.cadence)) {
    silence_.lastHeardAt = now;
    silence_.moving = sample.power.value_or(0) > 0 || sample.cadence.value_or(0) > 0;
    assign(trainerQuietFor_, std::optional<double>());
  }
  if (sample.power) {
    if (!useDemo_) lastTrainerPowerAt_ = now;
    assign(powerFromMeter_, false);
    assign(power_, std::max(*sample.power, 0.0));
    lastSample_ = now;
  }
  if (sample.cadence) assign(cadence_, std::max(*sample.cadence, 0.0));
  if (sample.heartRate && now - lastStrapHR_ > strapShadows) {
    assign(lastHeartRate_, sample.heartRate);
    lastHRAt_ = now;
  }
  if (onSample) onSample();
}

void TrainerHub::ingestMeter(const BikeData& sample) {
  double now = clock();
  if (useDemo_ || now - lastTrainerPowerAt_ <= meterAfter) return;
  assign(powerFromMeter_, true);
  if (sample.power) {
    assign(power_, std::max(*sample.power, 0.0));
    lastSample_ = now;
  }
  if (sample.cadence) assign(cadence_, std::max(*sample.cadence, 0.0));
  if (onSample) onSample();
}

void TrainerHub::strapHeartRate(double bpm) {
  double now = clock();
  assign(lastHeartRate_, std::optional<double>(bpm));
  lastStrapHR_ = now;
  lastHRAt_ = now;
}

// Driving the trainer.

void TrainerHub::setTarget(int watts) {
  double now = clock();
  auto forgetWrite = [this] {
    sentWatts_.reset();
    lastSentAt_ = 0;
  };
  if (onOwnGears_) {
    onOwnGears_ = false;
    forgetWrite();
  }
  assign(targetWatts_, std::optional<int>(watts));
  if (isFree_) {
    assign(isFree_, false);
    forgetWrite();
    demo_->free = false;
  }
  bool fresh = isFresh();
  if (fresh && cadence_ > 0) cadenceSeenAt_ = now;
  int send = watts;
  if (now - cadenceSeenAt_ < pedalledWithin) {
    double c = fresh ? cadence_ : 0, p = fresh ? power_ : 0;
    bool wasStopped = startGuard_.stopped;
    send = startGuard_.watts(watts, c, p, now);
    if (startGuard_.stopped != wasStopped && environment_.logsErg && environment_.console) {
      char line[160];
      std::snprintf(line, sizeof line, "[erg] %s: cadence %.0f rpm, power %.0f W, target %d W",
                    startGuard_.stopped ? "stopped, easing off" : "pedalling again", c, p, send);
      environment_.console(line);
    }
  }
  double age = now - lastSentAt_;
  bool ready = useDemo_ || trainer().ergReady();
  bool write = sentWatts_ == send ? (age >= 15 || (age >= 1 && !ready))
                                  : (std::abs(send - sentWatts_.value_or(0)) > 14 || age >= 1);
  if (!write) return;
  if (useDemo_)
    demo_->target = send;
  else
    trainer().setTargetPower(send);
  sentWatts_ = send;
  lastSentAt_ = now;
}

void TrainerHub::setGrade(double grade) {
  double now = clock();
  onOwnGears_ = false;
  // A grade that is not a number is a flat road.
  double g = std::isnan(grade) ? 0 : std::round(grade * 10) / 10;
  bool unchanged = isFree_ && lastGrade_ && std::abs(*lastGrade_ - g) < 0.2 && now - lastGradeAt_ < 10;
  if (!unchanged && trainer().setSimulation(g)) {
    lastGrade_ = g;
    lastGradeAt_ = now;
  }
  assign(isFree_, true);
  assign(targetWatts_, std::optional<int>());
  sentWatts_.reset();
}

void TrainerHub::setFree(int guide) {
  double now = clock();
  if (useDemo_) {
    assign(isFree_, true);
    assign(targetWatts_, std::optional<int>());
    demo_->free = true;
    demo_->target = guide;
    return;
  }
  if (trainer().simulationUnsupported() || !trainer().ergReady()) {
    setTarget(guide);
    return;
  }
  if (!isFree_ || now - lastFreeAt_ >= 10) {
    trainer().setSimulation(freeGrade);
    lastFreeAt_ = now;
  }
  assign(isFree_, true);
  assign(targetWatts_, std::optional<int>());
  sentWatts_.reset();
}

void TrainerHub::rideOwnGears(int gear) {
  if (onOwnGears_) return;
  onOwnGears_ = true;
  trainer().rideOwnGears(gear);
  assign(isFree_, false);
  assign(targetWatts_, std::optional<int>());
  sentWatts_.reset();
}

void TrainerHub::setBikeGear(int gear) {
  if (useDemo_ || !trainer().hasOwnGears()) return;
  trainer().setOwnGear(gear);
}

void TrainerHub::endERG() {
  assign(targetWatts_, std::optional<int>());
  sentWatts_.reset();
  assign(isFree_, false);
  demo_->free = false;
  demo_->target.reset();
  trainer().releaseControl();
}

void TrainerHub::checkSilence() {
  if (useDemo_) {
    assign(trainerQuietFor_, std::optional<double>());
    return;
  }
  auto [quiet, restart] = silence_.check(clock(), trainer().trainerReady(), riding());
  // In steps of 5 s, so screens do not redraw every second.
  if (quiet) quiet = std::floor(*quiet / 5) * 5;
  assign(trainerQuietFor_, quiet);
  if (restart) trainer().restart();
}

void TrainerHub::connectBluetoothTrainer(const BleDeviceID& device) {
  if (dc_->trainerName()) dc_->forgetTrainer();
  ble_->connectTrainer(device);
}

void TrainerHub::connectNetworkTrainer(const DirectConnectManager::Device& device) {
  ble_->forgetTrainer();
  dc_->connect(device);
}

std::vector<PairingHint> TrainerHub::pairingHints() {
  PairingHint::Situation situation;
  situation.bluetooth = ble_->state();
  situation.lookedAWhile = ble_->lookedAWhile();
  const auto& devices = ble_->devices();
  situation.trainersFound =
      static_cast<int>(std::count_if(devices.begin(), devices.end(),
                                     [](const BLEManager::Device& d) { return d.isTrainer(); }) +
                       dc_->devices().size());
  situation.trainerConnected = trainer().trainerReady();
  situation.control = trainer().control();
  situation.quietFor = trainerQuietFor_;
  situation.localNetworkDenied = dc_->localNetworkDenied();
  for (const auto& [id, link] : shifters_->connected()) {
    if (link != ShifterManager::Link::quiet) continue;
    auto name = shifters_->names().find(id);
    situation.silentShifters.push_back(name != shifters_->names().end() ? name->second : "");
  }
  std::sort(situation.silentShifters.begin(), situation.silentShifters.end());
  situation.demo = useDemo_;
  return PairingHint::hints(situation);
}

}  // namespace tavik
