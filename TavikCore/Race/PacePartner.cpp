#include "TavikCore/Race/PacePartner.h"

#include <cmath>
#include <map>

#include "TavikCore/Courses/LockedBox.h"
#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Race/EventSpec.h"
#include "TavikCore/Racing/StableHash.h"

namespace tavik {

namespace {

constexpr double riderAndBike = 84;  // kg

LockedBox<std::map<std::string, ScriptedTrace>>& traces() {
  static LockedBox<std::map<std::string, ScriptedTrace>> box{{}};
  return box;
}

// Power at `base` watts, harder up steep climbs and easier down steep descents.
ScriptedTrace::PowerRule byGradient(double base, double up, double down) {
  return [=](double, double, double grade) { return base * (grade > 3 ? up : grade < -3 ? down : 1); };
}

}  // namespace

std::vector<PacePartner> PacePartner::all(const RouteDesign& design) {
  std::vector<PacePartner> out;
  for (const auto& member : crew)
    out.push_back({"pace-" + design.id + "-" + std::string(member.key), std::string(member.key),
                   std::string(member.name), member.wkg, design.id});
  return out;
}

ScriptedTrace PacePartner::lapTrace(const MapLap& lap) const {
  if (auto hit = traces().withLock([&](auto& cache) -> std::optional<ScriptedTrace> {
        const auto it = cache.find(id);
        return it == cache.end() ? std::nullopt : std::optional(it->second);
      }))
    return *hit;
  const ScriptedTrace twoLaps =
      ScriptedTrace::build(lap, 2 * lap.length(), riderAndBike, byGradient(wkg * mass, 1.08, 0.55));
  // The first lap is ridden from a standstill: keep the second, from 0 s.
  const auto skip = static_cast<std::size_t>(std::max(std::floor(lap.length() / 10), 0.0));
  ScriptedTrace trace;
  if (twoLaps.times.size() > skip) {
    trace.times.assign(twoLaps.times.begin() + static_cast<std::ptrdiff_t>(skip), twoLaps.times.end());
    const double first = trace.times.front();
    for (double& t : trace.times) t -= first;
  }
  traces().withLock([&](auto& cache) { cache[id] = trace; });
  return trace;
}

PacePartner::Place PacePartner::position(const MapLap& lap, double at) const {
  const ScriptedTrace trace = lapTrace(lap);
  const double period = std::max(trace.duration(), 1.0);
  const double phase = static_cast<double>(hashValueStable(id) % 10000) / 10000 * period;
  const double t = at + phase;
  const double laps = std::floor(t / period);
  const auto reading = trace.at(t - period * laps);
  const double count = std::clamp(laps, -9e15, 9e15);
  return {std::min(reading.distance, lap.length() - 0.01), static_cast<std::int64_t>(count), reading.speed};
}

std::optional<ScriptedTrace> RideLeader::trace(const EventSpec& event) {
  if (!RideModes::keepsTogether(event.mode)) return std::nullopt;
  const auto design = event.design();
  if (!design) return std::nullopt;
  const auto lap = MapLap::of(*design);
  const double metres = static_cast<double>(std::max<std::int64_t>(event.minutes, 30)) * 60 * 12;
  return ScriptedTrace::build(*lap, metres, riderAndBike, byGradient(wkg * PacePartner::mass, 1.05, 0.6));
}

}  // namespace tavik
