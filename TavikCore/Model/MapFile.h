#pragma once
// The model of a map's map.json.
#include <vector>

#include "TavikCore/Geometry/Point.h"
#include "TavikCore/JSON/JSONFields.h"
#include "TavikCore/Model/MapIssue.h"

namespace tavik {

struct MapFile {
  // The square in which a world or a route places its points, in metres;
  // `origin` is the north-west corner.
  struct Box {
    Point2 origin;
    double size = 1;

    struct Metres {
      Point2 point;
      bool exact = false;
    };

    // The point as fractions of the box.
    Point2 unit(Point2 metres) const;
    // The inverse of `unit`, with the fewest decimals that map back to exactly
    // the same fractions.
    Metres metres(Point2 exactly) const;

    friend bool operator==(const Box&, const Box&) = default;
  };

  // Appends a warning for every key of the object that no read asked for.
  static void unknown(const JSONFields& fields, std::vector<MapIssue>& issues);
};

}  // namespace tavik
