#pragma once
// Bounds on everything one OBJ file may hold, chosen by the caller so that a
// hostile or careless file can't exhaust memory.
#include <cstdint>

#include "TavikCore/Container/MapWad.h"

namespace tavik {

struct OBJLimits {
  std::int64_t bytes = 16'777'216;
  std::int64_t triangles = 50'000;
  // Bounds "v", "vt" and "vn" lines, each counted apart.
  std::int64_t vertices = 250'000;
  std::int64_t lineBytes = 4'096;
  // The first, unnamed part counts.
  std::int64_t parts = 1'024;
  std::int64_t materials = 256;
  // Largest magnitude of any coordinate, texture coordinate, normal or pivot component.
  float coordinate = 100'000;

  // Full models.
  static const OBJLimits model;
  // Lighter versions: a tenth of the triangles.
  static const OBJLimits far;

  // The map validator and the model listing: near and hi under `model`, the lighter levels under `far`.
  static OBJLimits checking(MapWad::ModelLevel level);
  // The 3-D model library: near, mid and hi under `model`, far and distant under `far`.
  static OBJLimits loading(MapWad::ModelLevel level);
};

}  // namespace tavik
