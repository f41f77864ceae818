#include "TavikCore/Model/MapFileHash.h"

#include <functional>
#include <type_traits>

namespace tavik {

namespace {

// Folds member hashes in declaration order.
struct Hasher {
  std::size_t seed = 0;

  Hasher& mix(std::size_t h) {
    seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return *this;
  }
  Hasher& operator<<(double d) { return mix(std::hash<double>{}(d == 0 ? 0.0 : d)); }
  Hasher& operator<<(std::int64_t n) { return mix(std::hash<std::int64_t>{}(n)); }
  Hasher& operator<<(bool b) { return mix(b ? 1 : 2); }
  Hasher& operator<<(const std::string& s) { return mix(std::hash<std::string>{}(s)); }
  Hasher& operator<<(Point2 p) { return *this << p.x << p.y; }
  Hasher& operator<<(Point3 p) { return *this << p.x << p.y << p.height; }
  template <class E>
  requires std::is_enum_v<E> Hasher& operator<<(E e) { return *this << static_cast<std::int64_t>(e); }
  template <class T>
  requires std::is_invocable_v<MapFileHash, const T&> Hasher& operator<<(const T& record) {
    return mix(MapFileHash{}(record));
  }
  template <class T>
  Hasher& operator<<(const std::optional<T>& value) {
    *this << value.has_value();
    return value ? *this << *value : *this;
  }
  template <class T>
  Hasher& operator<<(const std::vector<T>& values) {
    *this << static_cast<std::int64_t>(values.size());
    for (const T& v : values) *this << v;
    return *this;
  }
};

}  // namespace

using H = MapFileHash;

std::size_t H::operator()(const MapFile& m) const {
  return (Hasher() << m.format << m.requirements << m.id << m.name << m.blurb << m.version << m.created
                   << m.author << m.license << m.credits << m.world << m.routes)
      .seed;
}
std::size_t H::operator()(const MapFile::Author& a) const {
  return (Hasher() << a.name << a.key).seed;
}
std::size_t H::operator()(const MapFile::Box& b) const {
  return (Hasher() << b.origin << b.size).seed;
}
std::size_t H::operator()(const MapFile::World& w) const {
  return (Hasher() << w.box << w.geo << w.terrain << w.regions << w.rivers << w.landmarks << w.network
                   << w.lumps << w.villages << w.followRegions << w.regionsFollowGround << w.tightestBend
                   << w.oneRoadBothWays)
      .seed;
}
std::size_t H::operator()(const MapFile::Geo& g) const {
  return (Hasher() << g.origin).seed;
}
std::size_t H::operator()(const MapFile::Lump& l) const {
  return (Hasher() << l.name << l.kind << l.sha256 << l.bytes).seed;
}
std::size_t H::operator()(const MapFile::Terrain& t) const {
  return (Hasher() << t.base << t.hills << t.coasts << t.lakes << t.grid << t.islets << t.rocks << t.snowline
                   << t.roughness)
      .seed;
}
std::size_t H::operator()(const MapFile::TerrainBase& g) const {
  return (Hasher() << g.origin << g.cell << g.low << g.high).seed;
}
std::size_t H::operator()(const MapFile::TerrainRoughness& r) const {
  return (Hasher() << r.seed << r.origin << r.scale).seed;
}
std::size_t H::operator()(const MapFile::Hill& h) const {
  return (Hasher() << h.centre << h.sigma << h.rotation << h.height).seed;
}
std::size_t H::operator()(const MapFile::Lake& l) const {
  return (Hasher() << l.name << l.points << l.level << l.bank << l.depth << l.shore).seed;
}
std::size_t H::operator()(const MapFile::Islet& i) const {
  return (Hasher() << i.at << i.radius << i.height << i.wooded).seed;
}
std::size_t H::operator()(const MapFile::SeaRock& r) const {
  return (Hasher() << r.at << r.radius << r.height << r.seed).seed;
}
std::size_t H::operator()(const MapFile::Region& r) const {
  return (Hasher() << r.name << r.biome << r.centre << r.radius << r.flavour).seed;
}
std::size_t H::operator()(const MapFile::River& r) const {
  return (Hasher() << r.name << r.points << r.width).seed;
}
std::size_t H::operator()(const MapFile::Landmark& l) const {
  return (Hasher() << l.kind << l.at << l.yaw).seed;
}
std::size_t H::operator()(const MapFile::Village& v) const {
  return (Hasher() << v.name << v.kind << v.centre << v.radius << v.square).seed;
}
std::size_t H::operator()(const MapFile::Network& n) const {
  return (Hasher() << n.nodes << n.roads).seed;
}
std::size_t H::operator()(const MapFile::Node& n) const {
  return (Hasher() << n.id << n.at << n.height).seed;
}
std::size_t H::operator()(const MapFile::Road& r) const {
  return (Hasher() << r.name << r.kind << r.from << r.to << r.points << r.surface).seed;
}
std::size_t H::operator()(const MapFile::Route& r) const {
  return (Hasher() << r.id << r.index << r.name << r.blurb << r.scenery << r.suits << r.multiplayer
                   << r.racing << r.labels << r.time << r.weather << r.points << r.startAt << r.startHeight
                   << r.legs << r.forks << r.wind << r.streets << r.nodes << r.box << r.city)
      .seed;
}
std::size_t H::operator()(const MapFile::Leg& l) const {
  return (Hasher() << l.length << l.grade << l.name << l.kind).seed;
}
std::size_t H::operator()(const MapFile::Fork& f) const {
  return (Hasher() << f.start << f.end << f.points << f.legs << f.name << f.nodes).seed;
}
std::size_t H::operator()(const MapFile::Wind& w) const {
  return (Hasher() << w.start << w.end << w.speed << w.from).seed;
}
std::size_t H::operator()(const MapFile::Street& s) const {
  return (Hasher() << s.start << s.name).seed;
}

}  // namespace tavik
