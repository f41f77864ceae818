#pragma once
// The DHT nodes and relay anchors a node learned, kept in the user defaults
// so that the next start can begin from them. A missing, damaged or outdated
// saved cache reads as an empty one.
#include <string>

#include "TavikFoundation/Defaults/UserDefaults.h"
#include "TavikNet/Mesh/NetCache.h"

namespace tavik {

struct NetCacheStore {
  // The key the game's network service keeps its cache under.
  static constexpr const char* key = "tavik.netCache";

  static NetCache load(const std::string& key, const UserDefaults& defaults);
  // Replaces what the key held; stores nothing when the cache can't be written.
  static void save(const NetCache& cache, const std::string& key, UserDefaults& defaults);
};

}  // namespace tavik
