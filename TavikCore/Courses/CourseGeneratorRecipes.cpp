// The bodies of the road course types. Every draw is made in the order the
// recipes were first written in: another order gives another course for the
// same seed, and riders compare courses by seed.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "TavikCore/Courses/CourseGeneratorBlocks.h"

namespace tavik {

namespace {

using Block = CourseGenerator::Block;
using Blocks = CourseGenerator::Blocks;
using Kind = Segment::Kind;

// Flat pieces of 60 to 130 s filling `stretch`; a last second or less is dropped.
void flatPieces(Blocks& out, double stretch, SeededRNG& rng) {
  double left = stretch;
  do {
    const double piece = std::min(rng.uniformClosed(60.0, 130.0), left);
    const double grade = rng.uniformClosed(-0.6, 1.0);
    out.push_back(gradeBlock(Kind::flat, piece, grade));
    left -= piece;
  } while (left > 1);
}

}  // namespace

CourseGenerator::Blocks CourseGenerator::flat(double main, SeededRNG& rng) {
  static constexpr std::array<std::string_view, 6> efforts{"Echelon",  "Chase the break", "Pull at the front",
                                                           "Headwind", "Tempo train",     "Bridge the gap"};
  Blocks out;
  double used = 0;
  while (main - used > 1) {
    double left = main - used;
    if (left < 210) {
      if (left - 60 > 0) out.push_back(fixedBlock(Kind::flat, left - 60, 0.3, 0.74));
      out.push_back(fixedBlock(Kind::effort, std::min(left, 60.0), 1.0, 1.05, "Sprint to the line"));
      break;
    }
    const double stretch = std::min(left - 150, rng.uniformClosed(200.0, 380.0));
    if (stretch > 1) flatPieces(out, stretch, rng);
    used += stretch;
    if (main - used > 330) {
      const double duration = rng.uniformClosed(90.0, 180.0);
      const double grade = rng.uniformClosed(0.3, 1.2);
      const double share = rng.uniformClosed(0.86, 0.95);
      out.push_back(fixedBlock(Kind::effort, duration, grade, share, pickWord(rng, efforts)));
      used += duration;
    }
  }
  return out;
}

CourseGenerator::Blocks CourseGenerator::rolling(double main, SeededRNG& rng) {
  struct Part {
    Kind kind;
    double gradeLo, gradeHi, timeLo, timeHi, extraShare;
  };
  static constexpr std::array<Part, 3> parts{{{Kind::climb, 2.5, 5.5, 45, 150, 0.03},
                                              {Kind::descent, -4.5, -2.0, 40, 90, 0},
                                              {Kind::flat, 0, 1, 45, 140, 0}}};
  Blocks out;
  double used = 0;
  while (main - used > 1) {
    for (const Part& p : parts) {
      const double grade = rng.uniformClosed(p.gradeLo, p.gradeHi);
      const double d = std::min(main - used, rng.uniformClosed(p.timeLo, p.timeHi));
      if (d > 1) out.push_back(fixedBlock(p.kind, d, grade, pctForGrade(grade) + p.extraShare));
      used += std::max(0.0, d);
    }
  }
  return out;
}

CourseGenerator::Blocks CourseGenerator::hilly(double main, SeededRNG& rng) {
  Blocks out;
  BlockLayer layer{out};
  const double& used = layer.used;
  while (main - used > 1) {
    const double leadGrade = rng.uniformClosed(0.0, 1.5);
    layer.lay(Kind::flat, std::min(main - used, rng.uniformClosed(110.0, 220.0)), leadGrade);
    const std::string name = climbNameFor(rng);
    const double climbTime = rng.uniformClosed(180.0, 480.0);
    const double base = rng.uniformClosed(4.0, 7.0);
    layer.climb(rng, main, climbTime, base, {50, 110, 2.5, -1.3, 1.6, true}, name);
    const double downGrade = rng.uniformClosed(-6.0, -3.0);
    layer.lay(Kind::descent, std::min(main - used, rng.uniformClosed(100.0, 200.0)), downGrade);
  }
  return out;
}

CourseGenerator::Blocks CourseGenerator::mountain(double main, SeededRNG& rng) {
  static constexpr std::array<std::string_view, 4> prefixes{"Col de", "Passo", "Alto de", "Puerto de"};
  static constexpr std::array<std::string_view, 8> places{"Lune", "Ventoux-Petit", "Grigio", "Sombra",
                                                          "Azur", "Ferro",         "Cielo",  "Brezza"};
  const int climbs = main < 2100 ? 1 : main < 4200 ? 2 : 3;
  const double per = main / climbs;
  const double climbTime = 0.68 * per;
  const double approach = (0.1 * per) * 0.5;
  const double descent = std::max(30.0, per - 0.1 * per - 0.68 * per - 30);
  Blocks out;
  for (int c = 0; c < climbs; ++c) {
    out.push_back(gradeBlock(Kind::flat, approach, 0.8));
    out.push_back(gradeBlock(Kind::flat, approach, 2.0));
    std::string name = pickWord(rng, prefixes);
    name += " " + pickWord(rng, places);
    const double base = rng.uniformClosed(5.8, 7.4);
    double left = climbTime;
    for (int i = 0; left > 1; ++i) {
      const double d = std::min(rng.uniformClosed(90.0, 160.0), left);
      const bool breather = climbTime > 900 && std::abs(left / climbTime - 0.35) < 0.06 && i >= 3;
      const double grade =
          breather ? 2.5 : std::min(10.5, std::max(3.5, base + rng.uniformClosed(-1.5, 1.8)));
      out.push_back(fixedBlock(Kind::climb, d, grade, pctForGrade(grade) * 0.94, name));
      left -= d;
    }
    out.push_back(fixedBlock(Kind::flat, 30, 0.5, 0.6));
    out.push_back(gradeBlock(Kind::descent, descent, rng.uniformClosed(-7.0, -5.0)));
  }
  return out;
}

CourseGenerator::Blocks CourseGenerator::timeTrial(double main, SeededRNG& rng) {
  const double finish = std::min(0.1 * main, 120.0);
  Blocks out;
  for (double left = main - finish; left > 1;) {
    const double t = rng.uniformClosed(120.0, 240.0);
    const double grade = rng.uniformClosed(-0.5, 1.6);
    const double d = std::min(t, left);
    out.push_back(fixedBlock(Kind::flat, d, grade, 0.9 + 0.012 * grade));
    left -= d;
  }
  out.push_back(fixedBlock(Kind::effort, finish, 1.0, 1.0, "Empty the tank"));
  return out;
}

CourseGenerator::Blocks CourseGenerator::crit(double main, SeededRNG& rng) {
  Blocks out;
  double used = 0;
  for (std::int64_t lap = 1; main - used > 150; ++lap) {
    const double lapTime = std::min(main - used, rng.uniformClosed(120.0, 170.0));
    const double gap = lapTime - 25 - 40;
    const double free = gap <= 20 ? 20 : gap;
    const double firstFlat = gap <= 20 ? 12 : 0.6 * gap;
    out.push_back(fixedBlock(Kind::flat, firstFlat, 0.2, 0.74));
    out.push_back(fixedBlock(Kind::effort, 25, 1.0, 1.3, "Lap " + std::to_string(lap) + " sprint"));
    out.push_back(fixedBlock(Kind::flat, 0.4 * free, -0.3, 0.62));
    out.push_back(fixedBlock(Kind::climb, 40, 6.5, 1.12));
    used += free + 25 + 40;
  }
  const double left = main - used;
  if (left > 1) {
    out.push_back(fixedBlock(Kind::flat, std::max(1.0, left - 30), 0.2, 0.75));
    out.push_back(fixedBlock(Kind::effort, std::min(left, 30.0), 1.0, 1.5, "Bell lap sprint"));
  }
  return out;
}

CourseGenerator::NamedPlan CourseGenerator::hillRepeats(double main, SeededRNG& rng) {
  const std::string name = climbNameFor(rng);
  const double mean = rng.uniformClosed(5.5, 7.5);
  const double repTime = main >= 2700 ? 360 : 270;
  // The body is at most a day long, so the count fits easily.
  const auto reps = std::max<std::int64_t>(1, static_cast<std::int64_t>((main + 150) / (repTime + 150)));
  const auto n = static_cast<double>(reps);
  NamedPlan out;
  const double lead = std::max(0.0, main - ((n - 1) * 150 + n * repTime));
  if (lead > 5) out.blocks.push_back(gradeBlock(Kind::flat, lead, 0.8));
  for (std::int64_t i = 1; i <= reps; ++i) {
    const std::string label = name + " · " + std::to_string(i) + "/" + std::to_string(reps);
    out.blocks.push_back(gradeBlock(Kind::climb, repTime / 2, mean - 0.6, label));
    out.blocks.push_back(gradeBlock(Kind::climb, repTime / 2, mean + 0.8, label));
    if (i < reps) out.blocks.push_back(fixedBlock(Kind::descent, 150, -mean, 0.5));
  }
  out.name = name + " ×" + std::to_string(reps);
  return out;
}

CourseGenerator::Blocks CourseGenerator::granFondo(double main, SeededRNG& rng) {
  Blocks out;
  for (double used = 0; main - used > 1;) {
    const double t = rng.uniformClosed(480.0, 900.0);
    const std::uint64_t k = rng.below(3);
    const double chunk = std::min(t, main - used);
    const Blocks part = k == 0 ? flat(chunk, rng) : k == 1 ? rolling(chunk, rng) : hilly(chunk, rng);
    for (Block b : part) {
      b.pct *= 0.93;
      if (b.kind == Kind::effort) {
        b.kind = Kind::flat;
        b.label.reset();
      }
      out.push_back(std::move(b));
    }
    used += chunk;
  }
  return out;
}

CourseGenerator::Blocks CourseGenerator::recovery(double main, SeededRNG& rng) {
  Blocks out;
  for (double left = main; left > 1;) {
    const double t = rng.uniformClosed(120.0, 300.0);
    const double grade = rng.uniformClosed(-1.0, 0.8);
    const double share = rng.uniformClosed(0.5, 0.6);
    const double d = std::min(t, left);
    out.push_back(fixedBlock(Kind::flat, d, grade, share));
    left -= d;
  }
  return out;
}

}  // namespace tavik
