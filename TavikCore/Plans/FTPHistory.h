#pragma once
// The rider's threshold power over time: dated changes with where each came
// from, rebuilt from the values the rider or a test set and the threshold
// saved with every ride; rises spotted in recent best efforts; and the
// estimate of the 20-minute test.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Plans/Calendar.h"
#include "TavikCore/Racing/IntervalScore.h"
#include "TavikCore/Settings/EnumTraits.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

enum class FTPSource { test, manual, detected, ridden };

template <>
struct EnumTraits<FTPSource> {
  static constexpr std::string_view what = "threshold source";
  static constexpr std::array<EnumCase<FTPSource>, 4> cases{{{FTPSource::test, "test"},
                                                             {FTPSource::manual, "manual"},
                                                             {FTPSource::detected, "detected"},
                                                             {FTPSource::ridden, "ridden"}}};
};

std::string title(FTPSource source);

// Stored dates are seconds since 2001-01-01 00:00 UTC.
double storedDate(Date date);
Date dateFromStored(double seconds);

struct FTPChange {
  Date date;
  double watts = 0;
  FTPSource source = FTPSource::manual;

  // Whole milliseconds since 1970, halves away from zero.
  std::string id() const;
  // {"date", "watts", "source"}; all three required, an unknown source reads as manual.
  JSONValue json() const;
  static FTPChange read(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const FTPChange&, const FTPChange&) = default;
};

// What one saved ride says about the threshold.
struct FTPRideFact {
  Date date;
  double ftp = 0;  // 0 or less: the ride carries none
  std::optional<double> rampEstimate;
  friend bool operator==(const FTPRideFact&, const FTPRideFact&) = default;
};

struct FTPHistory {
  std::vector<FTPChange> changes;  // by date; equal dates keep their order

  FTPHistory() = default;
  explicit FTPHistory(std::vector<FTPChange> changes);
  // The set changes with the changes the rides' saved thresholds mark.
  FTPHistory(std::vector<FTPChange> set, std::vector<FTPRideFact> rides);

  std::optional<FTPChange> latest() const;
  // The last change that was not read back from rides.
  std::optional<FTPChange> lastSet() const;
  std::optional<double> ftp(Date on) const;
  // A value typed in within `merge` seconds of the last typed-in one replaces
  // it; the replaced change is returned.
  std::optional<FTPChange> add(const FTPChange& change, double merge);

  friend bool operator==(const FTPHistory&, const FTPHistory&) = default;
};

struct RideBests {
  Date date;
  std::map<std::int64_t, double> bests;  // effort length in seconds to best average watts
  std::optional<std::string> id;
  friend bool operator==(const RideBests&, const RideBests&) = default;
};

struct FTPRise {
  double watts = 0;
  std::int64_t duration = 0;
  double effort = 0;
  Date date;
  friend bool operator==(const FTPRise&, const FTPRise&) = default;
};

struct FTPDetector {
  static constexpr std::array<std::pair<std::int64_t, double>, 2> factors{{{1200, 0.95}, {3600, 1.0}}};
  static constexpr double margin = 0.02;
  static constexpr double window = 7'776'000;  // 90 days

  static std::optional<FTPRise> rise(double ftp, const std::vector<RideBests>& rides,
                                     std::optional<Date> since, std::optional<double> declined, Date now);
};

struct FTPTest {
  static constexpr std::string_view twentyMinuteID = "test-20";
  static constexpr double twentyMinuteFactor = 0.95;

  static std::optional<double> estimate(const std::optional<std::string>& workoutID,
                                        const std::optional<std::vector<IntervalScore>>& intervals);
  static std::optional<double> effort(const std::optional<std::string>& workoutID,
                                      const std::optional<std::vector<IntervalScore>>& intervals);
};

}  // namespace tavik
