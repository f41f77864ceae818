#pragma once
// One route of a map as ridden: the plan-view line of its road (in design
// units), its elevation profile as legs, its forks, wind, street names, and
// what the world around it needs. Heights, widths and region positions are
// in metres.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Courses/CourseRequest.h"
#include "TavikCore/Model/Biome.h"
#include "TavikCore/Model/MapFile.h"
#include "TavikCore/Model/MapRegion.h"
#include "TavikCore/Model/TimeOfDay.h"
#include "TavikCore/Model/Weather.h"
#include "TavikCore/Roster/BotProfile.h"
#include "TavikCore/Roster/MapCastRider.h"
#include "TavikCore/Theme/MapSkin.h"
#include "TavikCore/Theme/MapTheme.h"
#include "TavikFoundation/Geometry/Point.h"

namespace tavik {

// One leg of a lap's elevation profile.
struct Leg {
  enum class Kind { road, sprint };

  double metres = 0;
  double grade = 0;  // percent, positive uphill
  std::optional<std::string> name;
  Kind kind = Kind::road;

  static Leg flat(double metres, double grade) { return {metres, grade, std::nullopt, Kind::road}; }
  static Leg up(double metres, double grade, std::optional<std::string> name = std::nullopt) {
    return {metres, grade, std::move(name), Kind::road};
  }
  // Always downhill, whatever sign the grade has.
  static Leg down(double metres, double grade);
  static Leg sprint(double metres, std::string name) { return {metres, 0, std::move(name), Kind::sprint}; }

  friend bool operator==(const Leg&, const Leg&) = default;
};

// A fork: where (as fractions of the smoothed lap) the other road leaves and rejoins.
struct SplitDesign {
  double u0 = 0;
  double u1 = 0;
  std::vector<Point2> alt;   // the other road's interior control points
  std::vector<Leg> altLegs;  // empty: the alternative is generated
  std::optional<std::string> altName;
  std::vector<std::string> altNodes;
  friend bool operator==(const SplitDesign&, const SplitDesign&) = default;
};

struct WindZone {
  double u0 = 0;
  double u1 = 0;
  double speed = 0;    // metres per second
  double fromDeg = 0;  // where the wind blows from
  friend bool operator==(const WindZone&, const WindZone&) = default;
};

struct StreetSpan {
  double u = 0;  // fraction of the lap where the street begins
  std::string name;
  friend bool operator==(const StreetSpan&, const StreetSpan&) = default;
};

struct LandmarkSpot {
  std::string kind;
  Point2 at;
  double yaw = 0;
  friend bool operator==(const LandmarkSpot&, const LandmarkSpot&) = default;
};

struct DesignLake {
  std::optional<std::string> name;
  std::vector<Point2> points;
  double level = 0;
  std::optional<double> bank;
  std::optional<double> depth;
  std::optional<std::uint32_t> shore;  // 0xRRGGBB
  friend bool operator==(const DesignLake&, const DesignLake&) = default;
};

// A smoothed line and the length along it from its first point.
struct Polyline {
  std::vector<Point2> pts;
  std::vector<double> cum;
};

struct RouteDesign {
  std::string id;
  std::int64_t index = 0;
  std::string name;
  std::string blurb;
  bool isLoop = true;
  std::vector<Biome> lockedTo;
  std::vector<CourseType> suits;
  std::vector<Point2> points;
  std::vector<SplitDesign> splits;
  double startAt = 0;
  std::vector<Leg> legs;
  std::vector<WindZone> wind;
  std::optional<double> metresPerUnit;
  std::vector<Point2> river;
  double riverWidth = 0;
  std::vector<LandmarkSpot> landmarks;
  std::optional<std::string> dataFile;
  Point2 dataLo;
  double dataSize = 1;
  std::optional<Point2> geoOrigin;
  std::vector<StreetSpan> streets;
  std::vector<std::string> nodes;
  double startHeight = 0;
  std::vector<DesignLake> lakes;
  std::optional<MapTheme> theme;
  std::vector<MapFile::Hill> hills;
  std::vector<std::vector<Point2>> coasts;
  std::optional<double> snowline;
  bool racing = true;
  // The map's skins that read without error, by id, and its cast in book order.
  std::vector<MapSkin> skins;
  std::vector<MapCastRider> cast;
  std::vector<MapRegion> regions;
  bool followRegions = false;
  std::optional<double> tightestBend;
  bool oneRoadBothWays = false;
  bool labels = false;
  std::vector<TimeOfDay> routeTimes;
  std::vector<Weather> routeWeather;
  std::optional<MapFile::TerrainBase> terrainBase;
  std::optional<MapFile::TerrainRoughness> terrainRoughness;

  // The design of one route of a map file; without `id`, the route's own.
  static RouteDesign fromMap(const MapFile& file, const MapFile::Route& route,
                             const std::optional<std::string>& id = std::nullopt);
  // A place on the Earth in metres on the design's map plane; nothing
  // without a geographic anchor.
  std::optional<Point2> metres(double latitude, double longitude) const;

  bool isTrueScale() const { return metresPerUnit.has_value(); }
  RouteDesign notForRacing() const;
  std::vector<TimeOfDay> allowedTimes() const;
  std::vector<Weather> allowedWeather() const;
  bool keepsTime() const { return !allowedTimes().empty(); }
  Point2 unit(Point2 metres) const {
    return {(metres.x - dataLo.x) / dataSize, (metres.y - dataLo.y) / dataSize};
  }
  std::optional<std::string> sceneryTitle() const;
  // The first `count` cast riders as computer riders, each in its skin.
  std::vector<BotProfile> castBots(std::int64_t count) const;
  // On a map with skins riders keep the kit their skin or profile gives.
  bool ridersKeepKit() const { return !skins.empty(); }
  bool allows(Biome biome) const;
  // The street at a fraction of the lap; before the first street's start the
  // loop is still on the last street.
  std::optional<std::string> roadName(double fraction) const;

  // The road smoothed into `samples` points (a loop starts at `startAt` and
  // repeats its first point at the end).
  Polyline polyline(std::int64_t samples) const;
  // The other road of a fork, smoothed through its junctions on `main`.
  std::vector<Point2> branch(const SplitDesign& split, const Polyline& main) const;
  // The point at a fraction of a polyline's length, clamped to [0, 1].
  static Point2 point(const Polyline& line, double fraction);
  // Centripetal Catmull-Rom curve through `pts`.
  static std::vector<Point2> catmullRom(const std::vector<Point2>& pts, bool closed, std::int64_t samples);
  static std::vector<Point2> catmullRomOpen(const std::vector<Point2>& pts);

  friend bool operator==(const RouteDesign&, const RouteDesign&) = default;
};

}  // namespace tavik
