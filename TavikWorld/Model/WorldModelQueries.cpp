#include "TavikWorld/Model/WorldModel.h"

#include "TavikCore/Theme/Atmosphere.h"

namespace tavik {

std::optional<WorldModel::SpanFrame> WorldModel::tunnelFrame(GroundPoint p) const {
  if (!land_) return std::nullopt;
  auto f = land_->tunnelFrame(p, false);
  if (!f) return std::nullopt;
  return SpanFrame{f->dir, f->toEnd};
}

std::optional<WorldModel::SpanFrame> WorldModel::tubeFrame(GroundPoint p) const {
  if (!land_) return std::nullopt;
  auto f = land_->tunnelFrame(p, true);
  if (!f) return std::nullopt;
  return SpanFrame{f->dir, f->toEnd};
}

std::optional<WorldModel::BridgeFrame> WorldModel::bridgeFrame(GroundPoint p) const {
  if (!land_) return std::nullopt;
  auto f = land_->bridgeFrame(p);
  if (!f) return std::nullopt;
  return BridgeFrame{f->dir, f->toEnd, land_->bridgeNames[f->index]};
}

std::optional<TerrainWorld::Bounds> WorldModel::terrainBounds() const {
  if (!land_) return std::nullopt;
  return TerrainWorld::Bounds{land_->lo, land_->hi};
}

std::vector<TerrainWorld::Village> WorldModel::villages() const {
  return land_ ? land_->villages : std::vector<TerrainWorld::Village>{};
}

std::optional<TerrainWorld::VillageHit> WorldModel::village(GroundPoint p) const {
  return land_ ? land_->village(p) : std::nullopt;
}

std::vector<TerrainWorld::Region> WorldModel::regions() const {
  return land_ ? land_->regions : std::vector<TerrainWorld::Region>{};
}

std::optional<TerrainWorld::Flavour> WorldModel::flavour(GroundPoint p) const {
  if (!land_) return std::nullopt;
  return land_->flavour(p);
}

std::vector<TerrainWorld::Road> WorldModel::networkRoads() const {
  return land_ ? land_->roads : std::vector<TerrainWorld::Road>{};
}

std::vector<TerrainWorld::Islet> WorldModel::islets() const {
  return land_ ? land_->islets : std::vector<TerrainWorld::Islet>{};
}

std::optional<TerrainWorld::Islet> WorldModel::islet(GroundPoint p) const {
  return land_ ? land_->islet(p) : std::nullopt;
}

RoadSurface WorldModel::roadSurface(GroundPoint p, std::optional<float> height) const {
  if (!land_ || !surfaces_) return RoadSurface::tarmac;
  if (land_->inTunnel(p, 9)) return RoadSurface::tarmac;
  for (const auto& c : route_.crossings) {
    if (!c.isBridge() || !((p - c.point).length() < c.deckHalf())) continue;
    if (height.value_or(c.highHeight) > c.lowHeight + 2.5f) return RoadSurface::concrete;
  }
  return surfaces_->kind(p);
}

}  // namespace tavik
