#pragma once
// A rider's log of the courses ridden: per course version, how many rides,
// laps and metres, the recent days and the freshest ride proof. It is kept
// inside the rider's progress and merged between the rider's devices by
// maxima, so merging a shared history twice never counts a ride twice.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Community/RideProof.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

class CourseLog {
 public:
  static constexpr std::size_t maxEntries = 2000;
  static constexpr std::size_t maxDays = 14;

  struct Entry {
    std::string map;
    std::string course;
    std::string version;
    std::int64_t rides = 0;
    std::int64_t laps = 0;
    std::int64_t metres = 0;
    std::vector<std::int64_t> days;  // newest first, distinct
    RideProof proof;

    // map ":" course ":" version
    std::string key() const;
    JSONValue json() const;
    // Every key required; throws MapDecodeError.
    static Entry read(const JSONValue& json, const std::string& path = "");

    friend bool operator==(const Entry&, const Entry&) = default;
  };

  CourseLog() = default;
  // Files the entries under their keys (a later equal key wins), then trims.
  explicit CourseLog(const std::vector<Entry>& entries);

  std::optional<Entry> entry(const std::string& map, const std::string& course,
                             const std::string& version) const;
  std::size_t size() const { return entries_.size(); }

  // Folds another log in by maxima, then trims.
  void merge(const CourseLog& other);
  CourseLog merged(const CourseLog& other) const;
  // A log of the n newest entries (by proof time, then key); the log itself
  // when n is not below its size, an empty one for n below 1.
  CourseLog keeping(std::int64_t n) const;

  // Distinct, newest first, at most `maxDays`.
  static std::vector<std::int64_t> days(std::vector<std::int64_t> days);

  // {"entries": {key: entry}}; reading fails as a whole on any bad entry
  // (MapDecodeError) and takes the keys as they are.
  JSONValue json() const;
  static CourseLog read(const JSONValue& json);

  friend bool operator==(const CourseLog&, const CourseLog&) = default;

 private:
  void trim();
  std::map<std::string, Entry> entries_;
};

}  // namespace tavik
