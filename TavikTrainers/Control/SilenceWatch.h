#pragma once
// Decides from the last sample and the link's readiness how long the trainer
// has been silent, and when its link should be restarted. Time is an
// argument, so the rule runs on any clock.
#include <optional>

namespace tavik {

struct SilenceWatch {
  double lastHeardAt = -1e9;  // the last sample with power or cadence; the owner writes it
  bool moving = false;        // that sample showed power or cadence above 0
  std::optional<double> readyAt;
  double lastRestartAt = -1e9;

  struct Result {
    std::optional<double> quietFor;
    bool restart = false;
    bool operator==(const Result&) const = default;
  };

  // Silence counts from the last sample, or from the moment the link became
  // ready when that is later; under 10 s it is none. A restart needs a
  // minute of silence while riding after movement, at most once a minute.
  Result check(double now, bool ready, bool riding) {
    if (!ready) {
      readyAt.reset();
      return {};
    }
    if (!readyAt) readyAt = now;
    double quiet = now - (*readyAt > lastHeardAt ? *readyAt : lastHeardAt);
    if (quiet < 10) return {};
    if (quiet >= 60 && riding && moving && now - lastRestartAt >= 60) {
      lastRestartAt = now;
      readyAt.reset();
      return {quiet, true};
    }
    return {quiet, false};
  }
};

}  // namespace tavik
