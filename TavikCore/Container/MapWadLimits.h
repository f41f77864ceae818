#pragma once
#include <cstdint>

#include "TavikCore/Container/MapZip.h"

namespace tavik {

// The size and count limits of a map folder. `zip` governs the archive and,
// when a folder is read, the same six caps over its walk; the others are
// applied by the readers and checks of the map's files.
struct MapWadLimits {
  MapZip::Limits zip;
  std::int64_t models = 128;
  std::int64_t textures = 128;
  std::int64_t skins = 32;
  std::int64_t scenes = 128;
  std::int64_t castRiders = 32;
  std::int64_t textureBytes = 67108864;
  std::int64_t skinBytes = 65536;
  std::int64_t castBytes = 4194304;
  std::int64_t props = 20000;
  std::int64_t materials = 4096;
  static const MapWadLimits standard;
  friend bool operator==(const MapWadLimits&, const MapWadLimits&) = default;
};

inline constexpr MapWadLimits MapWadLimits::standard{};

}  // namespace tavik
