#pragma once
// A one-shot request that one workspace leaves for another: show this place
// of the map. Any combination of fields may be set, none at all included (an
// empty focus still wakes the workspace it is sent to).
#include <optional>
#include <string>
#include <utility>

namespace tavik {

struct StudioFocus {
  // A position on the ground plane, in the routes' plane coordinates.
  std::optional<std::pair<double, double>> point;
  std::optional<std::string> route;
  // A fraction of one lap of `route`; 0 is the start line.
  std::optional<double> lap;
  // Degrees, 0 up to 360.
  std::optional<double> heading;
  // A file of the map, optionally followed by "#" and a key path inside it.
  std::optional<std::string> path;

  // The part of `path` before the first "#" (all of it when there is none).
  std::optional<std::string> file() const;
  friend bool operator==(const StudioFocus&, const StudioFocus&) = default;
};

}  // namespace tavik
