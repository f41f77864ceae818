#pragma once
// What a finished ride did: its training stress (from power when the power
// trace is usable, else from heart rate), the time in each zone, the best
// average powers over standard effort lengths, the power curve over many
// rides, and how closely a workout's intervals held their targets.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Plans/FTPHistory.h"
#include "TavikCore/Racing/HeartTrace.h"
#include "TavikCore/Racing/IntervalScore.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

enum class StressSource { power, heart, none };

template <>
struct EnumTraits<StressSource> {
  static constexpr std::string_view what = "stress source";
  static constexpr std::array<EnumCase<StressSource>, 3> cases{
      {{StressSource::power, "power"}, {StressSource::heart, "heart"}, {StressSource::none, "none"}}};
};

struct RideStress {
  static constexpr double thresholdHeart = 0.9;  // of the maximum heart rate
  static constexpr double restingHeart = 60;

  double seconds = 0;
  double normalizedPower = 0;
  double intensity = 0;
  double tss = 0;
  double kilojoules = 0;
  StressSource source = StressSource::none;

  static RideStress none() { return {}; }
  static double normalizedPowerOf(const std::vector<double>& power);
  static RideStress power(const std::vector<double>& power, double ftp);
  static RideStress heart(const HeartTrace::Samples& heart, double maxHR);
  static RideStress of(const std::vector<double>& power, const HeartTrace::Samples& heart, double ftp,
                       double maxHR);

  JSONValue json() const;
  static RideStress read(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const RideStress&, const RideStress&) = default;
};

struct PowerCurve {
  static constexpr std::array<std::int64_t, 18> durations{1,   5,   10,  15,   30,   60,   120,  180,  300,
                                                          480, 600, 900, 1200, 1800, 2700, 3600, 5400, 7200};
  static constexpr std::array<std::int64_t, 5> headline{5, 60, 300, 1200, 3600};

  struct Point {
    std::int64_t duration = 0;
    double watts = 0;
    Date date;
    std::optional<std::string> rideID;
    friend bool operator==(const Point&, const Point&) = default;
  };

  // Lengths longer than the trace are left out.
  static std::map<std::int64_t, double> bests(const std::vector<double>& power,
                                              const std::vector<std::int64_t>& durations);
  // Rides from `since` (included) to `until` (left out); the first of equals stays.
  static std::map<std::int64_t, Point> best(const std::vector<RideBests>& rides, std::optional<Date> since,
                                            std::optional<Date> until);
  static std::string label(std::int64_t seconds);
};

struct RideAnalysis {
  static constexpr std::int64_t version = 1;

  RideStress stress;
  std::vector<double> powerZones;  // seven
  std::vector<double> heartZones;  // five
  std::map<std::int64_t, double> bests;
  double ftp = 0;
  double maxHR = 0;

  bool hasPower() const;
  bool hasHeart() const;

  static RideAnalysis of(const std::vector<double>& power, const HeartTrace::Samples& heart, double ftp,
                         double maxHR);

  JSONValue json() const;
  static RideAnalysis read(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const RideAnalysis&, const RideAnalysis&) = default;
};

struct IntervalAccuracy {
  enum class Verdict { spotOn, close, off };

  struct Effort {
    std::int64_t rep = 0;
    std::optional<double> deviation;  // average over target, minus 1
    double onTarget = 0;
    double seconds = 0;
    friend bool operator==(const Effort&, const Effort&) = default;
  };

  std::vector<Effort> efforts;
  double meanDeviation = 0;
  double onTarget = 0;

  // None when no interval had a measurable target.
  static std::optional<IntervalAccuracy> of(const std::vector<IntervalScore>& scores);
  Verdict verdict() const;
  std::optional<Effort> worst() const;
  static std::string title(Verdict verdict);

  friend bool operator==(const IntervalAccuracy&, const IntervalAccuracy&) = default;
};

template <>
struct EnumTraits<IntervalAccuracy::Verdict> {
  using V = IntervalAccuracy::Verdict;
  static constexpr std::string_view what = "interval verdict";
  static constexpr std::array<EnumCase<V>, 3> cases{
      {{V::spotOn, "spotOn"}, {V::close, "close"}, {V::off, "off"}}};
};

}  // namespace tavik
