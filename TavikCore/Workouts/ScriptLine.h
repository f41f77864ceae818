#pragma once
// A coach line anchored to a point of a workout step.
#include <optional>
#include <string>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikCore/Workouts/CoachCall.h"

namespace tavik {

struct ScriptLine {
  struct Anchor {
    // start: seconds after the step starts; end: seconds before it ends;
    // ahead: seconds before it starts, a warning for the coming step.
    enum class Kind { start, end, ahead };
    Kind kind = Kind::start;
    double seconds = 0;
    friend bool operator==(const Anchor&, const Anchor&) = default;
  };

  Anchor anchor;
  CoachCall call;

  static ScriptLine at(double seconds, CoachCall call) {
    return {{Anchor::Kind::start, seconds}, std::move(call)};
  }
  static ScriptLine toGo(double seconds, CoachCall call) {
    return {{Anchor::Kind::end, seconds}, std::move(call)};
  }
  static ScriptLine ahead(double seconds, CoachCall call) {
    return {{Anchor::Kind::ahead, seconds}, std::move(call)};
  }

  // When the line falls on the workout clock for a step starting at `start`
  // and lasting `seconds`; none when it does not fall on the step.
  std::optional<double> time(double start, double seconds) const;

  // {"anchor": {"end": {"_0": 30}}, "call": {...}}
  JSONValue toJSON() const;
  static ScriptLine fromJSON(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const ScriptLine&, const ScriptLine&) = default;
};

template <>
struct EnumTraits<ScriptLine::Anchor::Kind> {
  using K = ScriptLine::Anchor::Kind;
  static constexpr std::string_view what = "anchor";
  static constexpr std::array<EnumCase<K>, 3> cases{
      {{K::start, "start"}, {K::end, "end"}, {K::ahead, "ahead"}}};
};

}  // namespace tavik
