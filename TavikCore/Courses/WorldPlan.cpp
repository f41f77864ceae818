#include "TavikCore/Courses/WorldPlan.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Courses/SceneryTitles.h"
#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

namespace {

using B = Biome;

// A pick among a list, one bounded draw.
Biome pickOne(SeededRNG& rng, std::initializer_list<Biome> biomes) {
  return *(biomes.begin() + rng.below(biomes.size()));
}

std::vector<Biome> distinct(std::vector<Biome> biomes) {
  std::sort(biomes.begin(), biomes.end());
  biomes.erase(std::unique(biomes.begin(), biomes.end()), biomes.end());
  return biomes;
}

bool contains(const std::vector<Biome>& list, Biome b) {
  return std::find(list.begin(), list.end(), b) != list.end();
}

std::vector<Biome> biomeList(const Course& course, const SceneryChoice& choice, SeededRNG& rng) {
  if (choice.world == WorldChoice::auto_)
    return WorldPlan::autoBiomes(course.request.type, course.totalLength, rng);
  if (choice.world == WorldChoice::tour) return WorldPlan::tour(course.totalLength, rng);
  return {biome(choice.world).value_or(Biome::village)};
}

Biome middleBiome(const std::vector<BiomeZone>& zones, const CourseFork& fork) {
  return WorldPlan::dominant(zones, fork.start + fork.mainLength * 0.5);
}

// Zones that follow the map's regions, repeated lap after lap.
std::vector<BiomeZone> regionZones(const Course& course, const RouteDesign& design) {
  const double lapLength = MapLap::of(design)->length();
  // A lap of no usable length counts as one lap.
  double laps = lapLength > 0 && std::isfinite(lapLength) ? std::round(course.totalLength / lapLength) : 1;
  if (!(laps >= 2)) laps = 1;
  const auto pairs = RegionField::of(design).zones(design, lapLength, WorldPlan::blend);
  std::vector<BiomeZone> zones;
  for (double k = 0; k < laps; ++k) {
    for (const auto& pair : pairs) {
      if (zones.empty()) {
        zones.push_back({0, pair.biome});
        continue;
      }
      if (pair.biome == zones.back().biome) continue;
      zones.push_back({pair.u * lapLength + k * lapLength, pair.biome});
    }
  }
  return zones;
}

Biome regionBranchBiome(const RouteDesign& design, const std::vector<BiomeZone>& zones,
                        const CourseFork& fork) {
  for (const SplitDesign& split : design.splits) {
    if (std::abs(split.u0 - fork.u0) < 1e-9 && std::abs(split.u1 - fork.u1) < 1e-9) {
      if (auto b = RegionField::of(design).branchBiome(split)) return *b;
      break;
    }
  }
  return middleBiome(zones, fork);
}

Biome evenBranchBiome(const RouteDesign& design, const SceneryChoice& choice,
                      const std::vector<BiomeZone>& zones, const CourseFork& fork) {
  const Biome z = middleBiome(zones, fork);
  Biome alt = z;
  if (fork.altTitle == "HILLS") {
    if (z == B::coast || z == B::village || z == B::city) alt = B::forest;
  } else if (z == B::alpine || z == B::snow || z == B::forest) {
    alt = B::village;
  }
  const bool open = choice.world == WorldChoice::auto_ || choice.world == WorldChoice::tour;
  return open && design.allows(alt) ? alt : z;
}

template <class T>
struct Weighted {
  T value;
  double weight;
};

TimeOfDay drawTime(const std::vector<Weighted<TimeOfDay>>& table, const std::vector<TimeOfDay>& allowed,
                   double r) {
  using T = TimeOfDay;
  std::vector<Weighted<T>> entries;
  for (const auto& e : table)
    if (allowed.empty() || std::find(allowed.begin(), allowed.end(), e.value) != allowed.end())
      entries.push_back(e);
  if (entries.empty())
    for (T t : allowed) entries.push_back({t, 1.0});
  double sum = 0;
  for (const auto& e : entries) sum += e.weight;
  double x = r * sum;
  for (const auto& e : entries) {
    x -= e.weight;
    if (x < 0) return e.value;
  }
  return entries.back().value;
}

TimeOfDay chooseTime(const Course& course, const SceneryChoice& choice, const std::vector<Biome>& biomes,
                     const std::vector<TimeOfDay>& allowed, SeededRNG& rng) {
  using T = TimeOfDay;
  if (allowed.size() == 1) return allowed.front();
  if (auto t = time(choice.time)) {
    if (allowed.empty() || std::find(allowed.begin(), allowed.end(), *t) != allowed.end()) return *t;
  }
  const double r = rng.uniform(0.0, 1.0);
  const auto only = [&](Biome b) { return biomes == std::vector<Biome>{b}; };
  if (course.request.type == CourseType::crit || only(B::city))
    return drawTime({{T::night, 0.55}, {T::sunset, 0.25}, {T::day, 0.2}}, allowed, r);
  if (only(B::grid)) return drawTime({{T::night, 1.0}}, allowed, r);
  if (only(B::mars)) return drawTime({{T::sunset, 0.45}, {T::day, 0.35}, {T::night, 0.2}}, allowed, r);
  return drawTime({{T::sunrise, 0.2}, {T::day, 0.3}, {T::sunset, 0.3}, {T::night, 0.2}}, allowed, r);
}

Weather chooseWeather(const SceneryChoice& choice, const std::vector<Biome>& biomes,
                      const std::vector<Weather>& allowed, SeededRNG& rng) {
  if (allowed.size() == 1) return allowed.front();
  if (auto w = weather(choice.weather)) {
    if (allowed.empty() || std::find(allowed.begin(), allowed.end(), *w) != allowed.end()) return *w;
  }
  const bool dry = biomes == std::vector<Biome>{B::desert} || biomes == std::vector<Biome>{B::mars};
  const double p = dry ? 0.06 : 0.16;
  return p > rng.uniform(0.0, 1.0) ? Weather::rain : Weather::clear;
}

}  // namespace

