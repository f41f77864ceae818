// fuzz-links: TavikCore
// Any bytes give an index of the built-in packs or one of the two reading
// errors; an index that reads names only valid folders, worlds of its own
// packs with ids once each, and one of the two thumbnail choices.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "TavikCore/Books/ChartBook.h"
#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikCore/Container/MapWad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  BuiltInPacks::Index index;
  try {
    index = BuiltInPacks::readIndex(ByteView(data, size));
  } catch (const JSONParseError&) {
    return 0;
  } catch (const MapDecodeError&) {
    return 0;
  }
  for (const auto& name : index.packs)
    if (!MapWad::isName(name)) std::abort();
  std::set<std::string> ids;
  for (const auto& world : index.worlds) {
    if (!ids.insert(world.id).second || !MapWad::isName(world.id) || !ChartBook::isSymbol(world.symbol))
      std::abort();
    if (world.thumbnail != "first" && world.thumbnail != "all") std::abort();
    for (const auto& pack : world.packs)
      if (std::find(index.packs.begin(), index.packs.end(), pack) == index.packs.end()) std::abort();
  }
  return 0;
}
