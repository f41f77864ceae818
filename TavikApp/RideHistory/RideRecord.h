#pragma once
// The saved summary of one finished ride and the rows of a race's finishing
// order inside it. Read strictly: a missing required key or a value of the
// wrong kind fails the whole record; absent optional fields stay absent.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Courses/CourseRequest.h"
#include "TavikCore/Courses/SceneryChoice.h"
#include "TavikCore/Model/Biome.h"
#include "TavikCore/Plans/FTPHistory.h"
#include "TavikCore/Racing/IntervalScore.h"
#include "TavikCore/Racing/Levels.h"
#include "TavikCore/Racing/SegmentResult.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikNet/Bytes/UUID.h"

namespace tavik {

struct ResultRow {
  std::string id;
  std::string name;
  std::string emoji;
  std::uint32_t colorHex = 0;  // 0xRRGGBB
  bool isUser = false;
  std::optional<double> time;  // seconds
  std::int64_t position = 0;

  JSONValue json() const;
  static ResultRow read(const JSONValue& json, const std::string& path = "");  // throws MapDecodeError
  friend bool operator==(const ResultRow&, const ResultRow&) = default;
};

struct RideRecord {
  UUID id;
  Date date;
  std::string courseName;
  std::string courseSubtitle;
  CourseType courseType = CourseType::flat;
  double movingTime = 0;  // s
  double distance = 0;    // m
  double ascent = 0;      // m
  double avgPower = 0;
  double normalizedPower = 0;
  double maxPower = 0;
  double avgCadence = 0;
  std::optional<double> avgHR;
  std::optional<double> maxHR;
  double kilojoules = 0;
  double tss = 0;
  double intensityFactor = 0;
  double ftp = 0;
  std::optional<std::int64_t> placing;
  std::int64_t fieldSize = 1;
  std::optional<double> raceTime;
  std::vector<ResultRow> results;
  bool completed = false;
  std::optional<std::int64_t> stravaActivityID;
  std::optional<RideRewards> rewards;
  std::optional<std::vector<SegmentResult>> segments;
  std::optional<std::vector<IntervalScore>> intervals;
  std::optional<std::map<std::int64_t, double>> powerBests;  // window seconds → watts
  std::optional<std::string> scenery;
  std::optional<TimeOfDay> timeOfDay;
  std::optional<Weather> weather;
  std::optional<std::vector<Biome>> biomes;
  std::optional<std::int64_t> forksTakenAlt;
  std::optional<std::int64_t> powerUpsUsed;
  std::optional<std::string> courseKey;
  std::optional<bool> isGrandTour;
  std::optional<bool> recovered;
  std::optional<std::string> workoutID;
  std::optional<double> ftpEstimate;
  std::optional<std::string> intervalsActivityID;
  std::optional<bool> demo;
  std::optional<std::string> trainingPeaksWorkoutID;

  // Throws JSONValue::NonFiniteNumber for a number JSON can't hold.
  JSONValue json() const;
  static RideRecord read(const JSONValue& json);  // throws MapDecodeError
  friend bool operator==(const RideRecord&, const RideRecord&) = default;
};

// Whole-number-keyed maps ({"300": 250.5}) as ride files write them; a key
// that is not a decimal whole number fails the read.
JSONValue wattsByWindowJSON(const std::map<std::int64_t, double>& map);
std::map<std::int64_t, double> readWattsByWindow(const JSONValue& json, const std::string& path);

}  // namespace tavik
