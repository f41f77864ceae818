#include "TavikCore/Courses/CourseGenerator.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "TavikCore/Ride/Physics.h"

namespace tavik {

namespace {

constexpr std::array<std::pair<double, double>, 13> shareByGrade{{{-6, 0.48},
                                                                  {-3, 0.52},
                                                                  {-1, 0.60},
                                                                  {0, 0.70},
                                                                  {1, 0.74},
                                                                  {2, 0.80},
                                                                  {3, 0.85},
                                                                  {4, 0.89},
                                                                  {5, 0.93},
                                                                  {6, 0.97},
                                                                  {7, 1.00},
                                                                  {8, 1.03},
                                                                  {10, 1.06}}};

constexpr std::array<std::pair<double, double>, 10> gradeByShare{{{0.45, -2},
                                                                  {0.55, -1.5},
                                                                  {0.65, -0.5},
                                                                  {0.75, 0.5},
                                                                  {0.85, 3},
                                                                  {0.90, 4},
                                                                  {1.00, 5.5},
                                                                  {1.10, 7},
                                                                  {1.20, 8.5},
                                                                  {1.50, 11}}};

}  // namespace

double CourseGenerator::pctForGrade(double grade) {
  return interpolate(grade, shareByGrade);
}

double CourseGenerator::gradeForPct(double pct) {
  return interpolate(pct, gradeByShare);
}

double CourseGenerator::roadPct(double grade, Segment::Kind kind, SoloMode mode) {
  if (kind == Segment::Kind::cooldown) return 0.5;
  double curve = pctForGrade(grade);
  if (kind == Segment::Kind::warmup) return std::min(curve, 0.62);
  return std::min(curve * (mode == SoloMode::race ? 1.06 : 0.97), 1.15);
}

const std::set<CourseType>& CourseGenerator::forkTypes() {
  static const std::set<CourseType> types{CourseType::flat, CourseType::rolling, CourseType::hilly,
                                          CourseType::granFondo};
  return types;
}

std::string CourseGenerator::climbNameFor(SeededRNG& rng) {
  static constexpr std::array<std::string_view, 10> roots{"Raven",      "Ashcombe", "Hollin", "Carrow",
                                                          "Blackthorn", "Penmark",  "Wether", "Stagsden",
                                                          "Kettle",     "Morrow"};
  const std::string root(roots[rng.below(roots.size())]);
  switch (rng.below(5)) {
    case 0:
      return "Côte de " + root;
    case 1:
      return "Mur de " + root;
    case 2:
      return root + " Hill";
    case 3:
      return root + " Bank";
    default:
      return "The " + root + " Wall";
  }
}

Segment CourseGenerator::road(const Block& block, double ftp, double mass) {
  const double power = std::max(40.0, block.pct * ftp);
  const double speed = Physics::steadySpeed(power, block.grade, mass);
  Segment s;
  s.kind = block.kind;
  s.length = std::max(15.0, block.duration * speed);
  s.grade = block.grade;
  s.targetPct = block.pct;
  s.estDuration = block.duration;
  s.label = block.label;
  s.rep = block.rep;
  s.repCount = block.repCount;
  return s;
}

}  // namespace tavik
