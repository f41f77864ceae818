#include "TavikTrainers/Hub/DemoTrainer.h"

#include <algorithm>
#include <cmath>

namespace tavik {

namespace {

constexpr double stepSeconds = 0.25;

}  // namespace

DemoTrainer::DemoTrainer(Scheduler& scheduler, Launch launch, std::uint64_t seed)
    : scheduler_(scheduler), launch_(launch), random_(seed) {}

void DemoTrainer::start() {
  if (task_.pending()) return;
  loop();
}

void DemoTrainer::stop() {
  task_.cancel();
}

void DemoTrainer::loop() {
  step(stepSeconds);
  task_ = scheduler_.sleep(stepSeconds, [this] { loop(); });
}

void DemoTrainer::step(double dt) {
  double h = dt * timeScale.value_or(launch_.timeScale);
  t_ += h;
  double base = followsTargets ? (target ? *target : std::trunc(hold)) : hold;
  double w = 1 + 0.025 * std::sin(1.7 * t_) + 0.015 * std::sin(4.3 * t_) + uniform(-0.02, 0.02);
  double tau = 1.1;
  if (free) {
    w += 0.06 * std::sin(2.9 * t_) + uniform(-0.05, 0.05);
    tau = 0.5;
  }
  power_ += (1 - std::exp(-h / tau)) * (w * base - power_);
  double threshold = std::max(ftp, 100.0);
  double over = std::max(base / threshold - 1, 0.0);
  double cadenceAim = 89 + 5 * std::sin(t_ / 37) - 22 * over + uniform(-1.5, 1.5);
  cadence_ += (1 - std::exp(-h / 2)) * (cadenceAim - cadence_);
  double heartAim = 64 + 112 * std::min(power_ / threshold, 1.3);
  hr_ += (1 - std::exp(-h / 30)) * (heartAim - hr_);
  if (!onSample) return;
  bool idle = launch_.idle && t_ > 8;
  BikeData sample;
  sample.power = idle ? 0 : std::max(power_, 0.0);
  sample.cadence = idle ? 0 : std::max(cadence_, 0.0);
  sample.heartRate = hr_;
  onSample(sample);
}

}  // namespace tavik
