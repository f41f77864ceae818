#pragma once
// Which stretches of road are not plain tarmac: surfaced network roads
// (trimmed short of junctions where no piece of the same surface carries
// on), bridges, and cobbled village squares. Built once per world; `kind`
// is a pure read.
#include <vector>

#include "TavikWorld/Terrain/TerrainWorld.h"

namespace tavik {

struct RoadSurfaces {
  struct Track {
    std::vector<GroundPoint> pts;
    GroundPoint lo;
    GroundPoint hi;
    RoadSurface kind = RoadSurface::tarmac;
  };
  struct Square {
    GroundPoint centre;
    float radius = 0;
  };

  std::vector<Track> tracks;
  std::vector<Square> squares;
  float reach = 7;  // how far from a track's line a point is still on it

  RoadSurfaces() = default;
  explicit RoadSurfaces(const TerrainWorld& terrain);

  // The first matching track that is not gravel, else a square, else gravel, else tarmac.
  RoadSurface kind(GroundPoint p) const;
};

}  // namespace tavik
