#pragma once
// The base library's flock book ("flocks.json"): rings of birds of one model
// circling above a spot, by the kind name life.json's flocks use.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "TavikCore/Books/BookKit.h"
#include "TavikCore/Models/ModelVariation.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct FlockBook {
  struct Ring {
    std::int64_t count = 1;  // birds, 1 to 200
    float radius = 1;        // share of the flock's radius
    double period = 1;       // seconds a turn; below 0 the other way
    float lift = 0;          // metres above the flock's height
    friend bool operator==(const Ring&, const Ring&) = default;
  };

  struct Flock {
    std::string model;
    std::vector<Ring> rings;        // 1 to 8
    ModelVary::Range spread{1, 1};  // share of the ring's radius, per bird
    ModelVary::Range height{0, 0};  // metres, per bird
    ModelVary::Range size{1, 1};    // scale, per bird
    float bank = 0;
    float bob = 0;  // metres
    friend bool operator==(const Flock&, const Flock&) = default;
  };

  static constexpr std::int64_t maxBytes = 1'048'576;
  static const BookFile file;

  std::map<std::string, Flock> flocks;
  friend bool operator==(const FlockBook&, const FlockBook&) = default;

  // Throws MapDecodeError at the first problem.
  static FlockBook read(ByteView data);
};

}  // namespace tavik
