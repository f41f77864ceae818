#pragma once
// What a course is built from: its kind, interval pattern, length, how hard,
// the seed of every random choice, the map, laps or not, and a solo plan.
#include <cstdint>
#include <optional>
#include <string>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikCore/Settings/EnumTraits.h"
#include "TavikCore/Workouts/SoloPlan.h"

namespace tavik {

struct RouteDesign;

enum class CourseType {
  flat,
  rolling,
  hilly,
  mountain,
  intervals,
  timeTrial,
  crit,
  hillRepeats,
  granFondo,
  recovery
};
enum class IntervalStyle { sweetSpot, threshold, vo2, overUnders, sprints, pyramid, tempo, microBursts };
enum class Intensity { easy, moderate, hard };

struct CourseRequest {
  CourseType type = CourseType::hilly;
  IntervalStyle intervalStyle = IntervalStyle::threshold;
  std::int64_t durationMin = 45;
  Intensity intensity = Intensity::moderate;
  std::uint64_t seed = 7;
  std::string mapID = "auto";
  bool isLap = false;
  std::optional<SoloPlan> solo;

  // The design the request rides on: the library's design of `mapID`, else
  // the automatic pick for the type and seed.
  RouteDesign design() const;

  JSONValue toJSON() const;
  // Missing or null keys keep their defaults; a present key that cannot be
  // read fails the read, except "solo", which is then taken as absent.
  static CourseRequest fromJSON(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const CourseRequest&, const CourseRequest&) = default;
};

template <>
struct EnumTraits<CourseType> {
  using C = CourseType;
  static constexpr std::string_view what = "course type";
  static constexpr std::array<EnumCase<C>, 10> cases{{{C::flat, "flat"},
                                                      {C::rolling, "rolling"},
                                                      {C::hilly, "hilly"},
                                                      {C::mountain, "mountain"},
                                                      {C::intervals, "intervals"},
                                                      {C::timeTrial, "timeTrial"},
                                                      {C::crit, "crit"},
                                                      {C::hillRepeats, "hillRepeats"},
                                                      {C::granFondo, "granFondo"},
                                                      {C::recovery, "recovery"}}};
};

template <>
struct EnumTraits<IntervalStyle> {
  using I = IntervalStyle;
  static constexpr std::string_view what = "interval style";
  static constexpr std::array<EnumCase<I>, 8> cases{{{I::sweetSpot, "sweetSpot"},
                                                     {I::threshold, "threshold"},
                                                     {I::vo2, "vo2"},
                                                     {I::overUnders, "overUnders"},
                                                     {I::sprints, "sprints"},
                                                     {I::pyramid, "pyramid"},
                                                     {I::tempo, "tempo"},
                                                     {I::microBursts, "microBursts"}}};
};

template <>
struct EnumTraits<Intensity> {
  static constexpr std::string_view what = "intensity";
  static constexpr std::array<EnumCase<Intensity>, 3> cases{
      {{Intensity::easy, "easy"}, {Intensity::moderate, "moderate"}, {Intensity::hard, "hard"}}};
};

}  // namespace tavik
