#pragma once
// The records a course is made of: its stretches, its named climbs and
// efforts, and its forks with their alternative branches.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikCore/Settings/EnumTraits.h"

namespace tavik {

// One stretch of road, in metres, percent, seconds and shares of threshold power.
struct Segment {
  enum class Kind { warmup, flat, climb, descent, effort, recovery, cooldown };

  Kind kind = Kind::flat;
  double length = 0;
  double grade = 0;
  double targetPct = 0;
  double estDuration = 0;
  std::optional<std::string> label;
  std::optional<std::int64_t> rep;
  std::optional<std::int64_t> repCount;

  JSONValue toJSON() const;
  static Segment fromJSON(const JSONValue& json, const std::string& path = "");
  friend bool operator==(const Segment&, const Segment&) = default;
};

// A named climb or effort, in course metres.
struct CourseFeature {
  enum class Kind { climb, effort };

  std::int64_t id = 0;
  Kind kind = Kind::climb;
  double start = 0;
  double end = 0;
  double avgGrade = 0;
  double estDuration = 0;
  std::optional<std::string> name;
  std::optional<std::int64_t> rep;
  std::optional<std::int64_t> repCount;

  double length() const { return end - start; }

  JSONValue toJSON() const;
  static CourseFeature fromJSON(const JSONValue& json, const std::string& path = "");
  friend bool operator==(const CourseFeature&, const CourseFeature&) = default;
};

// Where the road splits into a main branch and an alternative that rejoins it.
struct CourseFork {
  std::int64_t id = 0;
  double start = 0;      // moves forward when an earlier fork's longer alternative is taken
  double baseStart = 0;  // where it starts when every fork takes the main branch
  double mainLength = 0;
  std::vector<Segment> altSegments;
  double altLength = 0;
  std::string mainTitle;
  std::string altTitle;
  std::int64_t mainClimbs = 0;
  std::int64_t altClimbs = 0;
  double mainAscent = 0;
  double altAscent = 0;
  std::int64_t altSide = 0;     // negative: the alternative leaves to the left
  std::optional<bool> tookAlt;  // none while undecided
  double u0 = 0;
  double u1 = 0;

  double end() const { return start + (tookAlt == true ? altLength : mainLength); }
  bool leftIsAlt() const { return altSide < 0; }

  JSONValue toJSON() const;
  static CourseFork fromJSON(const JSONValue& json, const std::string& path = "");
  friend bool operator==(const CourseFork&, const CourseFork&) = default;
};

template <>
struct EnumTraits<Segment::Kind> {
  using K = Segment::Kind;
  static constexpr std::string_view what = "stretch kind";
  static constexpr std::array<EnumCase<K>, 7> cases{{{K::warmup, "warmup"},
                                                     {K::flat, "flat"},
                                                     {K::climb, "climb"},
                                                     {K::descent, "descent"},
                                                     {K::effort, "effort"},
                                                     {K::recovery, "recovery"},
                                                     {K::cooldown, "cooldown"}}};
};

template <>
struct EnumTraits<CourseFeature::Kind> {
  static constexpr std::string_view what = "feature kind";
  static constexpr std::array<EnumCase<CourseFeature::Kind>, 2> cases{
      {{CourseFeature::Kind::climb, "climb"}, {CourseFeature::Kind::effort, "effort"}}};
};

}  // namespace tavik
