#pragma once
// The map a new author starts from: one countryside loop with a climb and a
// sprint, as a complete map folder held in memory.
#include <string>

#include "TavikCore/Container/MapWad.h"

namespace tavik {

struct MapTemplate {
  // "map.json" and "theme.json" of a new map; fails with a MapWadError when
  // `id` is no map id.
  static MapWad make(const std::string& id);
  // The id's words between hyphens, each with a capital, joined by blanks.
  static std::string title(const std::string& id);
};

}  // namespace tavik
