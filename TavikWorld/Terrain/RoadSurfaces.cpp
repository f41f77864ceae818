#include "TavikWorld/Terrain/RoadSurfaces.h"

#include <algorithm>

namespace tavik {
namespace {

// Whether another piece of the same road and surface meets this one at `end`.
bool carriesOn(const TerrainWorld& terrain, const TerrainWorld::Road& road, const std::string& end) {
  for (const auto& other : terrain.roads) {
    if (other.name != road.name || other.surface != road.surface) continue;
    if (other.a == road.a && other.b == road.b) continue;
    if (other.a == end || other.b == end) return true;
  }
  return false;
}

}  // namespace

RoadSurfaces::RoadSurfaces(const TerrainWorld& terrain) {
  for (const auto& road : terrain.roads) {
    std::size_t n = road.pts.size();
    if (n < 2) continue;
    bool bridge = road.kind == "bridge";
    if (!bridge && road.surface == RoadSurface::tarmac) continue;
    std::size_t first = 0;
    std::size_t last = n;
    if (!bridge) {
      std::size_t m = std::min<std::size_t>(3, (n - 2) / 2);
      if (!carriesOn(terrain, road, road.a)) first = m;
      if (!carriesOn(terrain, road, road.b)) last = n - m;
    }
    Track track;
    track.kind = bridge && road.surface == RoadSurface::tarmac ? RoadSurface::concrete : road.surface;
    for (std::size_t i = first; i < last; ++i) track.pts.push_back({road.pts[i].x, road.pts[i].z});
    track.lo = track.hi = track.pts.front();
    for (const auto& p : track.pts) {
      track.lo = {std::min(track.lo.x, p.x), std::min(track.lo.z, p.z)};
      track.hi = {std::max(track.hi.x, p.x), std::max(track.hi.z, p.z)};
    }
    tracks.push_back(std::move(track));
  }
  for (const auto& v : terrain.villages)
    if (v.square) squares.push_back({v.centre, *v.square});
  reach = 7 * terrain.k;
}

RoadSurface RoadSurfaces::kind(GroundPoint p) const {
  float r = reach;
  bool gravel = false;
  for (const auto& t : tracks) {
    if (p.x < t.lo.x - r || p.x > t.hi.x + r || p.z < t.lo.z - r || p.z > t.hi.z + r) continue;
    bool match = false;
    for (std::size_t i = 0; i + 1 < t.pts.size() && !match; ++i)
      match = closestOnSegment(p, t.pts[i], t.pts[i + 1]).distSq < r * r;
    if (!match) continue;
    if (t.kind != RoadSurface::gravel) return t.kind;
    gravel = true;
  }
  for (const auto& s : squares)
    if ((p - s.centre).dot(p - s.centre) < s.radius * s.radius) return RoadSurface::cobbles;
  return gravel ? RoadSurface::gravel : RoadSurface::tarmac;
}

}  // namespace tavik
