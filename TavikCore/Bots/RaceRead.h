#pragma once
// A race read as groups of riders split by time gaps, front group first: how
// a racing bot sees the road, and how the simulator and the race log tell
// who rides with whom.
#include <cstddef>
#include <functional>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct RaceRead {
  struct Rider {
    Bytes key;
    double progress = 0;  // metres ridden in the race
    double speed = 0;     // m/s
    bool isPerson = false;
    bool sprinting = false;

    friend bool operator==(const Rider&, const Rider&) = default;
  };

  struct Group {
    std::vector<Rider> riders;  // front rider first

    // Progress of the first and the last rider; 0 for an empty group.
    double front() const;
    double back() const;
    // The upper median of the riders' speeds; 0 for an empty group.
    double speed() const;
    bool contains(ByteView key) const;

    friend bool operator==(const Group&, const Group&) = default;
  };

  // Riders more than max(12 m, gap seconds at their own speed, at least
  // 5 m/s) behind the last rider of a group start the next one.
  static std::vector<Group> groups(std::vector<Rider> riders, double gap);
  // The time a distance takes at a speed, never slower than 5 m/s.
  static double seconds(double metres, double speed);
};

}  // namespace tavik

template <>
struct std::hash<tavik::RaceRead::Rider> {
  std::size_t operator()(const tavik::RaceRead::Rider& rider) const noexcept;
};
