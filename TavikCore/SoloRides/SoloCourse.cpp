// The course of a solo ride: the plan's pieces (roll-out, race, ride,
// cool-down) laid over the route's lap as often as needed, each stretch given
// a target and a time, the whole timed by a short ride, and the lap's forks
// copied onto every lap inside the race window.
#include <algorithm>
#include <cmath>

#include "TavikCore/Courses/CourseGenerator.h"
#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Ride/Physics.h"
#include "TavikCore/Ride/WholeNumber.h"
#include "TavikCore/Settings/Format.h"
#include "TavikCore/Settings/Localizer.h"

namespace tavik {

namespace {

using Piece = CourseGenerator::Piece;
using Kind = Segment::Kind;

constexpr double ridePace = 16;          // m/s, for lengths of timed rides
constexpr double extraLength = 2000;     // m
constexpr double shortestLap = 100;      // m
constexpr double coolDownLength = 1500;  // m
constexpr double workoutMargin = 1800;   // s
constexpr std::size_t mostSegments = 40'000;
constexpr double smallestStep = 0.05;  // m
constexpr double nothing = 0.001;      // m
constexpr double leastPower = 40;      // W

struct PieceLength {
  Piece piece;
  double metres;
};

double timeOn(double length, double pct, double grade, double ftp, double mass) {
  return length / Physics::steadySpeed(std::max(leastPower, pct * ftp), grade, mass);
}

class SoloCourse {
 public:
  SoloCourse(const CourseRequest& req, const SoloPlan& plan, double ftp, double mass)
      : req_(req),
        plan_(plan),
        ftp_(ftp),
        mass_(mass),
        design_(req.design()),
        lap_(MapLap::of(design_)),
        L_(std::max(shortestLap, lap_->length())) {}

  Course make() {
    describe();
    std::vector<Segment> segments = lay();
    const Course first(name_, subtitle_, req_, std::move(segments), {}, lap_->road(), UUID::random());
    std::vector<Segment> timed = CourseGenerator::timed(first, ftp_, mass_);
    const Course window(name_, subtitle_, req_, timed, {}, lap_->road(), UUID::random());
    return Course(name_, subtitle_, req_, std::move(timed), forks(window), lap_->road(), UUID::random());
  }

 private:
  void describe() {
    const std::string D =
        tr("%@ km", "A distance in kilometres: %@ is the number (12.5).", Format::number(L_ / 1000, 1));
    switch (plan_.mode) {
      case SoloMode::justRide:
        pieces_ = {{Piece::ride, static_cast<double>(plan_.rideMinutes) * 60 * ridePace + extraLength}};
        name_ = design_.name;
        subtitle_ =
            tr("Just ride \u00b7 %lld min \u00b7 laps of %@",
               "A solo ride's description: minutes, then the lap's length (8.2 km).", plan_.rideMinutes, D);
        break;
      case SoloMode::race: {
        const double laps = plan_.raceLaps >= 2 ? static_cast<double>(plan_.raceLaps) : 1;
        const double rollOut = std::min(0.1 * L_, 800.0);
        pieces_ = {
            {Piece::rollOut, rollOut}, {Piece::race, laps * L_ - rollOut}, {Piece::cooldown, coolDownLength}};
        name_ = tr("%@ \u00b7 %@", "A solo race's name: the kind of race, then the map's name.",
                   title(plan_.raceFormat), design_.name);
        subtitle_ = plan_.raceLaps > 1
                        ? tr("%lld laps of %@",
                             "A solo race's length: the number of laps, then the lap's length (8.2 km).",
                             plan_.raceLaps, D)
                        : tr("1 lap of %@", "A solo race's length: %@ is the lap's length (8.2 km).", D);
        break;
      }
      case SoloMode::workout: {
        const Workout w = plan_.chosenWorkout();
        pieces_ = {{Piece::ride, (w.duration() + workoutMargin) * ridePace + extraLength + L_}};
        name_ = w.name;
        subtitle_ = tr("Workout \u00b7 %lld min \u00b7 %@",
                       "A workout ride's description: minutes, then the map's name.",
                       wholeNumber(w.duration() / 60), design_.name);
        break;
      }
    }
  }

  double pace(const Segment& s, Piece piece) const {
    switch (piece) {
      case Piece::rollOut:
        return std::min(CourseGenerator::pctForGrade(s.grade), 0.62);
      case Piece::race:
        return s.kind == Kind::effort ? s.targetPct : CourseGenerator::roadPct(s.grade, s.kind, plan_.mode);
      case Piece::ride:
        return s.kind == Kind::effort ? 1.0 : CourseGenerator::roadPct(s.grade, s.kind, plan_.mode);
      case Piece::cooldown:
        return 0.5;
    }
    return 0.5;
  }

  // The lap stretch holding lap distance s, and where it ends.
  std::pair<Segment, double> lapSegment(double s) const {
    const Course& lap = lap_->course();
    if (lap.segments.empty())
      return {Segment{Kind::flat, 0, 0, 0.7, 0, std::nullopt, std::nullopt, std::nullopt}, L_};
    const auto& starts = lap.starts;
    auto next = std::upper_bound(starts.begin() + 1, starts.end(), s + 0.0001);
    const std::size_t j = static_cast<std::size_t>(next - starts.begin()) - 1;
    return {lap.segments[std::min(j, lap.segments.size() - 1)], next == starts.end() ? L_ : *next};
  }

