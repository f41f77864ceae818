#include <cmath>

#include "TavikCore/Model/MapFile.h"

namespace tavik {

namespace {

bool mapsBack(double candidate, double origin, double size, double unit) {
  return (candidate - origin) / size == unit;
}

// One coordinate of MapFile::Box::metres: the shortest decimal that gives
// back the very same fraction, else a nearby double that does, else e.
std::pair<double, bool> exactMetres(double unit, double origin, double size) {
  const double e = unit * size + origin;
  double scale = 1;
  for (int k = 0; k <= 9; ++k, scale *= 10) {
    const double c = std::round(e * scale) / scale;
    if (mapsBack(c, origin, size, unit)) return {c, true};
  }
  if (mapsBack(e, origin, size, unit)) return {e, true};
  double up = e, down = e;
  for (int step = 0; step < 64; ++step) {
    up = std::nextafter(up, INFINITY);
    if (mapsBack(up, origin, size, unit)) return {up, true};
    down = std::nextafter(down, -INFINITY);
    if (mapsBack(down, origin, size, unit)) return {down, true};
  }
  return {e, false};
}

}  // namespace

Point2 MapFile::Box::unit(Point2 metres) const {
  return {(metres.x - origin.x) / size, (metres.y - origin.y) / size};
}

MapFile::Box::Metres MapFile::Box::metres(Point2 exactly) const {
  auto [x, xExact] = exactMetres(exactly.x, origin.x, size);
  auto [y, yExact] = exactMetres(exactly.y, origin.y, size);
  return {{x, y}, xExact && yExact};
}

void MapFile::unknown(const JSONFields& fields, std::vector<MapIssue>& issues) {
  for (const auto& key : fields.unknownKeys())
    issues.push_back(MapIssue::warning(fields.at(key), "isn't a field this version of Tavik knows; it's ignored"));
}

}  // namespace tavik
