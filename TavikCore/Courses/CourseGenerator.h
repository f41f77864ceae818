#pragma once
// Courses made from a request: a timed plan of blocks (warm-up, the body of
// the course type, cool-down) turned into road at the rider's power. Every
// random choice comes from one generator seeded from the request, drawn in a
// fixed order, so the same request gives the same course on every machine.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TavikCore/Courses/Course.h"
#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Courses/Segment.h"
#include "TavikCore/Ride/SeededRNG.h"
#include "TavikCore/Workouts/SoloPlan.h"

namespace tavik {

struct CourseGenerator {
  // One timed piece of the plan before it becomes road.
  struct Block {
    Segment::Kind kind = Segment::Kind::flat;
    double duration = 0;  // seconds
    double grade = 0;     // percent
    double pct = 0;       // share of threshold power
    std::optional<std::string> label;
    std::optional<std::int64_t> rep;
    std::optional<std::int64_t> repCount;
    friend bool operator==(const Block&, const Block&) = default;
  };
  using Blocks = std::vector<Block>;

  struct IntervalPlan {
    Blocks blocks;
    std::string subtitle;
  };
  struct NamedPlan {
    Blocks blocks;
    std::string name;
  };

  // The longest ride a request may ask for; longer ones are ridden as this.
  static constexpr double maxDurationMin = 24 * 60;

  // The parts a solo course is made of, in riding order.
  enum class Piece { rollOut, race, ride, cooldown };

  // Never fails. The design is looked up in the map library.
  static Course make(const CourseRequest& req, double ftp, double mass);
  // The same on a design the caller has already looked up.
  static Course make(const CourseRequest& req, double ftp, double mass, const RouteDesign& design);
  // The solo plan's course laid over the laps of the request's route (built
  // with the solo rides).
  static Course makeSolo(const CourseRequest& req, const SoloPlan& plan, double ftp, double mass);
  // The course's segments with their times from a half-second ride at the
  // course's targets.
  static std::vector<Segment> timed(const Course& course, double ftp, double mass);

  // The generator of a request: every draw of `make` comes from it.
  static SeededRNG rng(const CourseRequest& req);
  // The whole timed plan of a road request (not a solo ride), with its name
  // and subtitle; the generator is left where the fork draws start.
  struct Plan {
    Blocks blocks;
    std::string name;
    std::string subtitle;
  };
  static Plan plan(const CourseRequest& req, SeededRNG& rng);

  // Share of threshold power for a grade in percent: 0.48 at -6 % and below,
  // 1.06 at 10 % and above, linear between the table's points.
  static double pctForGrade(double grade);
  // Road grade in percent for a share: -2 at 0.45 and below, 11 at 1.5 and above.
  static double gradeForPct(double pct);
  // A road stretch's target in a solo ride: easy for cooldowns, capped for
  // warmups, the grade curve raised in races and eased otherwise.
  static double roadPct(double grade, Segment::Kind kind, SoloMode mode);
  // The course types that get forks at a design's splits.
  static const std::set<CourseType>& forkTypes();
  // A climb's name; always two draws.
  static std::string climbNameFor(SeededRNG& rng);
  // The road a block covers: its time at max(40 W, share x ftp) on its grade.
  static Segment road(const Block& block, double ftp, double mass);

  // The body recipes, for a body of `main` seconds.
  static Blocks flat(double main, SeededRNG& rng);
  static Blocks rolling(double main, SeededRNG& rng);
  static Blocks hilly(double main, SeededRNG& rng);
  static Blocks mountain(double main, SeededRNG& rng);
  static Blocks timeTrial(double main, SeededRNG& rng);
  static Blocks crit(double main, SeededRNG& rng);
  static NamedPlan hillRepeats(double main, SeededRNG& rng);
  static Blocks granFondo(double main, SeededRNG& rng);
  static Blocks recovery(double main, SeededRNG& rng);
  // An interval body; draws nothing.
  static IntervalPlan intervals(IntervalStyle style, double main, double scale);

  // Forks at the splits of a design not drawn to scale.
  static std::vector<CourseFork> makeForks(const std::vector<Segment>& segments, const CourseRequest& req,
                                           double ftp, double mass, SeededRNG& rng,
                                           const RouteDesign& design);
  static Blocks altFlats(double seconds, SeededRNG& rng);
  static Blocks altHills(double seconds, SeededRNG& rng);
  // The branch made to climb, net, `rise` metres like the stretch it replaces.
  static std::vector<Segment> balance(std::vector<Segment> branch, double rise, bool flats, double ftp,
                                      double mass, double scale);
  static std::int64_t climbCount(const std::vector<Segment>& segments);
  // Road of no set character, by its grade: climb above 1.5 %, descent below -1.5 %.
  static Segment::Kind kindForGrade(double grade);

  // The plan laid over the laps of a true-scale design.
  static Course fitToLaps(const std::string& name, const std::string& subtitle, const CourseRequest& req,
                          const std::vector<Segment>& segments);
  static Course fitToLaps(const std::string& name, const std::string& subtitle, const CourseRequest& req,
                          const std::vector<Segment>& segments, const RouteDesign& design);
};

}  // namespace tavik
