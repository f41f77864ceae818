#pragma once
// The part of a ride that talks to the trainer and keeps the ride's numbers:
// ERG or virtual gears (both remembered in the user defaults), the shifter
// controller's events, and the conversion of the ride's ticks of varying
// length into whole seconds that feed the statistics, the one-second samples
// and the best rolling powers. Shared by every ride loop; main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "TavikApp/RideEngine/RideStats.h"
#include "TavikApp/RideHistory/RideSample.h"
#include "TavikCore/Settings/EnumTraits.h"
#include "TavikCore/Workouts/VirtualGears.h"

namespace tavik {

class TrainerHub;
class UserDefaults;

enum class ResistanceMode { erg, gears };

template <>
struct EnumTraits<ResistanceMode> {
  static constexpr std::string_view what = "resistance mode";
  static constexpr std::array<EnumCase<ResistanceMode>, 2> cases{
      {{ResistanceMode::erg, "erg"}, {ResistanceMode::gears, "gears"}}};
};

class RideCore {
 public:
  static constexpr std::string_view modeKey = "tavik.resistanceMode";
  // The windows of the best rolling powers, in seconds.
  static constexpr std::array<std::int64_t, 6> powerWindows{5, 30, 60, 300, 1200, 3600};

  using WindowAverages = std::span<const std::pair<std::int64_t, double>>;
  // Makes the sample of one completed second from its power and cadence.
  using SampleBuilder = std::function<RideSample(double power, double cadence)>;
  // Told of each recorded second: its power, cadence and the rolling averages
  // of every window that already has enough seconds.
  using SecondListener = std::function<void(double power, double cadence, WindowAverages averages)>;

  // `defaults` may be null: the mode and the gear are then neither read nor kept.
  RideCore(TrainerHub& hub, UserDefaults* defaults);
  RideCore(const RideCore&) = delete;
  RideCore& operator=(const RideCore&) = delete;

  // The stored choice: "gears" gives gears, anything else ERG.
  static ResistanceMode savedMode(const UserDefaults* defaults);

  // The owning ride's hooks; a missing one keeps its neutral default.
  void attach(std::function<bool()> gearsAllowed, std::function<int()> target,
              std::function<void()> retarget);
  // Wires the shifter controller's events; a race on a trainer that can take
  // gears starts in gears (not stored).
  void start(bool race, std::function<void(int)> onBikeTarget);

  ResistanceMode resistanceMode() const { return mode_; }
  void setResistanceModeQuietly(ResistanceMode mode);
  const VirtualGears& gears() const { return gears_; }
  void setGears(VirtualGears gears);
  bool canUseGears() const;
  bool inGears() const;

  void setResistance(ResistanceMode mode);
  // A shift asked for in the game (+1 harder, -1 easier).
  void shift(std::int64_t by);

  // Feeds one tick of `dt` seconds; calls back once per completed second.
  void record(double dt, double power, double cadence, std::optional<double> heartRate,
              const SampleBuilder& sample, const SecondListener& second);

  const RideStats& stats() const { return stats_; }
  const std::vector<RideSample>& samples() const { return samples_; }
  const std::map<std::int64_t, double>& powerBests() const { return powerBests_; }

  // Where the "[gear]" diagnostic lines go; none keeps them quiet.
  std::function<void(const std::string&)> gearLog;
  // Hears every change of the mode or the gear.
  std::function<void()> onChange;

  // The unfinished second of the tick stream.
  struct SecondAverager {
    double power = 0;  // watt-seconds so far
    double cadence = 0;
    double time = 0;  // below 1 after every call
    // Completed seconds go to `completed`, oldest first.
    template <class Out>
    void add(double dt, double p, double c, Out&& completed);
  };

 private:
  bool trainerTakesGears() const;
  void adoptBikeGear(int gear);
  void bikeShifted(int by);
  void shiftGear(std::int64_t by);
  void logGear(const char* source, std::int64_t by);
  void store(std::string_view key, std::string value);

  TrainerHub& hub_;
  UserDefaults* defaults_;
  std::function<bool()> gearsAllowed_ = [] { return true; };
  std::function<int()> target_ = [] { return 0; };
  std::function<void()> retarget_ = [] {};
  ResistanceMode mode_;
  VirtualGears gears_;
  RideStats stats_;
  std::vector<RideSample> samples_;
  std::map<std::int64_t, double> powerBests_;
  SecondAverager secondSums_;
  std::vector<double> powerPrefix_{0.0};
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

template <class Out>
void RideCore::SecondAverager::add(double dt, double p, double c, Out&& completed) {
  if (!(dt > 0)) return;
  power += dt * p;
  cadence += dt * c;
  time += dt;
  while (time >= 1) {
    time -= 1;
    double overPower = time * p, overCadence = time * c;
    double secondPower = power - overPower, secondCadence = cadence - overCadence;
    completed(secondPower > 0 ? secondPower : 0.0, secondCadence > 0 ? secondCadence : 0.0);
    power = overPower;
    cadence = overCadence;
  }
}

}  // namespace tavik
