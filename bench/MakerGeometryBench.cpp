// bench-links: Tavik_Zaza
// The map maker's geometry at its sizes: a 300 km track of 60,000 points
// through analysis, the way back and the profile fit; the road router over a
// network of 50,000 ways; and the triangulator beside the floor of a plain
// ear clipper (no restarts, no orientation rules) on the same rings.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "Tavik_Zaza/Maker/Geo2.h"
#include "Tavik_Zaza/Maker/GeoFrame.h"
#include "Tavik_Zaza/Maker/LoopPath.h"
#include "Tavik_Zaza/Maker/ProfileFitter.h"
#include "Tavik_Zaza/Maker/RoadRouter.h"
#include "Tavik_Zaza/Maker/TrackAnalysis.h"

namespace {

using namespace tavik;

// A wandering 300 km circuit, a point every 5 m, with rolling heights.
const GPXTrack& longTrack() {
  static const GPXTrack track = [] {
    GPXTrack t;
    GeoFrame frame{{46.5, 7.5}};
    const int n = 60'000;
    const double r = 300'000 / (2 * std::numbers::pi);
    for (int i = 0; i < n; ++i) {
      double a = 2 * std::numbers::pi * i / n;
      double wobble = 400 * std::sin(a * 37) + 60 * std::sin(a * 301);
      Point2 p{(r + wobble) * std::cos(a), (r + wobble) * std::sin(a)};
      auto ll = frame.latLon(p);
      t.points.push_back({ll.lat, ll.lon, 500 + 200 * std::sin(a * 11) + 30 * std::sin(a * 97)});
    }
    return t;
  }();
  return track;
}

std::vector<ProfileFitter::Leg> fitProfile(const LoopPath& lap) {
  std::vector<double> heights;
  for (const auto& e : lap.ele) heights.push_back(e.value_or(heights.empty() ? 0 : heights.back()));
  double length = TrackAnalysis::pathLength(lap.path);
  double step = length / double(heights.size());
  heights = ProfileFitter::smooth(heights, 8, true);
  heights = ProfileFitter::limitSlopes(heights, step, 11);
  auto legs = ProfileFitter::fit(heights, step, 1.5, 50, 1800, true);
  legs = ProfileFitter::joinClimbs(ProfileFitter::finish(legs, std::round(length / 10) * 10));
  return legs;
}

void BM_TrackToProfile(benchmark::State& state) {
  const auto& track = longTrack();
  for (auto _ : state) {
    TrackAnalysis analysis(track);
    LoopPath lap(analysis, WayBack::asRecorded);
    auto points = lap.controlPoints(lap.startIndex(), 2, 15'000);
    auto legs = fitProfile(lap);
    benchmark::DoNotOptimize(points.data());
    benchmark::DoNotOptimize(legs.data());
  }
  state.counters["points"] = double(track.points.size());
}
BENCHMARK(BM_TrackToProfile)->Unit(benchmark::kMillisecond);

void BM_TrackAnalysisOnly(benchmark::State& state) {
  const auto& track = longTrack();
  for (auto _ : state) {
    TrackAnalysis analysis(track);
    benchmark::DoNotOptimize(analysis.path.data());
  }
}
BENCHMARK(BM_TrackAnalysisOnly)->Unit(benchmark::kMillisecond);

// A 159 × 159 street grid, 100 m blocks: every street between two crossings
// is one way, 50,244 ways in all, with some one-way streets and cycleways.
const std::vector<RoadWay>& network() {
  static const std::vector<RoadWay> ways = [] {
    std::vector<RoadWay> out;
    const int side = 159;
    auto node = [&](int x, int y) { return std::int64_t(y) * side + x; };
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        std::map<std::string, std::string> tags{{"highway", (x + y) % 7 == 0 ? "cycleway" : "residential"}};
        if ((x * 3 + y) % 11 == 0) tags["oneway"] = "yes";
        if (x + 1 < side)
          out.emplace_back(node(x, y) * 2, tags, std::vector<std::int64_t>{node(x, y), node(x + 1, y)},
                           std::vector<Point2>{{x * 100.0, y * 100.0}, {(x + 1) * 100.0, y * 100.0}});
        if (y + 1 < side)
          out.emplace_back(node(x, y) * 2 + 1, tags, std::vector<std::int64_t>{node(x, y), node(x, y + 1)},
                           std::vector<Point2>{{x * 100.0, y * 100.0}, {x * 100.0, (y + 1) * 100.0}});
      }
    return out;
  }();
  return ways;
}

void BM_RouteAcrossNetwork(benchmark::State& state) {
  const auto& ways = network();
  for (auto _ : state) {
    auto route = RoadRouter::route({150, 250}, {15'050, 14'950}, ways, 400);
    if (!route) state.SkipWithError("no route");
    benchmark::DoNotOptimize(route);
  }
  state.counters["ways"] = double(ways.size());
}
BENCHMARK(BM_RouteAcrossNetwork)->Unit(benchmark::kMillisecond);

// A star-shaped ring of n points: many reflex corners.
Geo2::Points star(int n) {
  Geo2::Points ring;
  for (int i = 0; i < n; ++i) {
    double a = 2 * std::numbers::pi * i / n;
    double r = i % 2 ? 40 : 100;
    ring.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return ring;
}

// The floor: a textbook ear clipper that walks on round the ring instead of
// rescanning from its start after every ear.
std::vector<std::uint32_t> plainEarClip(const Geo2::Points& ring) {
  std::vector<std::uint32_t> work, out;
  for (std::uint32_t i = 0; i < ring.size(); ++i) work.push_back(i);
  const double c = Geo2::signedArea(ring) >= 0 ? 1 : -1;
  auto cross = [](Point2 a, Point2 b) { return a.x * b.y - a.y * b.x; };
  std::size_t j = 0, misses = 0;
  while (work.size() > 3 && misses < work.size()) {
    const std::size_t m = work.size();
    std::uint32_t ip = work[(j + m - 1) % m], ic = work[j % m], in = work[(j + 1) % m];
    Point2 P = ring[ip], C = ring[ic], N = ring[in];
    bool ear = cross(C - P, N - P) * c > 1e-9;
    for (std::size_t t = 0; ear && t < m; ++t) {
      auto k = work[t];
      if (k == ip || k == ic || k == in) continue;
      Point2 T = ring[k];
      ear = !(cross(C - P, T - P) * c >= 0 && cross(N - C, T - C) * c >= 0 && cross(P - N, T - N) * c >= 0);
    }
    if (ear) {
      out.insert(out.end(), {ip, ic, in});
      work.erase(work.begin() + static_cast<std::ptrdiff_t>(j % m));
      misses = 0;
    } else {
      j = (j + 1) % m;
      ++misses;
    }
  }
  for (std::size_t k = 0; k + 2 < work.size(); ++k)
    out.insert(out.end(), {work[0], work[k + 1], work[k + 2]});
  return out;
}

void BM_Triangulate(benchmark::State& state) {
  auto ring = star(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Geo2::triangulate(ring));
}
BENCHMARK(BM_Triangulate)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_TriangulatePlainEarClipFloor(benchmark::State& state) {
  auto ring = star(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(plainEarClip(ring));
}
BENCHMARK(BM_TriangulatePlainEarClipFloor)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