JSONValue BiomeZone::toJSON() const {
  return JSONValue::object(
      {{"start", JSONValue::number(start)}, {"biome", JSONValue::number(static_cast<double>(biome))}});
}

BiomeZone BiomeZone::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  BiomeZone zone;
  zone.start = f.number("start");
  const std::int64_t raw = f.integer("biome");
  const auto b = biomeFrom(raw);
  if (!b) throw MapDecodeError(f.at("biome"), std::to_string(raw) + " is not a known biome");
  zone.biome = *b;
  return zone;
}

double smooth01(double x) {
  const double t = std::clamp(x, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

bool WorldPlan::isLoopType(CourseType type) {
  return type != CourseType::mountain && type != CourseType::timeTrial;
}

std::vector<Biome> WorldPlan::autoBiomes(CourseType type, double length, SeededRNG& rng) {
  switch (type) {
    case CourseType::flat:
      return {pickOne(rng, {B::coast, B::village, B::desert, B::city, B::coast})};
    case CourseType::rolling:
      return {pickOne(rng, {B::village, B::coast, B::forest})};
    case CourseType::hilly:
      return {pickOne(rng, {B::forest, B::village, B::alpine})};
    case CourseType::mountain:
      return length > 14000 ? std::vector{B::forest, B::alpine, B::snow} : std::vector{B::forest, B::alpine};
    case CourseType::intervals:
      return {pickOne(rng, {B::grid, B::city, B::desert, B::grid, B::mars})};
    case CourseType::timeTrial:
      return {pickOne(rng, {B::desert, B::coast, B::mars})};
    case CourseType::crit:
      return {B::city};
    case CourseType::hillRepeats:
      return {pickOne(rng, {B::alpine, B::forest, B::snow})};
    case CourseType::granFondo:
      return tour(length, rng);
    default:
      return {pickOne(rng, {B::village, B::coast})};
  }
}

std::vector<Biome> WorldPlan::tour(double length, SeededRNG& rng) {
  static const std::array<std::vector<Biome>, 5> orders{
      {{B::coast, B::village, B::forest, B::alpine, B::snow},
       {B::desert, B::city, B::coast, B::village},
       {B::city, B::village, B::forest, B::alpine},
       {B::coast, B::desert, B::alpine, B::snow},
       {B::village, B::forest, B::snow, B::city}}};
  const auto& order = orders[rng.below(orders.size())];
  // Counted in double: any length, even one that is not a number, gives 2 to 5.
  const double fits = std::trunc(length / 4500);
  const double k = std::max(2.0, std::min(static_cast<double>(order.size()), fits >= 0 ? fits : 0));
  return {order.begin(), order.begin() + static_cast<std::ptrdiff_t>(k)};
}

WorldPlan WorldPlan::make(const Course& course, const SceneryChoice& choice) {
  return make(course, choice, course.request.design());
}

WorldPlan WorldPlan::make(const Course& course, const SceneryChoice& choice, const RouteDesign& design) {
  SeededRNG rng(course.request.seed * 2654435761ULL + 24301);
  std::vector<Biome> biomes = biomeList(course, choice, rng);
  if (!design.lockedTo.empty() &&
      std::any_of(biomes.begin(), biomes.end(), [&](Biome b) { return !contains(design.lockedTo, b); }))
    biomes = {design.lockedTo.front()};

  WorldPlan plan;
  if (design.followRegions) {
    plan.zones = regionZones(course, design);
    std::vector<Biome> inZones;
    for (const BiomeZone& z : plan.zones) inZones.push_back(z.biome);
    biomes = distinct(std::move(inZones));
    for (const CourseFork& fork : course.forks)
      plan.branchBiome[fork.id] = regionBranchBiome(design, plan.zones, fork);
  } else {
    const auto n = static_cast<double>(biomes.size());
    for (std::size_t k = 0; k < biomes.size(); ++k)
      plan.zones.push_back({static_cast<double>(k) * course.totalLength / n, biomes[k]});
    for (const CourseFork& fork : course.forks)
      plan.branchBiome[fork.id] = evenBranchBiome(design, choice, plan.zones, fork);
  }
  plan.time = chooseTime(course, choice, biomes, design.allowedTimes(), rng);
  plan.weather = chooseWeather(choice, biomes, design.allowedWeather(), rng);
  plan.isLoop = design.isLoop;
  plan.seed = course.request.seed;
  return plan;
}

RegionField::Weights WorldPlan::weights(double at) const {
  RegionField::Weights w{};
  const auto lane = [&](Biome b) -> float& { return w[static_cast<std::size_t>(b)]; };
  if (zones.empty()) {
    lane(Biome::village) = 1;
    return w;
  }
  const auto fadeOut = [&](std::size_t k) {
    return k + 1 < zones.size() ? 1 - smooth01((at - (zones[k + 1].start - blend / 2)) / blend) : 1.0;
  };
  lane(zones[0].biome) = static_cast<float>(fadeOut(0));
  for (std::size_t k = 1; k < zones.size(); ++k) {
    const double rise = smooth01((at - (zones[k].start - blend / 2)) / blend);
    lane(zones[k].biome) += static_cast<float>(rise * fadeOut(k));
  }
  float sum = 0;
  for (float v : w) sum += v;
  if (sum > 0) {
    for (float& v : w) v /= sum;
  } else {
    w = {};
    lane(zones[0].biome) = 1;
  }
  return w;
}

Biome WorldPlan::dominant(const std::vector<BiomeZone>& zones, double at) {
  if (zones.empty()) return Biome::village;
  const auto after =
      std::find_if(zones.begin(), zones.end(), [&](const BiomeZone& z) { return z.start > at; });
  return after == zones.begin() ? zones.front().biome : std::prev(after)->biome;
}

std::vector<Biome> WorldPlan::biomes() const {
  std::vector<Biome> all;
  for (const BiomeZone& z : zones) all.push_back(z.biome);
  for (const auto& [id, b] : branchBiome) all.push_back(b);
  return distinct(std::move(all));
}

bool WorldPlan::hasWater() const {
  const auto all = biomes();
  return std::any_of(all.begin(), all.end(), [](Biome b) { return tavik::hasWater(b); });
}

bool WorldPlan::isMars() const {
  return biomes() == std::vector<Biome>{Biome::mars};
}

std::string WorldPlan::weatherTitle() const {
  return title(weather, isMars());
}

std::string WorldPlan::summary() const {
  std::string out;
  std::string last;
  for (const BiomeZone& z : zones) {
    std::string t = title(z.biome);
    if (t == last) continue;
    if (!out.empty()) out += " → ";
    out += t;
    last = std::move(t);
  }
  return out;
}

}  // namespace tavik
