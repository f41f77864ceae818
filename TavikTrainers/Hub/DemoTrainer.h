#pragma once
// A simulated rider on a simulated smart trainer, so rides run without
// hardware: four times a second a sample of power, cadence and heart rate
// that follows ERG targets with a short lag, rides freely with more
// variation and tires the heart slowly. Deterministic under its seed.
#include <functional>
#include <optional>
#include <random>

#include "TavikTrainers/Vocabulary/BikeData.h"
#include "TavikTrainers/Vocabulary/Scheduler.h"

namespace tavik {

class DemoTrainer {
 public:
  // What the game's launch arguments say ("-tavik-timescale N", "-tavik-demo-idle").
  struct Launch {
    double timeScale = 1;
    bool idle = false;
  };

  explicit DemoTrainer(Scheduler& scheduler) : DemoTrainer(scheduler, Launch{1, false}, 1) {}
  DemoTrainer(Scheduler& scheduler, Launch launch, std::uint64_t seed);

  std::optional<int> target;  // the ERG target or free-ride guide, watts
  double ftp = 250;
  double hold = 180;  // held when not following targets, or with no target
  bool followsTargets = true;
  std::optional<double> timeScale;  // none: the launch setting
  bool free = false;
  std::function<void(const BikeData&)> onSample;

  void start();
  void stop();
  bool running() const { return task_.pending(); }

  double power() const { return power_; }
  double cadence() const { return cadence_; }
  double heartRate() const { return hr_; }
  double simulatedTime() const { return t_; }

 private:
  void loop();
  void step(double dt);
  double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random_); }

  Scheduler& scheduler_;
  Launch launch_;
  std::mt19937_64 random_;
  ScheduledTask task_;
  double power_ = 0;
  double cadence_ = 0;
  double hr_ = 72;
  double t_ = 0;
};

}  // namespace tavik
