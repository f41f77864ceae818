#pragma once
// A city's street furniture from its detail file: signals, crossings, stops,
// post boxes, benches, bollards, cycle stands, bins, cabinets, lamps,
// flagpoles, clocks, phone boxes, fountains, cycle hire, statues, barriers,
// pitches, playgrounds, bandstands, kiosks and shop fronts, in the city
// file's frame. Read once per data file (a miss is remembered), records too
// short skipped; `World` lays them into world space.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Courses/RouteDesign.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Geometry/Point.h"
#include "TavikWorld/Shared/GroundPoint.h"

namespace tavik {

struct CityDetail {
  struct Aligned {
    Point2 at;
    Point2 ahead;
    double halfWidth = 0;
    std::int64_t kind = 0;
  };
  struct Spot {
    Point2 at;
    double a = 0;
    double b = 0;
    std::int64_t name = -1;
  };
  struct Barrier {
    std::int64_t kind = 0;
    double height = 0;
    std::vector<Point2> line;
  };
  struct Pitch {
    Point2 centre;
    Point2 ahead;
    double halfLength = 0;
    double halfWidth = 0;
    std::int64_t sport = 0;
    std::int64_t surface = 0;
  };
  struct Shop {
    Point2 at;
    Point2 out;
    double width = 0;
    std::int64_t kind = 0;
    std::int64_t name = 0;
  };

  // The file is not a detail file; the text says where.
  struct Unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  std::vector<std::string> names;
  std::vector<Aligned> signals;
  std::vector<Aligned> crossings;
  std::vector<Spot> stops, postboxes, benches, bollards, bikeParking, bins, cabinets, lamps, flagpoles,
      clocks, phones, fountains, hire, statues;
  std::vector<Barrier> barriers;
  std::vector<Pitch> pitches;
  std::vector<std::vector<Point2>> playgrounds;
  std::vector<Spot> bandstands, kiosks;
  std::vector<Shop> shops;

  // In world space, single precision.
  struct World {
    struct Aligned {
      GroundPoint at;
      GroundPoint along;
      float halfWidth = 0;
      std::int64_t kind = 0;
    };
    struct Spot {
      GroundPoint at;
      float a = 0;
      float b = 0;
      std::optional<std::string> name;
    };
    struct Barrier {
      std::int64_t kind = 0;
      float height = 0;
      std::vector<GroundPoint> line;
    };
    struct Pitch {
      GroundPoint centre;
      GroundPoint along;
      float halfLength = 0;
      float halfWidth = 0;
      std::int64_t sport = 0;
      std::int64_t surface = 0;
    };
    struct Shop {
      GroundPoint at;
      GroundPoint out;
      float width = 0;
      std::int64_t kind = 0;
      std::string name;
    };
    using Place = std::function<GroundPoint(Point2)>;

    std::vector<Aligned> signals;
    std::vector<Aligned> crossings;
    std::vector<Spot> stops, postboxes, benches, bollards, bikeParking, bins, cabinets, lamps, flagpoles,
        clocks, phones, fountains, hire, statues;
    std::vector<Barrier> barriers;
    std::vector<Pitch> pitches;
    std::vector<std::vector<GroundPoint>> playgrounds;
    std::vector<Spot> bandstands, kiosks;
    std::vector<Shop> shops;

    World() = default;
    World(const CityDetail& detail, float scale, const Place& place);
  };

  // The detail file of a design's data file, or none; remembered either way.
  static std::optional<CityDetail> load(const RouteDesign& design);
  // Throws Unreadable.
  static CityDetail read(ByteView bytes);
};

}  // namespace tavik
