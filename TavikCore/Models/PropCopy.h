#pragma once
// One placed copy of a props book entry, in world coordinates.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "TavikCore/Models/MapProps.h"
#include "TavikCore/Models/PropRoad.h"
#include "TavikCore/Models/Vec3f.h"

namespace tavik {

struct PropCopy {
  // How a copy of a bent segment lies on its road.
  struct Bend {
    std::string route;
    // Distance along the road where the copy starts; not wrapped.
    double s = 0;
    // +1 right of the road, -1 left.
    float side = 1;
    // World units from the centre line.
    float offset = 0;
    friend bool operator==(const Bend&, const Bend&) = default;
  };

  struct ZRange {
    float lo = 0;
    float hi = 0;
  };

  MapProps::Thing thing;
  WorldPoint at;
  // Radians about the vertical axis.
  float yaw = 0;
  float scale = 1;
  // Metres, unconverted.
  float lift = 0;
  // World units.
  float clear = 0;
  std::map<std::string, Vec3f> tints;
  std::optional<Bend> bend;
  // The placement's index in the book.
  std::int64_t placement = 0;

  friend bool operator==(const PropCopy&, const PropCopy&) = default;
};

// A point of a bent copy's model, in the model's own space, laid on the road:
// the model runs forward from the copy's start and follows the road's curve
// and height. Gives (x, y, z) with y up.
Vec3f bentPoint(Vec3f point, const PropRoad& road, const PropCopy::Bend& bend, PropCopy::ZRange z,
                float scale, float lift);

}  // namespace tavik
