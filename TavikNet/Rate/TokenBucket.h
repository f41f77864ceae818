#pragma once
// A refilling budget of tokens. It never reads a clock: every operation takes
// the caller's time in seconds, so tests drive it with any clock they like.
#include <algorithm>

namespace tavik {

class TokenBucket {
 public:
  // A new bucket starts full.
  TokenBucket(double rate, double burst, double now) : rate(rate), burst(burst), tokens_(burst), at_(now) {}

  double rate;
  double burst;
  double tokens() const { return tokens_; }

  double available(double now) const { return std::min(burst, tokens_ + refill(now)); }
  bool isFull(double now) const { return burst <= tokens_ + refill(now); }

  // Refills to `now` (time running backwards counts as none), then takes
  // `cost` when there is enough; a refused take costs nothing.
  bool take(double cost, double now) {
    tokens_ = available(now);
    at_ = now;
    if (cost > tokens_) return false;
    tokens_ -= cost;
    return true;
  }

 private:
  double refill(double now) const { return rate * std::max(0.0, now - at_); }

  double tokens_;
  double at_;
};

}  // namespace tavik
