#pragma once
// A rider's presence state as peers see it. For now only its flag bits,
// which is all that screens read of it so far.
#include <cstdint>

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
};

}  // namespace tavik
