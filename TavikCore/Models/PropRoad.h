#pragma once
// The road that a route's placed copies stand beside, and the world points
// they are placed at.

namespace tavik {

// A point or direction on the world's two horizontal axes (x and z of a y-up world).
struct WorldPoint {
  float x = 0;
  float z = 0;
  friend bool operator==(const WorldPoint&, const WorldPoint&) = default;
};

// The road a route's copies stand beside: its centre line by distance from its start, in world units.
class PropRoad {
 public:
  virtual ~PropRoad() = default;
  virtual double length() const = 0;
  virtual WorldPoint position(double distance) const = 0;
  // The unit direction of travel.
  virtual WorldPoint direction(double distance) const = 0;
  virtual float height(double distance) const = 0;
};

}  // namespace tavik
