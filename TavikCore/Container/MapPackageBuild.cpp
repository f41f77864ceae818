// Packages made from a map file, and signing as the map's author.
#include <set>

#include "TavikCore/Container/MapPackage.h"
#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {

namespace {

std::string inQuotes(const std::string& name) {
  return "\"" + name + "\"";
}

}  // namespace

MapPackage MapPackage::fromFile(MapFile file, const std::map<std::string, Bytes>& lumps) {
  std::set<std::string> listed;
  for (const auto& lump : file.world.lumps) listed.insert(lump.name);
  for (const auto& [name, data] : lumps)
    if (!listed.contains(name))
      throw MapDecodeError("world.lumps", "the lump " + inQuotes(name) + " isn't named in world.lumps");
  for (std::size_t i = 0; i < file.world.lumps.size(); ++i) {
    auto& lump = file.world.lumps[i];
    auto data = lumps.find(lump.name);
    if (data == lumps.end())
      throw MapDecodeError(JSONValue::elementPath("world.lumps", i),
                           "no data given for the lump " + inQuotes(lump.name));
    const auto digest = crypto::sha256(data->second);
    lump.sha256 = hex(digest);
    lump.bytes = static_cast<std::int64_t>(data->second.size());
  }
  return MapPackage{file.canonicalData(), lumps, {}};
}

MapFile MapPackage::file(std::vector<MapIssue>& warnings) const {
  return MapFile::fromData(mapJSON, warnings);
}

MapPackage MapPackage::signedBy(const Identity& identity) const {
  std::vector<MapIssue> ignored;
  MapFile map = file(ignored);
  const std::string key = hex(identity.publicKey());
  if (map.author.key == key) return countersigned(identity);
  map.author.key = key;
  return fromFile(std::move(map), lumps).countersigned(identity);
}

}  // namespace tavik
