// fuzz-links: TavikCore
// Any bytes give a theme with warnings only, or no theme and exactly one
// error, last; a theme names only the textures and routes it was given, and
// its zones never carry what only the whole map's ground may give.
#include <algorithm>
#include <cstdlib>

#include "TavikCore/Theme/MapTheme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  static const MapTheme::TextureNames textures{"grass", "rock", "sky", "a", "b"};
  static const MapTheme::RouteIDs routes{"r", "s"};
  const auto result = MapTheme::read(ByteView(data, size), textures, routes, "theme.json");
  const auto errors =
      std::count_if(result.issues.begin(), result.issues.end(), [](auto& i) { return i.isError(); });
  if (result.theme ? errors != 0 : errors != 1 || !result.issues.back().isError()) std::abort();
  for (const auto& issue : result.issues)
    if (!issue.path.starts_with("theme.json")) std::abort();
  if (!result.theme) return 0;
  for (const auto& name : result.theme->textures())
    if (!textures.contains(name)) std::abort();
  for (const auto& zone : result.theme->zones)
    if (!routes.contains(zone.route) || zone.look.ground.blocks || zone.look.ground.layers ||
        zone.look.ground.kinds)
      std::abort();
  return 0;
}
