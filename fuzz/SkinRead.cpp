// fuzz-links: TavikCore
// Any bytes give a skin with warnings only, or no skin and exactly one
// error, last; every issue is the book's; a skin names only the given
// textures and only well-formed model names for its armour.
#include <algorithm>
#include <cstdlib>

#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Theme/MapSkin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  static const MapSkin::TextureNames textures{"crest", "tint"};
  const auto result = MapSkin::read(ByteView(data, size), "red", textures, MapWadLimits::standard);
  const auto errors =
      std::count_if(result.issues.begin(), result.issues.end(), [](auto& i) { return i.isError(); });
  if (result.skin ? errors != 0 : errors != 1 || !result.issues.back().isError()) std::abort();
  for (const auto& issue : result.issues)
    if (!issue.path.starts_with("skins/red.json")) std::abort();
  if (!result.skin) return 0;
  for (const auto& texture : {result.skin->jerseyTexture, result.skin->jerseyTint})
    if (texture && !textures.contains(*texture)) std::abort();
  for (const auto& [part, model] : result.skin->attach)
    if (!MapWad::isName(model)) std::abort();
  return 0;
}
