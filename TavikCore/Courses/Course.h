#pragma once
// What a ride runs on: stretches in riding order with everything that follows
// from them worked out once when the course is built, so that every question
// a ride asks at a distance is a bisection and a few reads.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Courses/CourseRequest.h"
#include "TavikCore/Courses/LapRoad.h"
#include "TavikCore/Courses/RoadProfile.h"
#include "TavikCore/Courses/Segment.h"
#include "TavikCore/Racing/RaceSegment.h"
#include "TavikNet/Bytes/UUID.h"

namespace tavik {

class Course {
 public:
  static constexpr double sampleStep = 5;
  static constexpr double startElevation = 40;
  // The most laps a course's lap table lists.
  static constexpr std::int64_t maxLaps = 100'000;

  // A position on a lap: line -1 is the main road, k >= 0 the alternative of
  // fork k; `s` is the distance along that line.
  struct Place {
    std::int64_t line = -1;
    double s = 0;
    friend bool operator==(const Place&, const Place&) = default;
  };

  // A read that found tables that disagree with each other.
  struct InconsistentTables : MapDecodeError {
    using MapDecodeError::MapDecodeError;
  };

  // Stretch lengths that are not finite or are negative count as 0.
  Course(std::string name, std::string subtitle, CourseRequest request, std::vector<Segment> segments,
         std::vector<CourseFork> forks, std::optional<LapRoad> road, UUID id);

  UUID id;
  std::string name;
  std::string subtitle;
  CourseRequest request;
  std::vector<Segment> segments;
  std::vector<double> starts;
  double totalLength = 0;
  double raceStart = 0;
  double raceFinish = 0;
  std::vector<double> elevations;
  std::vector<CourseFeature> features;
  double estDuration = 0;
  double ascent = 0;
  std::vector<CourseFork> forks;
  std::optional<LapRoad> road;
  std::optional<RoadProfile> ownProfile;
  std::vector<double> lapStarts;
  std::vector<std::vector<std::int64_t>> lapForks;

  // A new course with fork `forkID` decided; the same course when there is no
  // such fork or it is decided already.
  Course resolving(std::int64_t forkID, bool alt) const;

  // Queries at a course distance. A distance that is not a number reads as the start.
  std::size_t segmentIndex(double x) const;
  const Segment& segment(double x) const;  // needs at least one stretch
  Place place(double x) const;
  double elevation(double x) const;
  double grade(double x) const;
  double targetPct(double x) const;  // needs at least one stretch
  std::optional<CourseFeature> feature(double x) const;
  std::optional<CourseFeature> nextFeature(double x) const;
  std::optional<CourseFork> nextFork(double x) const;
  double remainingTime(double x) const;

  double minElevation() const;
  double maxElevation() const;
  double estimatedTSS() const;
  std::int64_t effortCount() const;
  std::int64_t climbCount() const;

  // Race segments and record keys: the racing rules' view of a course.
  std::vector<RaceSegment> raceSegments() const;
  Place segmentPlace(double d) const;
  std::string recordKey() const;
  std::string segmentRecordKey(const RaceSegment& segment) const;

  JSONValue toJSON() const;
  // Taken as written, but tables that disagree (stretch starts, the lap
  // table, fork indexes, too few profile heights) fail the read.
  static Course fromJSON(const JSONValue& json, const std::string& path = "");

 private:
  friend class MapLap;  // fills a course in place while it builds
  Course() = default;
  void build();
  void buildLaps();
  void buildSamples();
  // Profile and position on it for a distance; none without road or own profile.
  std::pair<const RoadProfile*, double> profileAt(double x) const;
  std::optional<std::size_t> boundary(double d) const;
  void validate(const std::string& path) const;
  static std::vector<CourseFeature> buildFeatures(const std::vector<Segment>& segments,
                                                  const std::vector<double>& starts,
                                                  const std::vector<double>& elevations);
};

}  // namespace tavik
