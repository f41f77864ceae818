#pragma once
// The generator's shared vocabulary: the tables that tie a road grade to a
// power target (a share of threshold power) and back.
#include "TavikCore/Courses/Segment.h"
#include "TavikCore/Workouts/SoloPlan.h"

namespace tavik {

struct CourseGenerator {
  // Share of threshold power for a grade in percent: 0.48 at -6 % and below,
  // 1.06 at 10 % and above, linear between the table's points.
  static double pctForGrade(double grade);
  // Road grade in percent for a share: -2 at 0.45 and below, 11 at 1.5 and above.
  static double gradeForPct(double pct);
  // A road stretch's target in a solo ride: easy for cooldowns, capped for
  // warmups, the grade curve raised in races and eased otherwise.
  static double roadPct(double grade, Segment::Kind kind, SoloMode mode);
};

}  // namespace tavik
