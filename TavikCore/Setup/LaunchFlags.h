#pragma once
// Arguments beginning "-tavik-" that script a run: demonstrations, screenshot
// runs, multiplayer tests, a preset solo ride, jumps along the course and
// diagnostics. A flag is a switch (present or not) or takes the one argument
// after it; flags are compared as whole arguments, case included. A value that
// cannot be read counts as absent.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TavikCore/Courses/CourseRequest.h"
#include "TavikCore/Courses/SceneryChoice.h"
#include "TavikCore/Settings/EnumTraits.h"
#include "TavikCore/Settings/GraphicsQuality.h"
#include "TavikCore/Workouts/SoloPlan.h"

namespace tavik {

class LaunchFlags {
 public:
  struct Snapshot {
    std::string path;
    double delay;  // seconds
    bool operator==(const Snapshot&) const = default;
  };

  // The program's path first, then its arguments.
  explicit LaunchFlags(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}
  // The running process's arguments, read once.
  static const LaunchFlags& shared();

  const std::vector<std::string>& arguments() const { return arguments_; }
  // The argument after the first one equal to `flag`; none when the flag is absent or last.
  std::optional<std::string> value(std::string_view flag) const;
  // Whether any argument equals `flag`.
  bool has(std::string_view flag) const;

  // Readers of a flag's value by kind.
  std::optional<double> number(std::string_view flag) const;
  std::optional<std::int64_t> wholeNumber(std::string_view flag) const;
  std::optional<std::uint64_t> unsignedNumber(std::string_view flag) const;
  template <class E>
  std::optional<E> enumeration(std::string_view flag) const {
    std::optional<std::string> text = value(flag);
    return text ? fromRawValue<E>(*text) : std::nullopt;
  }

  // Modes and multiplayer.
  bool demoBike() const { return has("-tavik-demo"); }
  bool multiplayer() const { return has("-tavik-mp"); }
  bool solo() const { return has("-tavik-solo"); }
  std::optional<std::string> mpMap() const { return value("-tavik-mp-map"); }
  std::optional<std::string> mpName() const { return value("-tavik-mp-name"); }
  bool mpAutoFree() const { return has("-tavik-mp-free"); }
  bool mpAutoEvent() const { return has("-tavik-mp-event"); }
  bool mpQuickRace() const { return has("-tavik-mp-quickrace"); }
  bool mpPractice() const { return has("-tavik-mp-practice"); }
  std::optional<double> practiceKm() const { return number("-tavik-practice-km"); }
  std::optional<double> mpSkip() const { return number("-tavik-mp-skip"); }
  bool mpTestNetwork() const { return has("-tavik-mp-testnet"); }
  bool mpAutopilot() const { return has("-tavik-mp-autopilot"); }
  std::optional<double> mpBotSheet() const { return number("-tavik-mp-botsheet"); }
  std::optional<std::string> mpRanking() const { return value("-tavik-mp-ranking"); }
  bool mute() const { return has("-tavik-mute"); }

  // The preset solo ride.
  bool autoRide() const { return has("-tavik-autoride"); }
  std::optional<SoloMode> soloMode() const { return enumeration<SoloMode>("-tavik-mode"); }
  std::optional<std::string> workoutID() const { return value("-tavik-workout"); }
  std::optional<std::int64_t> heartCap() const { return wholeNumber("-tavik-hrcap"); }
  std::optional<RaceFormat> raceFormat() const { return enumeration<RaceFormat>("-tavik-race-format"); }
  std::optional<std::int64_t> raceLaps() const { return wholeNumber("-tavik-laps"); }
  std::optional<std::int64_t> rideMinutes() const { return wholeNumber("-tavik-ride-minutes"); }
  std::optional<CourseType> courseType() const { return enumeration<CourseType>("-tavik-course"); }
  std::optional<std::string> map() const { return value("-tavik-map"); }
  std::optional<std::uint64_t> seed() const { return unsignedNumber("-tavik-seed"); }
  std::optional<WorldChoice> world() const { return enumeration<WorldChoice>("-tavik-world"); }
  std::optional<TimeChoice> time() const { return enumeration<TimeChoice>("-tavik-time"); }
  std::optional<WeatherChoice> weather() const { return enumeration<WeatherChoice>("-tavik-weather"); }
  std::optional<double> dayClock() const { return number("-tavik-dayclock"); }
  // True for "on", "kokoro", "yes" or "true" in any case, false for other text.
  std::optional<bool> voices() const;
  // 1 when the flag is absent, last or unreadable.
  double timeScale() const { return number("-tavik-timescale").value_or(1); }

  // Jumps along the course.
  std::optional<double> skipTo() const { return number("-tavik-skip"); }
  std::optional<double> skipFraction() const { return number("-tavik-skipfrac"); }
  std::optional<double> skipTime() const { return number("-tavik-skiptime"); }
  std::optional<double> skipToFork() const { return number("-tavik-skipfork"); }
  std::optional<double> skipToGate() const { return number("-tavik-skipgate"); }
  std::optional<double> skipToSegment() const { return number("-tavik-skipseg"); }
  std::optional<double> skipToBridge() const { return number("-tavik-skipbridge"); }
  bool forkAlt() const { return has("-tavik-fork-alt"); }

  // Pictures, screens and diagnostics.
  bool autoResults() const { return has("-tavik-autoresults"); }
  std::optional<double> shotsEvery() const { return number("-tavik-shots"); }
  bool rateDemo() const { return has("-tavik-rate-demo"); }
  bool demoIdle() const { return has("-tavik-demo-idle"); }
  bool clean() const { return has("-tavik-clean"); }
  bool noFPS() const { return has("-tavik-no-fps"); }
  std::optional<std::string> sheet() const { return value("-tavik-sheet"); }
  std::optional<std::string> scrollTo() const { return value("-tavik-scroll"); }
  bool perf() const { return has("-tavik-perf"); }
  bool stats() const { return has("-tavik-stats"); }
  bool climbLog() const { return has("-tavik-climblog"); }
  // A level's stored form, or "balanced".
  std::optional<GraphicsQuality> graphics() const;
  // True for "on", false for "off", exactly.
  std::optional<bool> metalFX() const;
  std::optional<std::string> camera() const { return value("-tavik-cam"); }
  std::optional<std::string> rocket() const { return value("-tavik-rocket"); }
  std::optional<double> windowWidth() const { return number("-tavik-window"); }
  // Width and height, or width, height, x and y: "1280x800" or "1280x800+10+20".
  std::optional<std::vector<double>> macWindow() const;
  // Every "-tavik-snapshot <path> <delay>" whose delay reads, in order.
  std::vector<Snapshot> snapshots() const;
  std::optional<std::string> statusSource() const { return value("-tavik-status"); }
  bool statusReset() const { return has("-tavik-status-reset"); }
  std::optional<std::string> appVersion() const { return value("-tavik-app-version"); }
  std::optional<std::string> appBuild() const { return value("-tavik-app-build"); }
  // "show" when the flag is last or followed by another flag.
  std::optional<std::string> startup() const;
  // Any argument, the program's path included, begins with "-tavik-".
  bool scripted() const;

  // Readers of the texts behind the kinds, for values that do not come from flags.
  static std::optional<double> parseNumber(std::string_view text);
  static std::optional<std::int64_t> parseWholeNumber(std::string_view text);
  static std::optional<std::uint64_t> parseUnsigned(std::string_view text);

 private:
  std::vector<std::string> arguments_;
};

}  // namespace tavik
