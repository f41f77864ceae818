#include "TavikWorld/Feed/RouteDressing.h"

#include <algorithm>
#include <cmath>

#include "TavikCore/Courses/MapLap.h"

namespace tavik {
namespace {

// One road: where course positions land on it and how far apart two are.
struct Road {
  double length = 0;
  double offset = 0;
  bool wraps = false;

  std::optional<double> place(double course) const {
    double x = course - offset;
    if (wraps) {
      double r = std::fmod(x, length);
      return r < 0 ? r + length : r;
    }
    if (!(x >= 0 && x <= length)) return std::nullopt;
    return std::min(x, length - 0.5);
  }
  double apart(double a, double b) const {
    double t = std::abs(a - b);
    return wraps ? std::min(t, length - t) : t;
  }
  bool clear(double s, const std::vector<RouteDressing::Overhead>& kept) const {
    return std::all_of(kept.begin(), kept.end(), [&](const auto& o) { return apart(o.s, s) >= 50; });
  }
};

bool racing(const Course& course) {
  const auto& solo = course.request.solo;
  return !solo || solo->mode == SoloMode::race;
}

bool isLapCourse(const Course& course) {
  return course.road && course.road->length > 0;
}

}  // namespace

std::optional<RouteDressing::Race> RouteDressing::Race::solo(const Course& course) {
  if (!racing(course)) return std::nullopt;
  return Race{course.raceStart, course.raceFinish};
}

std::optional<RouteDressing::Race> RouteDressing::Race::preview(const Course& course) {
  if (course.request.isLap) return std::nullopt;
  return solo(course);
}

std::vector<std::optional<RouteDressing::Race>> RouteDressing::Race::possible(const Course& course) {
  if (!course.request.isLap) return {solo(course)};
  std::vector<std::optional<Race>> out{std::nullopt};
  double finish = course.raceFinish;
  if (isLapCourse(course)) {
    double L = course.road->length;
    finish = L * std::max(1.0, std::ceil((2500 + course.raceStart + 1) / L));
  }
  out.push_back(Race{course.raceStart, finish});
  for (const auto& seg : course.raceSegments())
    if (seg.kind == RaceSegment::Kind::kom) {
      out.push_back(Race{course.raceStart, seg.end});
      break;
    }
  return out;
}

std::vector<RouteDressing::Overhead> RouteDressing::overheads(const Course& course, double length,
                                                              double offset, bool wraps, bool main,
                                                              const std::vector<CourseFork>& forks,
                                                              const std::optional<Race>& race) {
  if (!(length > 0)) return {};
  Road road{length, offset, wraps};
  struct Candidate {
    Overhead overhead;
    int priority;
    std::size_t order;
  };
  std::vector<Candidate> candidates;
  auto add = [&](Overhead::Kind kind, std::int64_t payload, double at, int priority) {
    if (auto s = road.place(at)) candidates.push_back({{kind, payload, *s}, priority, candidates.size()});
  };
  using K = Overhead::Kind;
  if (main) {
    if (!race) {
      add(K::line, 0, 4, 40);
    } else {
      add(K::finish, 0, race->finish, 100);
      if (race->start > 10) {
        add(K::raceStart, 0, race->start, 90);
        add(K::rollOut, 0, 4, 80);
      } else {
        add(K::raceStart, 0, 4, 80);
      }
      if (race->finish - race->start > 2500) add(K::flammeRouge, 0, race->finish - 1000, 30);
    }
  }
  for (std::size_t i = 0; i < course.features.size(); ++i) {
    const CourseFeature& f = course.features[i];
    if (!main && !(f.start >= offset && f.start < offset + length)) continue;
    auto index = static_cast<std::int64_t>(i);
    if (f.kind == CourseFeature::Kind::climb && f.end - f.start >= 500) add(K::summit, index, f.end, 60);
    if (f.kind == CourseFeature::Kind::effort && !(f.rep && !f.repCount)) add(K::effort, index, f.start, 50);
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.priority != b.priority) return a.priority > b.priority;
    if (a.overhead.s != b.overhead.s) return a.overhead.s < b.overhead.s;
    return a.order < b.order;
  });
  std::vector<Overhead> kept;
  for (const auto& c : candidates)
    if (road.clear(c.overhead.s, kept)) kept.push_back(c.overhead);
  for (const auto& fork : forks)
    for (double back : {170.0, 220.0, 130.0, 270.0, 100.0, 320.0}) {
      auto s = road.place(fork.start - back);
      if (s && road.clear(*s, kept)) {
        kept.push_back({K::fork, fork.id, *s});
        break;
      }
    }
  std::stable_sort(kept.begin(), kept.end(), [](const Overhead& a, const Overhead& b) { return a.s < b.s; });
  return kept;
}

std::vector<double> RouteDressing::powerUpGates(const Course& course) {
  const auto& solo = course.request.solo;
  if (solo && !(solo->mode == SoloMode::race && solo->powerUps)) return {};
  double length = course.totalLength;
  bool wraps = false;
  std::vector<CourseFork> forks = course.forks;
  if (isLapCourse(course)) {
    length = course.road->length;
    wraps = true;
    auto lap = MapLap::of(course.request.design());
    forks = lap ? lap->forks() : std::vector<CourseFork>{};
  }
  std::vector<double> marks;
  for (const auto& o : overheads(course, length, 0, wraps, true, forks, Race::solo(course)))
    marks.push_back(o.s);
  Road road{length, 0, wraps};
  auto clear = [&](double q) {
    double at = wraps && length > 0 ? *road.place(q) : q;
    return std::all_of(marks.begin(), marks.end(), [&](double m) { return road.apart(m, at) >= 50; });
  };
  std::vector<double> gates;
  double end = course.raceFinish - 700;
  for (double q = course.raceStart + 1200; q < end; q += 2500) {
    double at = q + 240;
    for (double shift : {0.0, 60.0, 120.0, 180.0})
      if (clear(q + shift)) {
        at = q + shift;
        break;
      }
    bool nearFork = std::any_of(course.forks.begin(), course.forks.end(), [&](const CourseFork& f) {
      return at > f.start - 50 && at < f.start + f.mainLength + 50;
    });
    if (!nearFork && at < end) gates.push_back(at);
  }
  return gates;
}

}  // namespace tavik
