#pragma once
// The base library's herd book ("herds.json"): groups of animals of one model
// standing on the ground around a spot, by the kind name maps use.
#include <cstdint>
#include <map>
#include <string>

#include "TavikCore/Books/BookKit.h"
#include "TavikCore/Models/ModelVariation.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct HerdBook {
  struct Herd {
    // A base model by name, or "<library>:<name>"; resolved through the
    // model library, never as a file path.
    std::string model;
    std::int64_t count = 1;  // animals, 1 to 200
    float spread = 1;        // metres: radius of the ground stood on
    float spacing = 0;       // metres between two animals at least
    float sink = 0;          // metres set below the ground
    ModelVary vary;
    friend bool operator==(const Herd&, const Herd&) = default;
  };

  static constexpr std::int64_t maxBytes = 1'048'576;
  static const BookFile file;

  std::map<std::string, Herd> herds;
  friend bool operator==(const HerdBook&, const HerdBook&) = default;

  // Throws MapDecodeError at the first problem.
  static HerdBook read(ByteView data);
};

}  // namespace tavik
