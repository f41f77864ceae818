#pragma once
// What screens show for the kinds of course, interval patterns and
// intensities, and the factors the generator takes from them.
#include <string>

#include "TavikCore/Courses/CourseRequest.h"

namespace tavik {

std::string title(CourseType type);
std::string tagline(CourseType type);
// Whether the kind's efforts are counted (rather than its climbs).
bool countsEfforts(CourseType type);

std::string title(IntervalStyle style);  // "40/20s" for micro bursts in every language
std::string detail(IntervalStyle style);

std::string title(Intensity intensity);
double terrainScale(Intensity intensity);
double intervalScale(Intensity intensity);

}  // namespace tavik
