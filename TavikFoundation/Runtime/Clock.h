#pragma once
// Time as the runtime layer sees it: a monotonic clock for delays and a wall
// clock for time stamps, behind one interface so tests can drive both.
#include <atomic>
#include <chrono>

namespace tavik {

class Clock {
 public:
  using Duration = std::chrono::nanoseconds;
  using Instant = std::chrono::steady_clock::time_point;
  using WallTime = std::chrono::system_clock::time_point;

  virtual ~Clock() = default;
  // Monotonic time, for delays and timers.
  virtual Instant now() const = 0;
  // Calendar time, for time stamps shown or stored.
  virtual WallTime wallNow() const = 0;
};

// A duration from seconds given as a decimal number (0.35 gives 350 ms).
constexpr Clock::Duration seconds(double s) {
  return std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(s));
}

class SystemClock final : public Clock {
 public:
  Instant now() const override { return std::chrono::steady_clock::now(); }
  WallTime wallNow() const override { return std::chrono::system_clock::now(); }
};

// A clock that moves only when told; both of its times move together. Safe
// to read from any thread.
class FakeClock final : public Clock {
 public:
  // The wall clock starts at a fixed, recognisable date (2026-01-01 00:00 UTC).
  FakeClock() = default;
  Instant now() const override { return Instant(Duration(elapsed_.load())); }
  WallTime wallNow() const override {
    return WallTime(std::chrono::duration_cast<WallTime::duration>(wallStart + Duration(elapsed_.load())));
  }
  void advance(Duration by) { elapsed_ += by.count(); }

  static constexpr Duration wallStart = std::chrono::seconds(1767225600);

 private:
  std::atomic<Duration::rep> elapsed_{0};
};

}  // namespace tavik
