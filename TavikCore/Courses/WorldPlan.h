#pragma once
// The world of one ride: biomes laid along the course, a biome for each
// fork's alternative branch, a time of day and a weather. A pure function of
// the course, the rider's scenery choice and the map library, so every rider
// of the same course with the same choice gets the same world.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "TavikCore/Courses/Course.h"
#include "TavikCore/Courses/RegionField.h"
#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Courses/SceneryChoice.h"
#include "TavikCore/Ride/SeededRNG.h"

namespace tavik {

// Where along the course a biome begins, in metres.
struct BiomeZone {
  double start = 0;
  Biome biome = Biome::village;

  JSONValue toJSON() const;
  static BiomeZone fromJSON(const JSONValue& json, const std::string& path = "");
  friend bool operator==(const BiomeZone&, const BiomeZone&) = default;
};

struct WorldPlan {
  // Width in metres of the cross-fade between neighbouring zones, centred on
  // the later zone's start; also the shortest zone that follows map regions.
  static constexpr double blend = 700;

  std::vector<BiomeZone> zones;               // ascending by start, the first at 0
  std::map<std::int64_t, Biome> branchBiome;  // by fork id
  TimeOfDay time = TimeOfDay::day;
  Weather weather = Weather::clear;
  bool isLoop = true;
  std::uint64_t seed = 0;

  // Never fails; the design is looked up in the map library.
  static WorldPlan make(const Course& course, const SceneryChoice& choice);
  // The same on the design the course's request rides.
  static WorldPlan make(const Course& course, const SceneryChoice& choice, const RouteDesign& design);

  // Lane i is the weight of the biome whose raw value is i; they sum to 1.
  RegionField::Weights weights(double at) const;
  Biome dominant(double at) const { return dominant(zones, at); }
  static Biome dominant(const std::vector<BiomeZone>& zones, double at);

  // Distinct biomes of the zones and the branches, ascending.
  std::vector<Biome> biomes() const;
  bool hasWater() const;
  bool isMars() const;
  std::string weatherTitle() const;
  // The zones' biome titles in order, joined by arrows.
  std::string summary() const;

  // Whether courses of a type ride round a loop: all but mountain and time trial.
  static bool isLoopType(CourseType type);
  // The biomes of an automatic world, and of a tour, for a course length.
  static std::vector<Biome> autoBiomes(CourseType type, double length, SeededRNG& rng);
  static std::vector<Biome> tour(double length, SeededRNG& rng);

  friend bool operator==(const WorldPlan&, const WorldPlan&) = default;
};

// x clamped to [0, 1], eased: x * x * (3 - 2x).
double smooth01(double x);

}  // namespace tavik
