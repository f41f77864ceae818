#pragma once
// The tallies tally servers sign into the ledger: per course version, per
// map, per rider, per day (with the day's Merkle roots) and attestations of
// other servers' days. On the wire each is one JSON object whose "subject"
// text names what it counts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct DayRiders {
  std::int64_t day = 0;
  double riders = 0;
  friend bool operator==(const DayRiders&, const DayRiders&) = default;
};

struct RatingFigures {
  double mean = 0;
  double score = 0;
  std::int64_t count = 0;
  double weight = 0;
  std::vector<std::int64_t> stars;  // counts of 1 to 5 stars
  std::int64_t rides = 0;
  friend bool operator==(const RatingFigures&, const RatingFigures&) = default;
};

struct CourseTally {
  std::string map;
  std::string course;
  std::string version;
  double riders = 0;
  std::int64_t keys = 0;
  std::int64_t rides = 0;
  std::int64_t laps = 0;
  std::int64_t metres = 0;
  double riders30 = 0;
  std::vector<DayRiders> days;  // newest first
  std::int64_t issued = 0;
  friend bool operator==(const CourseTally&, const CourseTally&) = default;
};

struct MapTally {
  std::string map;
  std::int64_t courses = 0;
  double riders = 0;
  std::int64_t keys = 0;
  std::int64_t rides = 0;
  std::int64_t laps = 0;
  std::int64_t metres = 0;
  double riders30 = 0;
  std::optional<RatingFigures> ratings;
  std::int64_t issued = 0;

  MapTally() = default;
  // Every count 0 and no ratings.
  MapTally(std::string map, std::int64_t issued) : map(std::move(map)), issued(issued) {}
  friend bool operator==(const MapTally&, const MapTally&) = default;
};

struct RiderTally {
  std::string rider;  // the first 16 lower-case hex digits of the writer key
  std::int64_t races = 0;
  std::int64_t wins = 0;
  std::int64_t podiums = 0;
  std::int64_t issued = 0;
  friend bool operator==(const RiderTally&, const RiderTally&) = default;
};

struct DayTally {
  std::int64_t day = 0;
  std::optional<std::string> prev;  // hex id of the writer's previous day record
  std::string root;
  std::int64_t records = 0;
  std::string totals;
  std::int64_t tallies = 0;
  std::int64_t issued = 0;
  friend bool operator==(const DayTally&, const DayTally&) = default;
};

struct AttestTally {
  std::int64_t day = 0;
  std::string signer;  // first 16 hex digits of the attested record's writer
  std::string of;      // hex id of the attested record
  bool agrees = false;
  std::string root;
  std::int64_t records = 0;
  std::string totals;
  std::int64_t issued = 0;
  friend bool operator==(const AttestTally&, const AttestTally&) = default;
};

struct TallySubject {
  enum class Kind { course, map, rider, day, attest };
  Kind kind = Kind::map;
  std::string map;       // course and map
  std::string course;    // course
  std::string version;   // course
  std::string rider;     // rider
  std::int64_t day = 0;  // day and attest
  std::string signer;    // attest

  // "course:map:course:version", "map:m", "rider:r", "day:2024-01-01" or
  // "attest:2024-01-01:signer".
  std::string description() const;
  static std::optional<TallySubject> parse(std::string_view text);
  friend bool operator==(const TallySubject&, const TallySubject&) = default;
};

struct TallyMsg {
  static constexpr std::size_t maxBody = 1024;
  static constexpr std::int64_t maxCount = 10'000'000'000;

  std::variant<CourseTally, MapTally, RiderTally, DayTally, AttestTally> body;

  TallySubject subject() const;
  std::int64_t issued() const;
  template <class Kind>
  const Kind* as() const {
    return std::get_if<Kind>(&body);
  }

  // The wire object; `json` is the same, for JSONWire::encode.
  JSONValue wire() const;
  JSONValue json() const { return wire(); }
  // A record body read as a tally: nothing past 1024 bytes, for another
  // form, an unreadable subject, or a missing or out-of-range field.
  static std::optional<TallyMsg> from(ByteView body);

  friend bool operator==(const TallyMsg&, const TallyMsg&) = default;
};

}  // namespace tavik
