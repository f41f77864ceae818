// fuzz-links: TavikCore
// Any bytes named as a .erg file import as a workout of at most six hours
// or fail with one of the import's own failures.
#include <cstdlib>

#include "TavikCore/Workouts/WorkoutImport.h"
#include "TavikCore/Workouts/WorkoutZWO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  try {
    Workout w = WorkoutImport::read(ByteView(data, size), "fuzz.erg", 250);
    if (w.steps().empty() || w.duration() > 21600) std::abort();
    WorkoutZWO::encode(w, "Tavik");
  } catch (const WorkoutImport::Failure&) {
  }
  return 0;
}
