#include "TavikCore/Peer/NetCacheStore.h"

namespace tavik {

NetCache NetCacheStore::load(const std::string& key, const UserDefaults& defaults) {
  auto stored = defaults.value(key);
  if (!stored) return {};
  try {
    return NetCache::fromJSON(*stored, key);
  } catch (const std::exception&) {
    return {};
  }
}

void NetCacheStore::save(const NetCache& cache, const std::string& key, UserDefaults& defaults) {
  JSONValue json;
  try {
    json = cache.json();
  } catch (const std::exception&) {
    return;
  }
  defaults.set(key, std::move(json));
}

}  // namespace tavik
