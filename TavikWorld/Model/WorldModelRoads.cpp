// The road's look along the lap: surface and verge colours by biome, the
// theme's tints and zone slots, zone edges, line paint and lap distances.
#include <cmath>

#include "TavikWorld/Model/WorldModel.h"

namespace tavik {
namespace {

struct Row {
  std::uint32_t tarmac, gravel, cobbles, verge;
};

// Indexed by the biome order; the alpine verge turns white above the snowline.
constexpr Row rows[] = {
    {0x44444A, 0xCDBF9C, 0xCFC4AE, 0xE2D2A8}, {0x3C3E46, 0xC9BEA2, 0xCFC4AE, 0x9E9584},
    {0x3C3E46, 0xA69678, 0xCFC4AE, 0x9E9584}, {0x4A433C, 0xC4A074, 0xCFC4AE, 0xD9B07A},
    {0x3C3E46, 0xA8A49A, 0x9A9890, 0x9E9584}, {0x4C505A, 0xA8A49A, 0x9A9890, 0xF4F8FC},
    {0x34363E, 0xC9BEA2, 0xCFC4AE, 0xB8B4AE}, {0x0E0920, 0xC9BEA2, 0xCFC4AE, 0x1A0A30},
    {0x5C3324, 0x8E4E32, 0xCFC4AE, 0x9A5A3A},
};

const Row& row(Biome b) {
  return rows[static_cast<std::size_t>(b)];
}

}  // namespace

Vec3f WorldModel::roadColor(RoadSurface surface, Biome biome) {
  std::uint32_t colour = 0;
  switch (surface) {
    case RoadSurface::tarmac:
      colour = row(biome).tarmac;
      break;
    case RoadSurface::gravel:
      colour = row(biome).gravel;
      break;
    case RoadSurface::cobbles:
      colour = row(biome).cobbles;
      break;
    case RoadSurface::boardwalk:
      colour = 0x8C735A;
      break;
    case RoadSurface::concrete:
      colour = 0x93918A;
      break;
  }
  return Atmosphere::lin(colour, 1);
}

Vec3f WorldModel::asphalt(Biome biome) {
  return Atmosphere::lin(row(biome).tarmac, 1);
}

Vec3f WorldModel::vergeColor(Biome biome, bool aboveSnowline) {
  if (biome == Biome::alpine && aboveSnowline) return Atmosphere::lin(0xF0F4F8, 1);
  return Atmosphere::lin(row(biome).verge, 1);
}

Vec3f WorldModel::roadColour(RoadSurface surface, Biome biome) const {
  return roadTint_ ? *roadTint_ : roadColor(surface, biome);
}

Vec3f WorldModel::roadColour(RoadSurface surface, Biome biome, std::int64_t slot) const {
  if (slot > 0 && slot <= static_cast<std::int64_t>(zoneRoadTints_.size()))
    if (const auto& tint = zoneRoadTints_[static_cast<std::size_t>(slot - 1)]) return *tint;
  return roadColour(surface, biome);
}

double WorldModel::lapS(std::int64_t line, double s) const {
  if (line < 0) return s;
  double L = route_.main.length;
  if (!(L > 0)) return s;
  for (const auto& f : course_.forks)
    if (f.id == line) {
      if (f.altLength > 0) return std::fmod(f.baseStart, L) + s / f.altLength * f.mainLength;
      return s;
    }
  return s;
}

std::int64_t WorldModel::roadSlot(std::int64_t line, double s) const {
  if (!zones_ || zones_->roads().empty() || line >= 1000) return 0;
  return zones_->roadSlot(lapS(line, s));
}

std::optional<double> WorldModel::roadEdge(std::int64_t line, double after) const {
  if (!zones_ || zones_->roads().empty() || line != -1) return std::nullopt;
  double lap = zones_->length();
  std::vector<double> edges = zones_->roadEdges();
  if (edges.empty() || !(lap > 0)) return std::nullopt;
  double k = std::floor(after / lap);
  std::optional<double> best;
  for (double e : edges)
    for (double c : {k * lap + e, (k + 1) * lap + e})
      if (c > after + 0.05 && c < after + 4 && (!best || c < *best)) best = c;
  return best;
}

std::optional<Vec3f> WorldModel::roadLines(std::int64_t line, double s) const {
  if (line >= 1000) return std::nullopt;
  RouteDesign design = designOf(course_);
  if (!design.theme) return std::nullopt;
  if (zones_ && !zones_->roads().empty()) {
    std::int64_t p = zones_->roadSlot(lapS(line, s));
    const auto& roads = zones_->roads();
    if (p > 0 && p <= static_cast<std::int64_t>(roads.size()))
      if (const auto& lines = roads[static_cast<std::size_t>(p - 1)].lines)
        return Atmosphere::lin(*lines, 1.6f);
  }
  if (design.theme->road.lines) return Atmosphere::lin(*design.theme->road.lines, 1.6f);
  return std::nullopt;
}

}  // namespace tavik
