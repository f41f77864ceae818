#pragma once
// The rideable form of one route design: a lap of known length with its
// course, forks and their alternatives, a road profile for every line, the
// race segments, and the fingerprint of everything that decides how riders
// move on it. Laps never change once built and are kept in a small
// process-wide cache keyed by design id.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TavikCore/Courses/Course.h"
#include "TavikCore/Courses/RouteDesign.h"

namespace tavik {

class MapLap {
 public:
  static constexpr std::int64_t rulesVersion = 3;
  static constexpr double referenceMass = 84;
  // Laps kept in the cache; the least recently asked for goes first. Every
  // edit in the studio makes a new design id, so the cache must not grow
  // with them; an evicted lap is rebuilt identically.
  static constexpr std::size_t cacheCapacity = 48;
  static constexpr std::int64_t drawnSamples = 1600;

  // A position on the lap after a step: line -1 is the main line, k >= 0 the
  // alternative of fork k; `lapped` when the step crossed the lap's end.
  struct Step {
    std::int64_t line = -1;
    double s = 0;
    bool lapped = false;
    friend bool operator==(const Step&, const Step&) = default;
  };

  // The lap of a design, from the cache or newly built.
  static std::shared_ptr<const MapLap> of(const RouteDesign& design);
  // The lap of a design built for one use and never cached: for designs
  // under one-off ids, which would only push useful laps out of the cache.
  static std::shared_ptr<const MapLap> uncached(const RouteDesign& design);
  // Forgets every cached lap.
  static void clearCache();
  static std::size_t cachedCount();

  const RouteDesign& design() const { return design_; }
  const Course& course() const { return course_; }
  double length() const { return length_; }
  const std::vector<CourseFork>& forks() const { return forks_; }
  const std::map<std::int64_t, Course>& altCourses() const { return altCourses_; }
  const LapRoad& road() const { return road_; }
  const std::vector<RaceSegment>& segments() const { return segments_; }
  const std::string& physicsHash() const { return physicsHash_; }
  // The fingerprint before hashing; `physicsHash` is its SHA-256, cut to 8 bytes.
  const std::string& physicsText() const { return physicsText_; }
  const Polyline& drawn() const { return drawn_; }

  // Same length, stretches, forks, race segments and wind, number for number.
  bool ridesLike(const MapLap& other) const;

  // `alt` holds the forks whose alternative the rider takes.
  Step advance(std::int64_t line, double s, double by, const std::set<std::int64_t>& alt) const;
  Point2 heading(double s) const;
  double crosswind(double s, Point2 heading) const;
  double grade(std::int64_t line, double s) const;
  double lineLength(std::int64_t line) const;
  double mainEquivalent(std::int64_t line, double s) const;
  std::optional<std::string> roadName(double s) const;

  // The stretch every lap piece becomes: kind, target and time by grade.
  static Segment stretch(double length, double grade, Leg::Kind kind, std::optional<std::string> label);
  // The legs with their grades changed so that their net rise is `rise`.
  static std::vector<Leg> fitted(std::vector<Leg> legs, double rise);
  static std::vector<Leg> close(const std::vector<Leg>& legs) { return fitted(legs, 0); }
  static std::vector<Segment> alternative(double length, double rise, bool hills, std::int64_t seed);
  static std::vector<Segment> designed(const std::vector<Leg>& legs, double rise);
  static std::int64_t climbs(const std::vector<Segment>& stretches);

 private:
  explicit MapLap(const RouteDesign& design);
  std::vector<Leg> lapLegs(double drawnLength) const;
  std::vector<Segment> mainStretches(const std::vector<Leg>& legs) const;
  void nameClimbs(std::vector<Segment>& stretches) const;
  std::vector<CourseFork> makeForks(const std::vector<Segment>& stretches) const;
  std::optional<CourseFork> makeFork(const SplitDesign& split, const std::vector<Segment>& stretches,
                                     const std::vector<double>& starts, std::int64_t made) const;
  LapRoad makeRoad(const std::vector<Segment>& stretches) const;
  std::string fingerprint() const;
  const CourseFork* fork(std::int64_t line) const;
  Step onMain(double from, double to, const std::set<std::int64_t>& alt) const;

  RouteDesign design_;
  Polyline drawn_;
  double length_ = 0;
  std::vector<CourseFork> forks_;
  LapRoad road_;
  Course course_;
  std::map<std::int64_t, Course> altCourses_;
  std::vector<RaceSegment> segments_;
  std::string physicsText_;
  std::string physicsHash_;
};

}  // namespace tavik
