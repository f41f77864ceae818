// fuzz-links: TavikCore
// A course document either fails to read or answers every query at every
// distance without reading outside its tables.
#include <limits>

#include "TavikCore/Courses/Course.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  try {
    JSONValue json = JSONValue::parse(ByteView(data, size), JSONValue::ParseLimits{32, 100000, 4096});
    Course course = Course::fromJSON(json);
    const double total = course.totalLength;
    for (double x : {0.0, -1.0, total / 3, total, total + 7, std::numeric_limits<double>::quiet_NaN()}) {
      course.elevation(x);
      course.grade(x);
      course.place(x);
      course.segmentPlace(x);
      course.remainingTime(x);
      course.nextFork(x);
      course.feature(x);
      if (!course.segments.empty()) course.targetPct(x);
    }
    course.minElevation();
    course.raceSegments();
    course.toJSON();
  } catch (const JSONParseError&) {
  } catch (const MapDecodeError&) {
  }
  return 0;
}
