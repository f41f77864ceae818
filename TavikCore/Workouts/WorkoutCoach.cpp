#include "TavikCore/Workouts/WorkoutCoach.h"

#include <cmath>

#include "TavikCore/Ride/WholeNumber.h"
#include "TavikCore/Settings/Format.h"

namespace tavik {

std::string WorkoutCoach::describe(const WorkoutStep& step) {
  std::string length;
  double s = step.seconds;
  if (!(s >= 60)) {
    length = std::to_string(wholeNumber(std::trunc(std::max(s, 0.0)))) + " s";
  } else if (std::fmod(s, 60) == 0) {
    length = std::to_string(wholeNumber(s / 60)) + " min";
  } else {
    length = Format::clock(s);
  }
  std::string target;
  if (step.isFree()) {
    target = "free ride";
  } else if (step.heartZone) {
    target = "heart zone " + std::to_string(*step.heartZone);
  } else {
    target = std::to_string(wholeNumber(step.from * 100)) + "%";
  }
  std::string out = length + " \u00B7 " + step.label + " \u00B7 " + target;
  if (step.cadence) out += " \u00B7 " + std::to_string(*step.cadence) + " rpm";
  return out;
}

}  // namespace tavik
