// fuzz-links: TavikCore
// The stored records of the rider, the settings and the next ride, and the
// records they carry (workouts, kits, course requests): any bytes either fail
// to parse, fail to read with a MapDecodeError, or read as a record that
// writes and reads back to the same record.
#include <cstdlib>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikCore/Racing/Kit.h"
#include "TavikCore/Settings/AppSettings.h"
#include "TavikCore/Setup/RideSetup.h"
#include "TavikCore/Setup/RiderProfile.h"
#include "TavikCore/Workouts/Workout.h"
#include "TavikCore/Workouts/WorkoutCoach.h"

namespace {

template <class Record>
void roundTrip(const tavik::JSONValue& json) {
  try {
    Record record = Record::fromJSON(json);
    if (!(Record::fromJSON(record.toJSON()) == record)) std::abort();
  } catch (const tavik::MapDecodeError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  JSONValue json;
  try {
    json = JSONValue::parse(ByteView(data, size), JSONValue::ParseLimits{32, 100000, 4096});
  } catch (const JSONParseError&) {
    return 0;
  }
  roundTrip<RiderProfile>(json);
  roundTrip<AppSettings>(json);
  roundTrip<RideSetup>(json);
  roundTrip<Kit>(json);
  roundTrip<SoloPlan>(json);
  roundTrip<CourseRequest>(json);
  roundTrip<SceneryChoice>(json);
  try {
    Workout workout = Workout::fromJSON(json);
    if (!(Workout::fromJSON(workout.toJSON()) == workout)) std::abort();
    workout.tss();
    workout.minutes();
    for (const auto& step : workout.steps()) WorkoutCoach::describe(step);
  } catch (const MapDecodeError&) {
  }
  return 0;
}
