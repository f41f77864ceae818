#pragma once
// One race or ride event, as far as the ride needs it here: the style of its
// group workout, when it is one, and its planned length.
#include <cstdint>
#include <optional>

#include "TavikCore/Courses/CourseRequest.h"

namespace tavik {

struct EventSpec {
  std::optional<IntervalStyle> workout;  // none for an event that is not a group workout
  std::int64_t minutes = 60;
  friend bool operator==(const EventSpec&, const EventSpec&) = default;
};

}  // namespace tavik
