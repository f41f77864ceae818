#pragma once
// One recorded second of a ride: what the rider did and where.
#include <cstdint>
#include <optional>

namespace tavik {

struct RideSample {
  double t = 0;                    // ride seconds
  std::int64_t p = 0;              // watts
  std::int64_t c = 0;              // rpm
  std::optional<std::int64_t> hr;  // beats per minute
  double v = 0;                    // m/s
  double d = 0;                    // metres ridden
  double e = 0;                    // elevation, metres
  std::int64_t tw = 0;             // target watts
  std::optional<double> lat;
  std::optional<double> lon;

  friend bool operator==(const RideSample&, const RideSample&) = default;
};

}  // namespace tavik
