#pragma once

#include <cstdint>
#include <functional>

#include "TavikCore/Nature/FlockBook.h"
#include "TavikCore/Nature/HerdBook.h"
#include "TavikModelKit/MeshData/MeshData.h"

namespace tavik {

// Grazing herds laid out by a seeded generator: the same seed always gives
// the same animals.
struct Herds {
  // The app's own book ("herds.json" of the base library), read once.
  static const HerdBook& base();
  // Pours the herd's animals around the mesh's origin; `ground` takes an
  // animal's offset from the centre. A count of 0 or less places nothing.
  static void place(const HerdBook::Herd& herd, MeshData& mesh,
                    const std::function<float(float, float)>& ground, std::uint64_t seed);
};

// Rings of circling birds.
struct Flocks {
  static const FlockBook& base();
  // The birds of one ring around the origin; empty for a ring that does not exist.
  static MeshData ring(const FlockBook::Flock& flock, int ring, float radius, std::uint64_t seed);
};

}  // namespace tavik