  std::vector<Segment> lay() const {
    std::vector<Segment> out;
    double x = 0;
    for (const auto& [piece, metres] : pieces_) {
      double R = metres;
      if (!(R > nothing)) continue;
      bool first = true;
      while (R > nothing && out.size() < mostSegments) {
        double s = std::fmod(x, L_);
        if (L_ - s < 0.05) {
          x = std::round(x / L_) * L_;
          s = 0;
        }
        auto [seg, end] = lapSegment(s);
        const double step = std::max(std::min(end - s, R), std::min(smallestStep, R));
        seg.length = step;
        shape(seg, piece, first);
        seg.targetPct = pace(seg, piece);
        seg.estDuration = timeOn(step, seg.targetPct, seg.grade, ftp_, mass_);
        out.push_back(std::move(seg));
        first = false;
        R -= step;
        x += step;
      }
    }
    return out;
  }

  void shape(Segment& seg, Piece piece, bool first) const {
    switch (piece) {
      case Piece::rollOut:
        seg.kind = Kind::warmup;
        seg.label = first ? std::optional(tr("Neutral roll-out",
                                             "The start of a solo race, ridden easy before racing. Short."))
                          : std::nullopt;
        break;
      case Piece::cooldown:
        seg.kind = Kind::cooldown;
        seg.label =
            first ? std::optional(tr("Cool-down", "The easy riding at the end. Short.")) : std::nullopt;
        break;
      case Piece::ride:
        if (plan_.mode == SoloMode::workout && seg.kind == Kind::effort) seg.kind = Kind::flat;
        break;
      case Piece::race:
        break;
    }
  }

  std::vector<CourseFork> forks(const Course& window) const {
    std::vector<CourseFork> out;
    const auto& lapForks = lap_->forks();
    if (lapForks.empty()) return out;
    const double K = std::ceil(window.totalLength / L_);
    const auto count = static_cast<std::int64_t>(lapForks.size());
    for (std::int64_t k = 0; k <= static_cast<std::int64_t>(K); ++k) {
      for (const CourseFork& f : lapForks) {
        CourseFork copy = f;
        copy.id = f.id + k * count;
        copy.start = copy.baseStart = f.start + static_cast<double>(k) * L_;
        copy.tookAlt.reset();
        if (!(copy.start > window.raceStart + 1 && copy.start + f.mainLength < window.raceFinish - 1))
          continue;
        for (Segment& s : copy.altSegments) {
          s.targetPct =
              plan_.mode == SoloMode::workout ? 0.7 : CourseGenerator::roadPct(s.grade, s.kind, plan_.mode);
          s.estDuration = timeOn(s.length, s.targetPct, s.grade, ftp_, mass_);
        }
        out.push_back(std::move(copy));
      }
    }
    return out;
  }

  const CourseRequest& req_;
  const SoloPlan& plan_;
  double ftp_, mass_;
  RouteDesign design_;
  std::shared_ptr<const MapLap> lap_;
  double L_;
  std::vector<PieceLength> pieces_;
  std::string name_, subtitle_;
};

}  // namespace

Course CourseGenerator::makeSolo(const CourseRequest& req, const SoloPlan& plan, double ftp, double mass) {
  return SoloCourse(req, plan, ftp, mass).make();
}

std::vector<Segment> CourseGenerator::timed(const Course& course, double ftp, double mass) {
  std::vector<Segment> segments = course.segments;
  if (segments.empty()) return segments;
  const double W = 9.81 * mass;
  double v = Physics::steadySpeed(std::max(leastPower, course.targetPct(0) * ftp), course.grade(0), mass);
  double t = 0, x = 0, c = 0;
  std::size_t i = 0;
  while (true) {
    const double share = course.targetPct(x), g = course.grade(x), theta = std::atan(g / 100);
    const double drive = std::max(leastPower, share * ftp) * 0.97 / std::max(1.0, v);
    const double resistance = 0.196 * v * v + 0.004 * W * std::cos(theta), gravity = W * std::sin(theta);
    double net = drive - resistance - gravity;
    if (net < 0 && resistance > drive) {
      const double k = std::clamp((g + 3) / 2, 0.0, 1.0);
      net -= k * 3 * std::min(-net, resistance - drive);
    }
    v += net / (mass + 1.5) * 0.5;
    if (v <= 0) v = 0.5;
    if (v > 28) v = 28;
    v = std::max(v, 0.5);
    t += 0.5;
    const double next = x + v * 0.5;
    while (i < segments.size()) {
      const double end = course.starts[i] + segments[i].length;
      if (next < end) break;
      const double crossed = t - 0.5 * (next - end) / std::max(1e-9, next - x);
      segments[i].estDuration = std::max(0.0, crossed - c);
      c = crossed;
      ++i;
    }
    if (i == segments.size() || t >= 400'000) break;
    x = next;
  }
  return segments;
}

}  // namespace tavik
