#pragma once
// A rider's live state on the road as peers see it: a fixed big-endian record
// of 39 bytes (43 with the send time), small enough to go out several times a
// second to every nearby rider.
#include <cstdint>
#include <optional>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct RiderState {
  struct Flags {
    static constexpr std::uint8_t drafting = 1;
    static constexpr std::uint8_t sittingIn = 2;
    static constexpr std::uint8_t tucked = 4;
    static constexpr std::uint8_t sprinting = 8;
    static constexpr std::uint8_t finished = 16;
    static constexpr std::uint8_t paused = 32;
    static constexpr std::uint8_t eliminated = 64;
    static constexpr std::uint8_t inPen = 128;

    std::uint8_t rawValue = 0;
    bool contains(std::uint8_t bits) const { return (rawValue & bits) == bits; }
    friend bool operator==(const Flags&, const Flags&) = default;
  };

  static constexpr std::size_t size = 39;
  static constexpr float laneWidth = 1.6f;

  std::uint32_t seq = 0;
  std::uint8_t map = 0;  // 0: not on a map, never sent as presence
  std::uint8_t mode = 0;
  bool ready = false;
  std::uint64_t race = 0;
  std::uint16_t lap = 0;
  std::int8_t line = -1;
  float s = 0;
  float progress = 0;
  float speed = 0;
  std::uint16_t power = 0;
  std::uint8_t cadence = 0;
  std::int8_t lane = 0;  // decimetres from the centre line
  Flags flags;
  std::uint8_t matches = 255;
  float raceTime = 0;
  std::optional<std::uint32_t> sentAt;

  Bytes encoded() const;
  // None for fewer than 39 bytes or impossible values.
  static std::optional<RiderState> read(ByteView bytes);

  float across() const { return static_cast<float>(lane) / 10; }
  void setAcross(float metres);
  int laneIndex() const;

  // A wrapping 32-bit millisecond stamp of a time in seconds.
  static std::uint32_t stamp(double seconds);
  // The age in seconds of a state sent at `sent`, or none when the stamp is
  // more than 150 ms ahead or more than 5 s old.
  static std::optional<double> age(std::uint32_t sent, double now);

  friend bool operator==(const RiderState&, const RiderState&) = default;
};

}  // namespace tavik
