#pragma once
// The middle of a make: the ground laid under the lap from the elevation
// grid, the lap's profile fitted into legs (mirrored for an out-and-back),
// the sprints placed and named, the climbs found and named.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TavikCore/Model/HeightGrid.h"
#include "TavikFoundation/Geometry/Point.h"
#include "Tavik_Zaza/Maker/GPXTrack.h"
#include "Tavik_Zaza/Maker/GeoFrame.h"
#include "Tavik_Zaza/Maker/LoopPath.h"
#include "Tavik_Zaza/Maker/MapMaker.h"
#include "Tavik_Zaza/Maker/ProfileFitter.h"

namespace tavik {

class HttpCancel;
struct TerrainDEM;

struct MapMakerProfile {
  using Leg = ProfileFitter::Leg;
  using Climb = ProfileFitter::Climb;

  static constexpr std::array<const char*, 5> ordinals{"First", "Second", "Third", "Fourth", "Fifth"};
  static constexpr std::array<const char*, 10> suffixes{"",    " II",  " III",  " IV", " V",
                                                        " VI", " VII", " VIII", " IX", " X"};
  static constexpr double maxGrade = 11;
  static constexpr std::size_t maxLegs = 1800;
  static constexpr std::int64_t rowsPerCancelCheck = 64;

  // The ground under the lap: the grid, how far it was lifted, and the raw
  // samples (n × n, rows north to south) that the pipeline later eases onto the road.
  struct Ground {
    HeightGrid grid;
    double lift = 0;
    std::vector<float> samples;
    std::int64_t n = 0;
    double cell = 0;
  };

  // The lap as the pipeline has drawn it before this stage.
  struct Lap {
    std::vector<Point2> drawn;  // evenly spaced from the start, one height each
    double length = 0;          // the lap length, to 10 m
    double step = 0;            // the raw length per drawn point
  };

  struct Fitted {
    std::vector<Leg> legs;
    std::vector<double> profile;  // the final heights at the drawn points
    double startHeight = 0;
  };

  // The names a make has given so far, and the road names along the lap.
  class Names {
   public:
    Names(std::vector<std::optional<std::string>> roads, double lapLength)
        : roads_(std::move(roads)), length_(lapLength) {}
    std::optional<std::string> at(double distance) const;
    std::optional<std::string> over(double from, double to) const;
    // The wanted name (or the fallback when it breaks the label rules) with
    // the first suffix that makes it new; recorded as given.
    std::string unique(const std::string& wanted, const std::string& fallback);
    const std::set<std::string>& used() const { return used_; }

   private:
    std::vector<std::optional<std::string>> roads_;
    double length_;
    std::set<std::string> used_;
  };

  static double cellFor(double side);
  static std::int64_t samplesFor(double side, double cell);

  // Samples the elevation grid over the box and lifts the ground so that the
  // lap's lowest point stands at 1 m. `profile` gets the lifted heights at
  // the drawn points. Throws TaskCancelled between rows when cancelled.
  static Ground layGround(const TerrainDEM& dem, GeoFrame::LatLon origin, MapMaker::Box box,
                          const std::vector<Point2>& drawn, std::vector<double>& profile,
                          const HttpCancel* cancel = nullptr);

  // Smooths and slope-limits the profile, then fits it: mirrored about the
  // turn when an out-and-back's axes are given, else as a closed lap.
  static Fitted fit(const std::vector<double>& profile, const Lap& lap, MapMaker::HeightSource heights,
                    const std::optional<MapMaker::MirrorAxes>& axes);
  // The mirror axes of the lap path when it is ridden back the same way.
  static std::optional<MapMaker::MirrorAxes> axesOf(const LoopPath& path, const std::vector<Point2>& drawn);

  static int sprintCount(double lapLength);
  static double sprintLength(double lapLength);
  static double shortestLeg(double lapLength);
  static std::vector<std::string> sprintNames(const std::vector<ProfileFitter::Span>& spans, double lapLength,
                                              Names& names);
  static std::vector<Leg> addSprints(const std::vector<Leg>& legs, const Lap& lap, Names& names);
  // Finds the climbs and names each climb's first leg.
  static std::vector<Climb> nameClimbs(std::vector<Leg>& legs, const Lap& lap,
                                       const std::vector<GPXTrack::Waypoint>& waypoints,
                                       GeoFrame::LatLon origin, Names& names);
  static std::string genericClimbName(double length, double grade);

  // The ground handed to the scenery: the grid's where there is one, else
  // the nearest drawn point's final height.
  static std::function<double(Point2)> groundFunction(const std::optional<HeightGrid>& grid,
                                                      const std::vector<Point2>& drawn,
                                                      const std::vector<double>& profile);
};

}  // namespace tavik
