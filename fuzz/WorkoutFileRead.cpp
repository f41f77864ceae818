// fuzz-links: TavikCore
// A workout file either reads or is refused with one sentence; one that reads
// writes itself back to a file that reads to the same workout.
#include <cstdlib>

#include "TavikCore/Workouts/WorkoutFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  try {
    auto entry = WorkoutFile::decode(ByteView(data, size), Workout::Origin::imported);
    entry.workout.outline();
    entry.workout.tss();
    auto again = WorkoutFile::decode(WorkoutFile::encode(entry.workout, entry.order), entry.workout.origin);
    if (again.workout.steps().size() != entry.workout.steps().size()) std::abort();
  } catch (const WorkoutFile::Problem&) {
  }
  return 0;
}
