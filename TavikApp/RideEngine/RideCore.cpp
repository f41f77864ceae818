#include "TavikApp/RideEngine/RideCore.h"

#include "TavikFoundation/Defaults/UserDefaults.h"
#include "TavikTrainers/Hub/TrainerHub.h"

namespace tavik {

namespace {

// The gear as the user defaults keep it: a whole number under "tavik.gear".
class GearDefaults final : public IntegerDefaults {
 public:
  explicit GearDefaults(UserDefaults* defaults) : defaults_(defaults) {}
  std::optional<std::int64_t> integer(std::string_view key) const override {
    if (!defaults_) return std::nullopt;
    auto value = defaults_->value(key);
    return value ? value->asSigned64() : std::nullopt;
  }
  void setInteger(std::string_view key, std::int64_t value) override {
    if (defaults_) defaults_->set(std::string(key), JSONValue::signedInteger(value));
  }

 private:
  UserDefaults* defaults_;
};

}  // namespace

RideCore::RideCore(TrainerHub& hub, UserDefaults* defaults)
    : hub_(hub), defaults_(defaults), mode_(savedMode(defaults)) {
  gears_.gear = VirtualGears::saved(GearDefaults(defaults));
  samples_.reserve(3600);
  powerPrefix_.reserve(3601);
}

ResistanceMode RideCore::savedMode(const UserDefaults* defaults) {
  if (!defaults) return ResistanceMode::erg;
  auto text = defaults->string(modeKey);
  return text && *text == "gears" ? ResistanceMode::gears : ResistanceMode::erg;
}

void RideCore::attach(std::function<bool()> gearsAllowed, std::function<int()> target,
                      std::function<void()> retarget) {
  if (gearsAllowed) gearsAllowed_ = std::move(gearsAllowed);
  if (target) target_ = std::move(target);
  if (retarget) retarget_ = std::move(retarget);
}

void RideCore::start(bool race, std::function<void(int)> onBikeTarget) {
  if (race && canUseGears() && mode_ != ResistanceMode::gears)
    setResistanceModeQuietly(ResistanceMode::gears);
  hub_.onBikeTarget = std::move(onBikeTarget);
  std::weak_ptr<int> alive = life_;
  hub_.onBikeGear = [this, alive](int gear, bool) {
    if (!alive.expired()) adoptBikeGear(gear);
  };
  hub_.onBikeShift = [this, alive](int by) {
    if (!alive.expired()) bikeShifted(by);
  };
  std::optional<int> known = hub_.bikeGear();
  if (known && *known >= 1 && *known <= VirtualGears::count)
    setGears(VirtualGears{*known});
  else
    hub_.setBikeGear(static_cast<int>(gears_.gear));
}

void RideCore::setResistanceModeQuietly(ResistanceMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  if (onChange) onChange();
}

void RideCore::setGears(VirtualGears gears) {
  if (gears == gears_) return;
  gears_ = gears;
  GearDefaults stored(defaults_);
  VirtualGears::save(stored, gears_.gear);
  if (onChange) onChange();
}

bool RideCore::trainerTakesGears() const {
  return hub_.ergReady() || hub_.hasOwnGears();
}

bool RideCore::canUseGears() const {
  return trainerTakesGears() && gearsAllowed_();
}

bool RideCore::inGears() const {
  return mode_ == ResistanceMode::gears && canUseGears();
}

void RideCore::store(std::string_view key, std::string value) {
  if (defaults_) defaults_->set(std::string(key), JSONValue::string(std::move(value)));
}

void RideCore::setResistance(ResistanceMode mode) {
  if (mode == mode_) return;
  setResistanceModeQuietly(mode);
  store(modeKey, std::string(rawValue(mode)));
  if (mode == ResistanceMode::gears) hub_.setBikeGear(static_cast<int>(gears_.gear));
  retarget_();
}

void RideCore::shiftGear(std::int64_t by) {
  VirtualGears next = gears_;
  next.shift(by);
  setGears(next);
}

void RideCore::shift(std::int64_t by) {
  if (!canUseGears()) return;
  if (mode_ != ResistanceMode::gears) {
    setResistanceModeQuietly(ResistanceMode::gears);
    store(modeKey, "gears");
  }
  shiftGear(by);
  hub_.setBikeGear(static_cast<int>(gears_.gear));
  retarget_();
  logGear("button", by);
}

void RideCore::bikeShifted(int by) {
  if (!canUseGears()) return;
  shiftGear(by);
  // A trainer on its own gears applies the rider's shift itself.
  if (!(inGears() && hub_.hasOwnGears())) hub_.setBikeGear(static_cast<int>(gears_.gear));
  if (inGears()) retarget_();
  logGear("shifter", by);
}

void RideCore::adoptBikeGear(int gear) {
  if (gear < 1 || gear > VirtualGears::count || gear == gears_.gear) return;
  setGears(VirtualGears{gear});
  if (inGears()) retarget_();
}

void RideCore::logGear(const char* source, std::int64_t by) {
  if (!gearLog) return;
  std::string line = "[gear] ";
  line += source;
  line += ' ';
  if (by >= 1) line += '+';
  line += std::to_string(by) + " \u2192 gear " + std::to_string(gears_.gear) + " \u00b7 ";
  line += mode_ == ResistanceMode::gears ? "GEARS" : "ERG";
  if (!canUseGears()) line += " (gears not available)";
  line += " \u00b7 target " + std::to_string(target_()) + " W";
  gearLog(line);
}

void RideCore::record(double dt, double power, double cadence, std::optional<double> heartRate,
                      const SampleBuilder& sample, const SecondListener& second) {
  secondSums_.add(dt, power, cadence, [&](double p, double c) {
    stats_.addSecond(p, c, heartRate);
    samples_.push_back(sample ? sample(p, c) : RideSample{});
    powerPrefix_.push_back(powerPrefix_.back() + p);
    auto n = static_cast<std::int64_t>(powerPrefix_.size()) - 1;
    std::array<std::pair<std::int64_t, double>, powerWindows.size()> averages;
    std::size_t count = 0;
    for (std::int64_t w : powerWindows) {
      if (w > n) continue;
      double average =
          (powerPrefix_[static_cast<std::size_t>(n)] - powerPrefix_[static_cast<std::size_t>(n - w)]) /
          static_cast<double>(w);
      auto best = powerBests_.find(w);
      if (average > (best == powerBests_.end() ? 0.0 : best->second)) powerBests_[w] = average;
      averages[count++] = {w, average};
    }
    if (second) second(p, c, WindowAverages(averages.data(), count));
  });
}

}  // namespace tavik
