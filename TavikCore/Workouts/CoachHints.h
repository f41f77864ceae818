#pragma once
// Live coaching between the workout's scheduled calls, from what the rider is
// actually doing: the next step, cadence, easing in, holding, bringing the
// power up or easing off. At most one hint at a time, spaced so that hints
// never crowd the scheduled calls. The hints are English only.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "TavikCore/Settings/EnumTraits.h"
#include "TavikCore/Workouts/WorkoutCoach.h"

namespace tavik {

struct CoachHints {
  enum class Kind { next, cadenceUp, cadenceDown, spinUp, easeIn, holdIt, bringUp, easyNow };

  // What the ride hands over about once a tick.
  struct Reading {
    double clock = 0;    // seconds on the workout clock
    double power = 0;    // watts, the ride's 3-second power
    double cadence = 0;  // rpm
    double target = 0;   // watts at this moment
    bool held = false;   // the trainer itself holds the target (ERG)
  };

  struct Hint {
    Kind kind = Kind::next;
    CoachCall call;
    double at = 0;
    friend bool operator==(const Hint&, const Hint&) = default;
  };

  static constexpr double minSpacing = 45;
  static constexpr double sameSpacing = 120;
  static constexpr std::int64_t perStep = 2;
  static constexpr double quietStart = 10;
  static constexpr double settle = 10;
  static constexpr double quietEnd = 12;

  WorkoutCoach coach;
  double lastSaid;
  double lastHint = -1000;
  std::map<Kind, double> lastByKind;
  std::map<Kind, std::int64_t> countInStep;
  std::map<Kind, double> since;
  std::int64_t step = -1;
  std::optional<double> smooth;
  std::optional<double> lastClock;
  std::set<std::int64_t> announced;

  CoachHints(WorkoutCoach coach, double lastSaid) : coach(std::move(coach)), lastSaid(lastSaid) {}

  // Something was spoken at clock t.
  void heard(double t) { lastSaid = std::max(lastSaid, t); }
  // The hint to speak now, if any. Outside a running workout, or for a
  // reading whose numbers are not finite, nothing happens at all.
  std::optional<Hint> update(const Reading& reading);

  // Nudges the power factor that keeps a heart-rate-zone step in its zone
  // (inclusive bounds in beats per minute); the result stays in [0.5, 1.25].
  static double zoneFactor(double current, double heartRate, std::pair<std::int64_t, std::int64_t> zone,
                           double dt);
  // "5 minutes threshold, 95 percent, 90 r p m".
  static std::string spoken(const WorkoutStep& step);

 private:
  struct Candidate {
    Kind kind;
    double hold;
  };
  struct Moment;
  std::vector<Candidate> candidates(const Moment& m) const;
  bool nextUpAllowed(const Moment& m) const;
  bool passes(const Candidate& c, const Moment& m) const;
  std::optional<CoachCall> words(Kind kind, const Moment& m) const;
};

template <>
struct EnumTraits<CoachHints::Kind> {
  using K = CoachHints::Kind;
  static constexpr std::string_view what = "hint kind";
  static constexpr std::array<EnumCase<K>, 8> cases{{{K::next, "next"},
                                                     {K::cadenceUp, "cadenceUp"},
                                                     {K::cadenceDown, "cadenceDown"},
                                                     {K::spinUp, "spinUp"},
                                                     {K::easeIn, "easeIn"},
                                                     {K::holdIt, "holdIt"},
                                                     {K::bringUp, "bringUp"},
                                                     {K::easyNow, "easyNow"}}};
};

}  // namespace tavik
