#pragma once
// The rider's whole progress as one plain value: experience, badges, bests,
// rivals, totals, the day streak, the weekly goal, kit, racing record,
// titles, threshold changes and the log of courses ridden. Read leniently:
// one damaged field falls back to its default and never costs the rest.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Ledger/CourseLog.h"
#include "TavikCore/Plans/FTPHistory.h"
#include "TavikCore/Race/RaceRivals.h"
#include "TavikCore/Racing/JerseyFacts.h"
#include "TavikCore/Racing/Kit.h"
#include "TavikCore/Racing/RacingRecord.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct PowerBest {
  double watts = 0;
  Date date;

  // {"watts", "date"}, both required (MapDecodeError).
  JSONValue json() const;
  static PowerBest read(const JSONValue& json, const std::string& path = "");
  friend bool operator==(const PowerBest&, const PowerBest&) = default;
};

struct SegmentBest {
  double time = 0;  // seconds
  Date date;

  // {"time", "date"}, both required (MapDecodeError).
  JSONValue json() const;
  static SegmentBest read(const JSONValue& json, const std::string& path = "");
  friend bool operator==(const SegmentBest&, const SegmentBest&) = default;
};

struct Progress {
  static constexpr double defaultWeeklyGoalKm = 50;

  std::int64_t xp = 0;
  std::map<std::string, Date> badges;
  std::map<std::int64_t, PowerBest> powerRecords;  // window in seconds
  std::map<std::string, SegmentBest> segmentBests;
  std::map<std::string, double> courseBests;  // seconds
  std::map<std::string, HeadToHead> headToHead;
  std::map<std::string, double> form;
  double totalDistance = 0;  // metres
  double totalAscent = 0;    // metres
  double totalTime = 0;      // seconds
  std::int64_t rideCount = 0;
  std::vector<std::string> biomesRidden;
  std::optional<std::string> lastRideDay;  // day key
  std::int64_t streakDays = 0;
  double weeklyGoalKm = defaultWeeklyGoalKm;
  Kit kit;
  std::optional<std::string> challengeDoneOn;  // day key
  std::int64_t powerUpsUsed = 0;
  RacingRecord racing;
  std::map<std::string, Date> worldTitles;
  std::map<std::string, Date> seriesWins;
  std::map<std::string, FTPChange> ftpChanges;  // by FTPChange::id()
  CourseLog courses;

  // The power-record windows shown on the trophy page, in seconds.
  static const std::vector<std::int64_t>& powerWindows();

  // Throws JSONValue::NonFiniteNumber when a number isn't finite: such a
  // record has no JSON form.
  JSONValue json() const;
  // Lenient, key by key; fails (MapDecodeError) only when `json` is not an object.
  static Progress read(const JSONValue& json);

  // The facts the jersey catalogue's unlock rules read.
  JerseyFacts jerseyFacts() const;

  friend bool operator==(const Progress&, const Progress&) = default;
};

}  // namespace tavik
