#pragma once
// The gantry a workout shows over the road before a change of effort.
namespace tavik {

struct WorkoutGantry {
  enum class Kind { tough, easy, coolDown };
};

}  // namespace tavik
