#include "TavikWorld/Shared/MapKits.h"

#include <cstdio>
#include <exception>
#include <map>

#include "TavikCore/Courses/LockedBox.h"
#include "TavikCore/Models/ModelFiles.h"
#include "TavikCore/Models/ModelNames.h"
#include "TavikModelKit/Library/ModelLibrary.h"

namespace tavik {
namespace {

// Kit books are small; anything larger is not a kit.
constexpr std::int64_t maxKitBytes = 16 << 20;

template <class Kit>
using KitCache = LockedBox<std::map<std::string, std::optional<Kit>>>;

template <class Kit, class Parse>
std::optional<Kit> readKit(const std::optional<std::string>& map, const char* file, KitCache<Kit>& cache,
                           Parse parse) {
  if (!map || !ModelNames::isValid(std::string_view(*map))) return std::nullopt;
  auto cached = cache.withLock([&](auto& m) -> std::optional<std::optional<Kit>> {
    auto it = m.find(*map);
    if (it == m.end()) return std::nullopt;
    return it->second;
  });
  if (cached) return *cached;
  std::optional<Kit> result;
  if (auto root = ModelLibrary::resources()) {
    std::string name = std::string(file) + ".json";
    if (auto bytes = ModelFiles::read(*root / "Zaza" / *map / name, maxKitBytes)) {
      try {
        result.emplace(parse(ByteView(*bytes)));
      } catch (const std::exception& e) {
        std::printf("[kits] Zaza/%s/%s doesn't read: %s\n", map->c_str(), name.c_str(), e.what());
        std::fflush(stdout);
      }
    }
  }
  cache.withLock([&](auto& m) { m.insert_or_assign(*map, result); });
  return result;
}

}  // namespace

std::optional<CityKit> MapKits::kit(const std::optional<std::string>& map) {
  static KitCache<CityKit> cities{{}};
  return readKit<CityKit>(map, "city-kit", cities, [](ByteView b) { return CityKit::read(b); });
}

std::optional<SignKit> MapKits::signs(const std::optional<std::string>& map) {
  static KitCache<SignKit> signKits{{}};
  return readKit<SignKit>(map, "signs", signKits, [](ByteView b) { return SignKit::read(b); });
}

}  // namespace tavik
