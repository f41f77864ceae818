#pragma once
// A GPS track read from a GPX file: what the map maker starts a map from.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavik {

struct GPXTrack {
  struct Point {
    double lat = 0;  // degrees
    double lon = 0;
    std::optional<double> ele;  // metres, when the file gives one
    friend bool operator==(const Point&, const Point&) = default;
  };
  struct Waypoint {
    double lat = 0;
    double lon = 0;
    std::string name;
    friend bool operator==(const Waypoint&, const Waypoint&) = default;
  };

  std::string name;
  std::vector<Point> points;  // in file order
  std::vector<Waypoint> waypoints;
  friend bool operator==(const GPXTrack&, const GPXTrack&) = default;
};

// A track that cannot be read or used, with the sentence shown to the author.
struct GPXError : std::runtime_error {
  using std::runtime_error::runtime_error;
  std::string description() const { return what(); }
  friend bool operator==(const GPXError& a, const GPXError& b) { return a.description() == b.description(); }
};

}  // namespace tavik
