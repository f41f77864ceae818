#pragma once
// The stages of the folder check that have files of their own; each reads
// what the report holds so far and adds its findings to it.
#include "TavikCore/Check/MapReport.h"

namespace tavik {

struct MapFolderStages {
  // heights.png against world.terrain.base and the road's own height.
  static void heights(const MapWad& wad, MapReport& report);
};

}  // namespace tavik
