#pragma once
// What the ride engine and the network session hand the progress store
// about one finished ride; stored in the checkpoint of the ride under way,
// so it reads and writes as JSON.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TavikApp/Progress/ProgressStore.h"
#include "TavikApp/RideHistory/RideRecord.h"
#include "TavikCore/Racing/RiderCategory.h"

namespace tavik {

struct ProgressStore::CategoryRaceFacts {
  RiderCategory category = RiderCategory::d;  // the category the race was run in
  RiderCategory raced = RiderCategory::d;
  std::int64_t place = 0;
  std::int64_t field = 0;

  JSONValue json() const;
  static CategoryRaceFacts read(const JSONValue& json, const std::string& path = "");  // all keys required
  friend bool operator==(const CategoryRaceFacts&, const CategoryRaceFacts&) = default;
};

struct ProgressStore::RideFacts {
  RideRecord record;
  std::map<std::int64_t, std::string> segmentKeys;  // segment id → best-time key
  std::string courseKey;
  std::vector<Biome> biomes;
  TimeOfDay timeOfDay = TimeOfDay::day;
  Weather weather = Weather::clear;
  bool isGrandTour = false;
  std::int64_t forksTakenAlt = 0;
  std::int64_t powerUpsUsed = 0;
  std::map<std::int64_t, double> powerBests;  // window seconds → watts
  std::vector<SegmentResult> segments;
  std::vector<IntervalScore> intervals;
  std::optional<CategoryRaceFacts> categoryRace;
  std::optional<double> weightKg;
  std::optional<std::map<std::string, bool>> raceRivals;  // rival → beaten
  std::optional<std::string> worldTitle;
  std::optional<std::vector<std::string>> seriesWon;
  std::optional<std::string> designID;
  std::optional<std::int64_t> wholeLaps;

  JSONValue json() const;
  // The first twelve keys are required (MapDecodeError); the rest may be missing.
  static RideFacts read(const JSONValue& json);
  friend bool operator==(const RideFacts&, const RideFacts&) = default;
};

}  // namespace tavik
