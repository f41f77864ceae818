// Hashing over every field of a theme and the records it holds.
#include <functional>

#include "TavikCore/Theme/FieldHash.h"
#include "TavikCore/Theme/MapTheme.h"

namespace tavik {

namespace {

struct Hasher : FieldHasher<Hasher> {
  using FieldHasher<Hasher>::mix;

  void mix(const MapTheme::Sky& s) { (*this)(s.zenith, s.horizon, s.stars, s.texture, s.height); }
  void mix(const MapTheme::Sun& s) { (*this)(s.color, s.strength, s.height, s.from); }
  void mix(const MapTheme::Light& l) { (*this)(l.color, l.strength); }
  void mix(const MapTheme::Fog& f) { (*this)(f.color, f.near, f.far); }
  void mix(const MapTheme::Water& w) { (*this)(w.color, w.glow, w.flow); }
  void mix(const MapTheme::Blocks::Kind& k) { (*this)(k.top, k.side, k.tile, k.steep, k.deep, k.above); }
  void mix(const MapTheme::Blocks& b) {
    (*this)(b.size, b.step, b.side, b.sideTile, b.own, b.stone, b.sand, b.snow);
  }
  void mix(const GroundLayer& l) {
    (*this)(l.texture, l.normal, l.tile, l.from, l.blend, l.own, l.color, l.contrast, l.bump);
  }
  void mix(const GroundKinds::Picture& p) { (*this)(p.texture, p.normal, p.tile, p.share); }
  void mix(const GroundKinds::Look& l) {
    (*this)(l.pictures, l.contrast, l.own, l.bump, l.patches, l.tint, l.tintAmount, l.from, l.blend);
  }
  void mix(const GroundKinds& k) { (*this)(k.looks, k.none); }
  void mix(const MapTheme::Surface& s) {
    (*this)(s.color, s.edge, s.lines, s.texture, s.tile, s.blocks, s.layers, s.kinds);
  }
  void mix(const BuildPhoto& p) { (*this)(p.tile, p.contrast, p.chroma, p.bump); }
  void mix(const BuildPhotos& p) { (*this)(p.photos, p.normals, p.materials); }
  void mix(const MapTheme::Indoors& i) { (*this)(i.light, i.strength, i.lamps, i.ceiling, i.width, i.clear); }
  void mix(const MapTheme::Gate& g) { (*this)(g.at, g.color, g.accent, g.look, g.radius, g.flash); }
  void mix(const MapTheme::Zone& z) { (*this)(z.route, z.from, z.to, z.blend, z.look, z.indoors, z.gate); }
  // The six empty sections hold nothing to hash.
  void mix(const MapTheme& t) {
    (*this)(t.timesOfDay, t.weathers, t.pixelArt, t.sky, t.sun, t.ambient, t.fog, t.ground, t.road, t.water,
            t.music, t.zones, t.youWear, t.plants, t.shading.build);
  }
};

template <class T>
std::size_t hashOf(const T& value) {
  Hasher hasher;
  hasher.mix(value);
  return hasher.seed;
}

}  // namespace

std::size_t MapThemeHash::operator()(const MapTheme& theme) const {
  return hashOf(theme);
}
std::size_t MapThemeHash::operator()(const MapTheme::Zone& zone) const {
  return hashOf(zone);
}
std::size_t MapThemeHash::operator()(const MapTheme::Surface& surface) const {
  return hashOf(surface);
}
std::size_t MapThemeHash::operator()(const MapTheme::Indoors& indoors) const {
  return hashOf(indoors);
}
std::size_t MapThemeHash::operator()(const MapTheme::Gate& gate) const {
  return hashOf(gate);
}
std::size_t MapThemeHash::operator()(const GroundKinds& kinds) const {
  return hashOf(kinds);
}
std::size_t MapThemeHash::operator()(const GroundLayer& layer) const {
  return hashOf(layer);
}
std::size_t MapThemeHash::operator()(const BuildPhotos& photos) const {
  return hashOf(photos);
}

}  // namespace tavik
