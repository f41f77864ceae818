#pragma once
// The seven riding styles of computer riders, the climbs and sprint stretches
// of a lap as they read it, and the snapshot of a rider's road and race that
// the power model is handed every step.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Roster/BotProfile.h"
#include "TavikCore/Settings/EnumTraits.h"

namespace tavik {

enum class BotStyle { climber, sprinter, rouleur, puncheur, timeTrialist, allRounder, pace };

template <>
struct EnumTraits<BotStyle> {
  static constexpr std::string_view what = "bot style";
  static constexpr std::array<EnumCase<BotStyle>, 7> cases{{{BotStyle::climber, "climber"},
                                                            {BotStyle::sprinter, "sprinter"},
                                                            {BotStyle::rouleur, "rouleur"},
                                                            {BotStyle::puncheur, "puncheur"},
                                                            {BotStyle::timeTrialist, "time-trialist"},
                                                            {BotStyle::allRounder, "all-rounder"},
                                                            {BotStyle::pace, "pace"}}};
};

struct BotStyles {
  struct Mass {
    double lower;
    double upper;
  };
  static constexpr std::array<BotStyle, 7> allCases = allCases<BotStyle>();

  static std::string_view id(BotStyle style) { return rawValue(style); }
  static std::optional<BotStyle> from(std::string_view id) { return fromRawValue<BotStyle>(id); }
  static BotStyle from(Specialty specialty);
  static std::string title(BotStyle style);
  static std::string blurb(BotStyle style);
  static std::string_view symbol(BotStyle style);
  static Mass bodyMass(BotStyle style);
  static double wPrime(BotStyle style);
  // True, false, or none for no preference.
  static std::optional<bool> likesHills(BotStyle style);
};

// The climbs and sprint stretches of a lap's main course, in metres.
struct BotTerrain {
  using Range = std::pair<double, double>;  // closed: first ... second
  struct Climb {
    double length;
    double done;
    friend bool operator==(const Climb&, const Climb&) = default;
  };

  std::vector<Range> climbs;
  std::vector<Range> sprints;

  // A climb rises above this grade (percent) and lasts at least this long.
  static constexpr double climbGrade = 1.5;
  static constexpr double shortestClimb = 150;

  // The terrain of a lap, built once per design id and kept for the process.
  static BotTerrain of(const MapLap& lap);
  // The terrain of a lap without the cache.
  static BotTerrain build(const MapLap& lap);

  std::optional<Climb> climb(double s) const;
  bool onSprint(double s) const;

  friend bool operator==(const BotTerrain&, const BotTerrain&) = default;
};

// Where a bot is and what it is doing, filled by its rider every step.
struct BotSituation {
  double grade = 0;        // percent, positive uphill
  double climbLength = 0;  // metres; 0 off a climb
  double climbDone = 0;    // metres of that climb ridden
  bool onSprint = false;
  std::optional<double> toFinish;  // metres, when riding towards a finish
  bool racing = false;
  bool group = false;
  std::optional<double> workoutPct;  // share of FTP a group workout holds
  double t = 0;                      // the bot's running clock, seconds
};

}  // namespace tavik
