// Forks of a generated course at the splits of its design: an alternative
// branch about as long and as hard as the main stretch it replaces, but of
// the other character (hills against flats).
#include <algorithm>
#include <cmath>
#include <numeric>

#include "TavikCore/Courses/CourseGeneratorBlocks.h"
#include "TavikCore/Courses/CourseKinds.h"
#include "TavikCore/Ride/Physics.h"

namespace tavik {

namespace {

using Block = CourseGenerator::Block;
using Blocks = CourseGenerator::Blocks;
using Kind = Segment::Kind;

double totalLength(const std::vector<Segment>& segments) {
  return std::accumulate(segments.begin(), segments.end(), 0.0,
                         [](double sum, const Segment& s) { return sum + s.length; });
}

double rise(const Segment& s) {
  return s.grade / 100 * s.length;
}

double ascent(const Segment& s) {
  return std::max(0.0, s.grade) / 100 * s.length;
}

// Time over a stretch at its target share on its grade.
double timeOn(double length, double grade, double pct, double ftp, double mass) {
  return length / std::max(0.5, Physics::steadySpeed(std::max(40.0, pct * ftp), grade, mass));
}

// The main stretch a fork replaces: segments [i, e).
struct Stretch {
  double length = 0;
  double time = 0;
  double rise = 0;
  double ascent = 0;
  double climbTime = 0;
};

Stretch measure(const std::vector<Segment>& segments, std::size_t i, std::size_t e) {
  Stretch out;
  for (std::size_t j = i; j < e; ++j) {
    const Segment& s = segments[j];
    out.length += s.length;
    out.time += s.estDuration;
    out.rise += rise(s);
    out.ascent += ascent(s);
    if (s.grade >= 3) out.climbTime += s.estDuration;
  }
  return out;
}

struct Frame {
  std::vector<double> starts;
  double total = 0;
  std::size_t warmup = 0;    // the last warm-up segment
  std::size_t cooldown = 0;  // the first cool-down segment
};

std::optional<Frame> frameOf(const std::vector<Segment>& segments) {
  Frame f;
  for (const Segment& s : segments) {
    f.starts.push_back(f.total);
    f.total += s.length;
  }
  const auto isWarmup = [](const Segment& s) { return s.kind == Kind::warmup; };
  const auto isCooldown = [](const Segment& s) { return s.kind == Kind::cooldown; };
  const auto w = std::find_if(segments.rbegin(), segments.rend(), isWarmup);
  const auto c = std::find_if(segments.begin(), segments.end(), isCooldown);
  if (w == segments.rend() || c == segments.end()) return std::nullopt;
  f.warmup = static_cast<std::size_t>(segments.rend() - w) - 1;
  f.cooldown = static_cast<std::size_t>(c - segments.begin());
  if (f.warmup + 1 >= f.cooldown) return std::nullopt;
  return f;
}

// Where a split's fork leaves and rejoins the main road, as segment indexes.
std::optional<std::pair<std::size_t, std::size_t>> ends(const std::vector<Segment>& segments, const Frame& f,
                                                        const SplitDesign& split) {
  const double bodyStart = f.starts[f.warmup + 1];
  const double coolStart = f.starts[f.cooldown];
  const auto climbs = [&](std::size_t j) { return segments[j].kind == Kind::climb; };
  std::optional<std::size_t> leave;
  for (std::size_t i = f.warmup + 2; i < f.cooldown; ++i) {
    if (f.starts[i] >= split.u0 * f.total && f.starts[i] - bodyStart >= 900 &&
        !(climbs(i) && climbs(i - 1))) {
      leave = i;
      break;
    }
  }
  if (!leave) return std::nullopt;
  for (std::size_t e = f.cooldown; e > *leave; --e) {
    if (f.starts[e] <= split.u1 * f.total && !climbs(e - 1)) {
      if (coolStart - f.starts[e] >= 1400 && f.starts[e] - f.starts[*leave] >= 800)
        return std::pair{*leave, e};
      return std::nullopt;
    }
  }
  return std::nullopt;
}

double polylineLength(const std::vector<Point2>& pts) {
  double sum = 0;
  for (std::size_t j = 1; j < pts.size(); ++j)
    sum += std::hypot(pts[j].x - pts[j - 1].x, pts[j].y - pts[j - 1].y);
  return sum;
}

std::int64_t sideOf(const SplitDesign& split, const Polyline& line) {
  const Point2 p0 = RouteDesign::point(line, split.u0);
  const Point2 p1 = RouteDesign::point(line, std::min(1.0, split.u0 + 0.01));
  const Point2 ps =
      split.alt.empty() ? RouteDesign::point(line, (split.u0 + split.u1) / 2) : split.alt.front();
  const Point2 a = ps - p0, b = p1 - p0;
  return a.y * b.x > b.y * a.x ? 1 : -1;
}

struct Branch {
  std::vector<Segment> segments;
  double length = 0;
};

// Rebuilt up to six times, each time stretched toward the target length.
Branch buildBranch(const Stretch& main, double ratio, bool flats, double ftp, double mass, double scale,
                   SeededRNG& rng) {
  const double target = main.length * ratio;
  double seconds = main.time * ratio;
  Branch out;
  for (int attempt = 0; attempt < 6; ++attempt) {
    Blocks blocks = flats ? CourseGenerator::altFlats(seconds, rng) : CourseGenerator::altHills(seconds, rng);
    std::vector<Segment> segments;
    segments.reserve(blocks.size() + 1);
    for (Block& b : blocks) {
      b.pct = std::min(1.25, b.pct * scale);
      segments.push_back(CourseGenerator::road(b, ftp, mass));
    }
    out.segments = CourseGenerator::balance(std::move(segments), main.rise, flats, ftp, mass, scale);
    out.length = totalLength(out.segments);
    if (std::abs(out.length / target - 1) < 0.03) break;
    double f = out.length <= 1 ? target : target / out.length;
    f = f <= 0.5 ? 0.5 : std::min(2.0, f);
    seconds *= f;
  }
  return out;
}

}  // namespace

std::vector<CourseFork> CourseGenerator::makeForks(const std::vector<Segment>& segments,
                                                   const CourseRequest& req, double ftp, double mass,
                                                   SeededRNG& rng, const RouteDesign& design) {
  std::vector<CourseFork> forks;
  if (design.splits.empty()) return forks;
  const std::optional<Frame> frame = frameOf(segments);
  if (!frame) return forks;
  const double scale = terrainScale(req.intensity);
  const Polyline line = design.polyline(1600);
  const double q = line.cum.empty() ? 1 : line.cum.back();
  for (const SplitDesign& split : design.splits) {
    const auto at = ends(segments, *frame, split);
    if (!at) continue;
    const auto [i, e] = *at;
    const Stretch main = measure(segments, i, e);
    const double drawn = polylineLength(design.branch(split, line));
    const double ratio = std::clamp(drawn / std::max(1e-6, (split.u1 - split.u0) * q), 0.6, 1.8);
    const bool flats = main.ascent > 30 || main.climbTime / main.time > 0.2;
    Branch branch = buildBranch(main, ratio, flats, ftp, mass, scale, rng);

    CourseFork fork;
    fork.id = static_cast<std::int64_t>(forks.size());
    fork.start = fork.baseStart = frame->starts[i];
    fork.mainLength = frame->starts[e] - frame->starts[i];
    fork.altLength = branch.length;
    fork.mainTitle = flats ? "HILLS" : "FLATS";
    fork.altTitle = flats ? "FLATS" : "HILLS";
    fork.mainClimbs = climbCount({segments.begin() + static_cast<std::ptrdiff_t>(i),
                                  segments.begin() + static_cast<std::ptrdiff_t>(e)});
    fork.altClimbs = climbCount(branch.segments);
    fork.mainAscent = main.ascent;
    fork.altAscent = std::accumulate(branch.segments.begin(), branch.segments.end(), 0.0,
                                     [](double sum, const Segment& s) { return sum + ascent(s); });
    fork.altSegments = std::move(branch.segments);
    fork.altSide = sideOf(split, line);
    fork.u0 = split.u0;
    fork.u1 = split.u1;
    forks.push_back(std::move(fork));
  }
  return forks;
}

CourseGenerator::Blocks CourseGenerator::altFlats(double seconds, SeededRNG& rng) {
  Blocks out;
  for (double left = seconds; left > 1;) {
    const double d = std::min(rng.uniformClosed(70.0, 150.0), left);
    out.push_back(gradeBlock(Kind::flat, d, rng.uniformClosed(-0.6, 0.9)));
    left -= d;
  }
  return out;
}

CourseGenerator::Blocks CourseGenerator::altHills(double seconds, SeededRNG& rng) {
  Blocks out;
  BlockLayer layer{out};
  const double& used = layer.used;
  layer.lay(Kind::flat, std::min(seconds, rng.uniformClosed(40.0, 80.0)), 0.8);
  while (seconds - used > 90) {
    const std::string name = climbNameFor(rng);
    const double climb = std::min(rng.uniformClosed(150.0, 300.0), seconds - used - 60);
    const double base = rng.uniformClosed(4.5, 7.5);
    layer.climb(rng, seconds, climb, base, {50, 100, 3, -1.2, 1.4, false}, name);
    const double downGrade = rng.uniformClosed(-6.5, -3.5);
    layer.lay(Kind::descent, std::min(seconds - used, rng.uniformClosed(50.0, 90.0)), downGrade);
  }
  layer.lay(Kind::flat, seconds - used, 0.3);
  return out;
}

std::vector<Segment> CourseGenerator::balance(std::vector<Segment> branch, double rise, bool flats,
                                              double ftp, double mass, double scale) {
  const double len = totalLength(branch);
  const double have = std::accumulate(branch.begin(), branch.end(), 0.0,
                                      [](double sum, const Segment& s) { return sum + tavik::rise(s); });
  const double missing = rise - have;
  if (flats && std::abs(missing) / len < 0.02) {
    const double lift = missing / len * 100;
    for (Segment& s : branch) {
      s.grade += lift;
      s.targetPct = std::min(1.25, pctForGrade(s.grade) * scale);
      s.estDuration = timeOn(s.length, s.grade, s.targetPct, ftp, mass);
    }
  } else if (std::abs(missing) > 0.05) {
    double length = std::abs(missing) / (missing > 0 ? 4 : 4.5) * 100;
    if (length > 2500) length = std::abs(missing) / 7 * 100;
    length = std::max(40.0, length);
    Segment s;
    s.length = length;
    s.grade = missing / length * 100;
    s.kind = kindForGrade(s.grade);
    s.targetPct = std::min(1.25, scale * pctForGrade(s.grade));
    s.estDuration = timeOn(length, s.grade, s.targetPct, ftp, mass);
    branch.push_back(std::move(s));
  }
  return branch;
}

Segment::Kind CourseGenerator::kindForGrade(double grade) {
  return grade > 1.5 ? Kind::climb : grade < -1.5 ? Kind::descent : Kind::flat;
}

std::int64_t CourseGenerator::climbCount(const std::vector<Segment>& segments) {
  std::int64_t count = 0;
  double length = 0, up = 0;
  const auto close = [&] {
    if (length >= 250 && up / length >= 0.025) ++count;
    length = up = 0;
  };
  for (const Segment& s : segments) {
    if (s.kind != Kind::climb) {
      close();
      continue;
    }
    length += s.length;
    up += rise(s);
  }
  close();
  return count;
}

}  // namespace tavik
