// fuzz-links: TavikCore
// Stored threshold changes, ride analyses and plan enrolments: any bytes either fail to read
// or give a value whose stored form reads back the same.
#include <cstdlib>

#include "TavikCore/Plans/PlanEnrolment.h"
#include "TavikCore/Plans/RideAnalysis.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  JSONValue json;
  try {
    json = JSONValue::parse(ByteView(data, size), JSONValue::ParseLimits{16, 100000, 4096});
  } catch (const JSONParseError&) {
    return 0;
  }
  try {
    const FTPChange change = FTPChange::read(json);
    change.id();
    const FTPChange back = FTPChange::read(change.json());
    // Dates go through seconds as a double: equal to well within a millisecond.
    const auto drift = back.date > change.date ? back.date - change.date : change.date - back.date;
    if (back.watts != change.watts || back.source != change.source || drift > std::chrono::milliseconds(1))
      std::abort();
  } catch (const MapDecodeError&) {
  }
  try {
    const RideAnalysis analysis = RideAnalysis::read(json);
    if (!(RideAnalysis::read(analysis.json()) == analysis)) std::abort();
    analysis.hasPower();
    analysis.hasHeart();
  } catch (const MapDecodeError&) {
  }
  try {
    const PlanEnrolment enrolment = PlanEnrolment::read(json);
    const PlanEnrolment back = PlanEnrolment::read(enrolment.json());
    if (back.days != enrolment.days || back.planID != enrolment.planID || back.longDay != enrolment.longDay ||
        back.changes.size() != enrolment.changes.size())
      std::abort();
    enrolment.longRideDay();
    enrolment.ridingDays();
  } catch (const MapDecodeError&) {
  }
  return 0;
}
