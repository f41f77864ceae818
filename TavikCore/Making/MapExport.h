#pragma once
// Route designs written back as a format 1 map file with the city data its
// routes read, and the notes on what did not come back the same.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikCore/Container/MapPackage.h"
#include "TavikCore/Model/MapExportError.h"
#include "TavikCore/Model/MapFile.h"

namespace tavik {

struct MapExport {
  MapFile file;
  std::map<std::string, Bytes> lumps;  // by lump name: a data file's name and ".json"
  std::vector<std::string> notes;
  std::int64_t inexact = 0;  // coordinates without a metres value that reads back exactly

  // The package of the file and its lumps; fails as MapPackage::fromFile does.
  MapPackage package() const { return MapPackage::fromFile(file, lumps); }

  // One export per built-in pack, in order, reading each pack's city data
  // from "Cities/<Name>/<name>.json" under `resources` when its map has no
  // road network. The first pack that fails ends it.
  static std::vector<MapExport> builtIns(const std::filesystem::path& resources,
                                         const std::vector<BuiltInPacks::Pack>& packs);
};

}  // namespace tavik
