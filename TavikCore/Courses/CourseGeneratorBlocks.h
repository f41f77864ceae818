#pragma once
// How the generator's recipes lay down blocks and pick words; shared by the
// course bodies, the fork branches and the course names.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "TavikCore/Courses/CourseGenerator.h"

namespace tavik {

// Labels are separate overloads rather than a defaulted optional, which GCC 12
// takes for a read of an unset string.
inline CourseGenerator::Block fixedBlock(Segment::Kind kind, double duration, double grade, double pct) {
  return {kind, duration, grade, pct, std::nullopt, std::nullopt, std::nullopt};
}

inline CourseGenerator::Block fixedBlock(Segment::Kind kind, double duration, double grade, double pct,
                                         std::string label) {
  CourseGenerator::Block b = fixedBlock(kind, duration, grade, pct);
  b.label = std::move(label);
  return b;
}

// A block whose share follows the grade curve.
inline CourseGenerator::Block gradeBlock(Segment::Kind kind, double duration, double grade) {
  return fixedBlock(kind, duration, grade, CourseGenerator::pctForGrade(grade));
}

inline CourseGenerator::Block gradeBlock(Segment::Kind kind, double duration, double grade,
                                         std::string label) {
  return fixedBlock(kind, duration, grade, CourseGenerator::pctForGrade(grade), std::move(label));
}

// How a climb's pieces are drawn: their time, and the grade about the climb's
// base, kept within [minGrade, 10].
struct ClimbDraws {
  double pieceLo, pieceHi;
  double minGrade;
  double jitterLo, jitterHi;
  bool stopAtLimit;  // no further pieces are drawn once the time runs out
};

// Lays down blocks longer than a second on the grade curve, counting the time laid.
struct BlockLayer {
  CourseGenerator::Blocks& out;
  double used = 0;

  void lay(Segment::Kind kind, double duration, double grade) {
    if (duration <= 1) return;
    out.push_back(gradeBlock(kind, duration, grade));
    used += duration;
  }
  void lay(Segment::Kind kind, double duration, double grade, const std::string& label) {
    if (duration <= 1) return;
    out.push_back(gradeBlock(kind, duration, grade, label));
    used += duration;
  }
  // A named climb of `time` seconds in pieces; nothing is laid past `limit`.
  void climb(SeededRNG& rng, double limit, double time, double base, const ClimbDraws& d,
             const std::string& name) {
    while (time > 1 && !(d.stopAtLimit && limit - used <= 1)) {
      const double t = rng.uniformClosed(d.pieceLo, d.pieceHi);
      const double grade =
          std::min(10.0, std::max(d.minGrade, base + rng.uniformClosed(d.jitterLo, d.jitterHi)));
      const double piece = std::min(t, time);
      lay(Segment::Kind::climb, std::min(limit - used, piece), grade, name);
      time -= piece;
    }
  }
};

template <std::size_t N>
std::string pickWord(SeededRNG& rng, const std::array<std::string_view, N>& words) {
  return std::string(words[rng.below(N)]);
}

}  // namespace tavik
