#pragma once
// A GPS track read from a GPX file: what the map maker starts a map from.
// Only the first track counts (else the first route), with the file's named
// waypoints; a file cut short keeps the points read before the damage.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct GPXTrack {
  // Larger files are refused before they are read: a day's ride with every
  // extension a device writes stays well below this.
  static constexpr std::int64_t mostBytes = 128LL << 20;
  static constexpr std::size_t leastPoints = 4;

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

  std::optional<std::string> name;
  std::vector<Point> points;  // in file order
  std::vector<Waypoint> waypoints;
  friend bool operator==(const GPXTrack&, const GPXTrack&) = default;

  // The track in a GPX file's bytes; throws GPXError with the reason for the author.
  static GPXTrack parse(ByteView data);
  // The same from a file, its size checked before anything is read. Throws
  // GPXError, or std::system_error when the file can't be opened.
  static GPXTrack read(const std::filesystem::path& file);
  // A number of a GPX file: spaces and tabs trimmed, C notation, finite.
  static std::optional<double> number(std::string_view text);
};

// A track that cannot be read or used, with the sentence shown to the author.
struct GPXError : std::runtime_error {
  using std::runtime_error::runtime_error;
  std::string description() const { return what(); }
  friend bool operator==(const GPXError& a, const GPXError& b) { return a.description() == b.description(); }
};

}  // namespace tavik
