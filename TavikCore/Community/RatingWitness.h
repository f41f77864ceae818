#pragma once
// The device's memory of the riders it has seen on the network, and the
// weight their map ratings carry: never seen 0.05, a bot 0, a rider first
// seen 30 days ago and seen on 8 days counts fully.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct RatingWitness {
  struct Seen {
    std::int64_t first = 0;  // day numbers
    std::int64_t last = 0;
    std::int64_t days = 0;
    std::optional<bool> bot;
    friend bool operator==(const Seen&, const Seen&) = default;
  };

  std::map<std::string, Seen> keys;  // by the rider's key in hex
  std::int64_t maxKeys = 5000;

  RatingWitness() = default;
  explicit RatingWitness(std::int64_t maxKeys) : maxKeys(maxKeys) {}

  // Whole days since 1970; 0 for a time that isn't finite or is 1e12 s or more away.
  static std::int64_t day(double seconds);
  void saw(ByteView key, bool bot, double at);
  std::optional<Seen> seen(ByteView key) const;
  double weight(ByteView key, double now) const;
  void merge(const RatingWitness& other);

  JSONValue json() const;
  static RatingWitness read(const JSONValue& json);  // throws for a missing part

  friend bool operator==(const RatingWitness&, const RatingWitness&) = default;
};

struct RatingWeight {
  static constexpr double least = 0.05;
  static constexpr double fullAgeDays = 30;
  static constexpr double fullDays = 8;
  static double of(const std::optional<RatingWitness::Seen>& seen, double now);
};

}  // namespace tavik
