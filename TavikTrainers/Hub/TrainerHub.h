#pragma once
// The one object through which the game reads the rider's live power,
// cadence and heart rate and drives the trainer: it owns the Bluetooth and
// network trainer managers, the shifter manager and the demo trainer, merges
// their samples, rations the writes to the trainer, lets a power meter stand
// in, prefers a strap's heart rate and restarts a trainer gone silent.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Racing/ErgStartGuard.h"
#include "TavikTrainers/Bluetooth/BLEManager.h"
#include "TavikTrainers/Control/SilenceWatch.h"
#include "TavikTrainers/Hub/DemoTrainer.h"
#include "TavikTrainers/Hub/PairingHint.h"
#include "TavikTrainers/Network/DirectConnectManager.h"
#include "TavikTrainers/Shifters/ShifterManager.h"

namespace tavik {

class TrainerHub {
 public:
  struct Environment {
    BLEManager::Environment ble;
    DirectConnectManager::Environment dc;
    ShifterManager::Environment shifters;
    Scheduler* scheduler = nullptr;
    KeyValueStore* defaults = nullptr;
    DemoTrainer::Launch demo{1, false};
    std::uint64_t demoSeed = 1;
    bool ownGearsBySimulation = false;  // "-tavik-wb-sim"
    bool logsErg = false;               // "-tavik-blelog" or "-tavik-memlog"
    std::function<void(const std::string&)> console;
  };

  explicit TrainerHub(Environment environment);
  ~TrainerHub();

  BLEManager& ble() { return *ble_; }
  DirectConnectManager& dc() { return *dc_; }
  ShifterManager& shifters() { return *shifters_; }
  DemoTrainer& demo() { return *demo_; }
  std::function<double()> clock;

  // Observable state; `onChange` hears every real change.
  std::function<void()> onChange;
  double power() const { return power_; }
  double cadence() const { return cadence_; }
  std::optional<double> lastHeartRate() const { return lastHeartRate_; }
  std::optional<int> targetWatts() const { return targetWatts_; }
  bool isFree() const { return isFree_; }
  bool powerFromMeter() const { return powerFromMeter_; }
  std::optional<double> trainerQuietFor() const { return trainerQuietFor_; }
  bool useDemo() const { return useDemo_; }
  void setUseDemo(bool on);
  double riderWeightKg() const { return riderWeightKg_; }
  void setRiderWeightKg(double kg);
  double demoFTP() const { return demo_->ftp; }
  void setDemoFTP(double ftp) { demo_->ftp = ftp; }
  std::optional<double> demoTimeScale() const { return demo_->timeScale; }
  void setDemoTimeScale(std::optional<double> scale) { demo_->timeScale = scale; }

  std::function<void()> onSample;
  std::function<void(int)> onBikeTarget;
  std::function<void(int, bool)> onBikeGear;
  std::function<void(int)> onBikeShift;

  TrainerSource& trainer();
  std::optional<double> heartRate();
  bool isFresh();
  bool isConnected();
  bool ergReady();
  bool hasOwnGears();
  bool gearsAvailable() { return ergReady() || hasOwnGears(); }
  std::string sourceName();
  bool ergResting() const { return startGuard_.stopped; }
  std::optional<int> sentWatts() const { return sentWatts_; }
  std::optional<int> bikeGear() const { return bikeGear_; }
  bool onOwnGears() const { return onOwnGears_; }
  std::vector<PairingHint> pairingHints();

  void start();
  void setTarget(int watts);
  void setGrade(double grade);
  void setFree(int guide);
  void rideOwnGears(int gear);
  void setBikeGear(int gear);
  void endERG();
  void configureDemo(double power, bool followsTargets);
  void connectBluetoothTrainer(const BleDeviceID& device);
  void connectNetworkTrainer(const DirectConnectManager::Device& device);

 private:
  template <class T>
  void assign(T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    if (onChange) onChange();
  }
  void ingest(const BikeData& sample);
  void ingestMeter(const BikeData& sample);
  void strapHeartRate(double bpm);
  void checkSilence();
  void loop();
  bool riding() const { return targetWatts_ || isFree_ || onOwnGears_; }

  Environment environment_;
  std::unique_ptr<BLEManager> ble_;
  std::unique_ptr<DirectConnectManager> dc_;
  std::unique_ptr<ShifterManager> shifters_;
  std::unique_ptr<DemoTrainer> demo_;
  double power_ = 0;
  double cadence_ = 0;
  std::optional<double> lastHeartRate_;
  std::optional<int> targetWatts_;
  double lastSample_ = 0;
  double lastStrapHR_ = 0;
  double lastHRAt_ = -1e9;
  double lastSentAt_ = 0;
  std::optional<int> sentWatts_;
  bool isFree_ = false;
  double lastFreeAt_ = 0;
  std::optional<int> bikeGear_;
  bool onOwnGears_ = false;
  std::optional<double> lastGrade_;
  double lastGradeAt_ = 0;
  bool useDemo_ = false;
  double riderWeightKg_ = 75;
  SilenceWatch silence_;
  std::optional<double> trainerQuietFor_;
  ScheduledTask watching_;
  double lastTrainerPowerAt_ = -1e9;
  bool powerFromMeter_ = false;
  ErgStartGuard startGuard_;
  double cadenceSeenAt_ = -1e9;
};

}  // namespace tavik
