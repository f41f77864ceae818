#pragma once

namespace tavik {

// A point in a map's plane, in metres or in fractions of a box.
struct Point2 {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point2&, const Point2&) = default;
  friend Point2 operator+(Point2 a, Point2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Point2 operator-(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Point2 operator*(Point2 a, double s) { return {a.x * s, a.y * s}; }
};

// A point with a height.
struct Point3 {
  double x = 0;
  double y = 0;
  double height = 0;
  friend bool operator==(const Point3&, const Point3&) = default;
};

}  // namespace tavik
