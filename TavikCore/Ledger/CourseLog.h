#pragma once
// A rider's own log of how often each course version was ridden: rides,
// laps, metres, the recent riding days and the freshest ride proof. Each
// counted ride gives the ridden-course message the ledger keeps; copies from
// the rider's devices merge by maxima, so no ride counts twice.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TavikCore/Community/RideProof.h"
#include "TavikCore/Ledger/RiddenMsg.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct CourseRide {
  CourseRide() = default;
  CourseRide(std::string map, std::string course, std::string version, std::int64_t laps, double metres,
             RideProof proof, double date)
      : map(std::move(map)),
        course(std::move(course)),
        version(std::move(version)),
        laps(laps),
        metres(metres),
        proof(std::move(proof)),
        date(date) {}
  // Named as the ledger names the design's map and course; the version is
  // the physics hash of the design's lap.
  CourseRide(const RouteDesign& design, std::int64_t laps, double metres, RideProof proof, double date);

  std::string map;
  std::string course;
  std::string version;
  std::int64_t laps = 0;
  double metres = 0;
  RideProof proof;
  double date = 0;  // seconds since 1970
  friend bool operator==(const CourseRide&, const CourseRide&) = default;
};

class CourseLog {
 public:
  static constexpr std::size_t maxEntries = 2000;

  struct Entry {
    std::string map;
    std::string course;
    std::string version;
    std::int64_t rides = 0;
    std::int64_t laps = 0;
    std::int64_t metres = 0;
    std::vector<std::int64_t> days;  // newest first, at most 14
    RideProof proof;

    std::string key() const;
    RiddenMsg message() const;  // no proof of work
    friend bool operator==(const Entry&, const Entry&) = default;
  };
  struct Applied {
    Entry entry;
    RiddenMsg message;
  };
  struct Totals {
    std::int64_t rides = 0;
    std::int64_t laps = 0;
    std::int64_t metres = 0;
    friend bool operator==(const Totals&, const Totals&) = default;
  };

  CourseLog() = default;
  explicit CourseLog(const std::vector<Entry>& entries);

  // Nothing when the ride is refused; the log is then unchanged.
  std::optional<Applied> apply(const CourseRide& ride);
  void merge(const CourseLog& other);
  CourseLog merged(const CourseLog& other) const;
  std::optional<Entry> entry(const std::string& map, const std::string& course,
                             const std::string& version) const;
  // Summed over every version; held at the 64-bit limits rather than wrapping.
  Totals totals(const std::string& map, const std::string& course) const;
  std::vector<RiddenMsg> messages() const;
  CourseLog keeping(std::int64_t count) const;
  std::size_t size() const { return entries_.size(); }

  // Distinct, newest first, at most 14.
  static std::vector<std::int64_t> days(std::vector<std::int64_t> days);

  // {"entries": {key: entry}}; reading fails as a whole on any missing or
  // mistyped key and takes the entries as stored.
  JSONValue json() const;
  static CourseLog read(const JSONValue& json);

  friend bool operator==(const CourseLog&, const CourseLog&) = default;

 private:
  std::map<std::string, Entry> entries_;
  void trim();
};

}  // namespace tavik
