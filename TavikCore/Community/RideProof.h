#pragma once
// The proof of a finished ride that earns a rider the right to rate a map,
// and the rating message that carries it over the network.
#include <cstdint>
#include <string>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct RideProof {
  double distance = 0;  // metres, to 0.1 m
  double duration = 0;  // seconds, to 0.1 s
  std::int64_t laps = 0;
  std::string samples;  // SHA-256 of the recorded samples, lower-case hex
  double at = 0;        // whole seconds since 1970

  static constexpr double minDistance = 5000;
  static constexpr std::int64_t minLaps = 1;
  static constexpr double maxSpeed = 30;

  static RideProof of(double distance, double duration, double lapLength, ByteView samples, double at);
  static std::string hash(ByteView bytes);
  bool isPlausible() const;
  bool qualifies() const;

  JSONValue json() const;
  static RideProof read(const JSONValue& json);

  friend bool operator==(const RideProof&, const RideProof&) = default;
};

struct RatingMsg {
  std::string map;    // the map's id, 64 lower-case hex digits
  std::string route;  // a map-text identifier
  std::int64_t stars = 0;
  std::int64_t rides = 0;
  std::uint64_t pow = 0;  // the rater's proof-of-work nonce
  RideProof proof;

  bool isPlausible() const;
  JSONValue json() const;
  static RatingMsg read(const JSONValue& json);

  friend bool operator==(const RatingMsg&, const RatingMsg&) = default;
};

// 64 lower-case hex digits, as map ids and digests are written.
bool isLowerHex64(const std::string& text);

}  // namespace tavik
