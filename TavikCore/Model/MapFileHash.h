#pragma once
// Hashing of the map model's records, member by member and consistent with
// their equality (0 and -0 hash alike), for hashed sets and maps of them.
#include <cstddef>

#include "TavikCore/Model/MapFile.h"

namespace tavik {

struct MapFileHash {
  std::size_t operator()(const MapFile& map) const;
  std::size_t operator()(const MapFile::Author& author) const;
  std::size_t operator()(const MapFile::Box& box) const;
  std::size_t operator()(const MapFile::World& world) const;
  std::size_t operator()(const MapFile::Geo& geo) const;
  std::size_t operator()(const MapFile::Lump& lump) const;
  std::size_t operator()(const MapFile::Terrain& terrain) const;
  std::size_t operator()(const MapFile::TerrainBase& grid) const;
  std::size_t operator()(const MapFile::TerrainRoughness& roughness) const;
  std::size_t operator()(const MapFile::Hill& hill) const;
  std::size_t operator()(const MapFile::Lake& lake) const;
  std::size_t operator()(const MapFile::Islet& islet) const;
  std::size_t operator()(const MapFile::SeaRock& rock) const;
  std::size_t operator()(const MapFile::Region& region) const;
  std::size_t operator()(const MapFile::River& river) const;
  std::size_t operator()(const MapFile::Landmark& landmark) const;
  std::size_t operator()(const MapFile::Village& village) const;
  std::size_t operator()(const MapFile::Network& network) const;
  std::size_t operator()(const MapFile::Node& node) const;
  std::size_t operator()(const MapFile::Road& road) const;
  std::size_t operator()(const MapFile::Route& route) const;
  std::size_t operator()(const MapFile::Leg& leg) const;
  std::size_t operator()(const MapFile::Fork& fork) const;
  std::size_t operator()(const MapFile::Wind& wind) const;
  std::size_t operator()(const MapFile::Street& street) const;
};

}  // namespace tavik
