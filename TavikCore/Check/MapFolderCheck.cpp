// The check of a map folder (format 2): every file's path, size and kind,
// map.json with its format 2 header, the signatures, then the shared rule
// checks. Only a missing or unreadable map.json ends it early.
#include <algorithm>
#include <cmath>
#include <exception>
#include <future>

#include "TavikCore/Books/LandmarkBook.h"
#include "TavikCore/Check/MapFolderStages.h"
#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/Scenery/VillageBook.h"
#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikFoundation/Text/DigitGrouping.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {

namespace {

const std::string unsignedAdvice =
    "unsigned: fine for trying it on your own device; sign it (`tavik map sign`) before sharing";

std::vector<std::string> sortedPaths(const MapWad& wad) {
  std::vector<std::string> paths;
  paths.reserve(wad.files.size());
  for (const auto& [path, bytes] : wad.files) paths.push_back(path);
  std::sort(paths.begin(), paths.end());  // byte order is code-point order in UTF-8
  return paths;
}

void checkFiles(const MapWad& wad, const std::vector<std::string>& paths, const MapWadLimits& limits,
                std::vector<MapIssue>& issues) {
  const auto& zip = limits.zip;
  auto count = static_cast<std::int64_t>(paths.size());
  if (count > zip.files)
    issues.push_back(MapIssue::error(
        "", "the map has " + std::to_string(count) + " files; at most " + std::to_string(zip.files)));
  std::int64_t total = 0;
  for (const auto& path : paths) {
    if (auto problem = MapWad::pathProblem(path)) {
      issues.push_back(MapIssue::error(path, *problem));
      continue;
    }
    auto size = static_cast<std::int64_t>(wad.files.at(path).size());
    auto limit = path == MapWad::mapEntry ? zip.mapJSONBytes : zip.entryBytes;
    if (size > limit)
      issues.push_back(MapIssue::error(
          path, "is " + DigitGrouping::format(size) + " bytes; at most " + DigitGrouping::format(limit)));
    total += size;
  }
  if (total > zip.totalRawBytes)
    issues.push_back(MapIssue::error("", "the files add up to " + DigitGrouping::format(total) +
                                             " bytes; at most " + DigitGrouping::format(zip.totalRawBytes)));
}

// Reads map.json into the report; false when the check must end here.
bool readMapFile(const MapWad& wad, MapReport& report) {
  auto found = wad.files.find(MapWad::mapEntry);
  if (found == wad.files.end()) {
    report.issues.push_back(MapIssue::error(
        "map.json", "is missing: every map has one, at the top of its folder (not inside another folder)"));
    return false;
  }
  std::vector<MapIssue> warnings;
  try {
    report.file = MapFile::fromData(found->second, warnings);
  } catch (const MapDecodeError& e) {
    report.issues.push_back(MapIssue::error(e.path, e.message));
    return false;
  } catch (const std::exception& e) {
    report.issues.push_back(MapIssue::error("map.json", e.what()));
    return false;
  }
  report.issues.insert(report.issues.end(), warnings.begin(), warnings.end());
  report.canonical = report.file->canonicalData() == found->second;
  return true;
}

void checkHeader(const MapFile& file, std::vector<MapIssue>& issues) {
  if (file.format != MapWad::format)
    issues.push_back(MapIssue::error(
        "format", "a .tavikwad's map.json says \"format\": " + std::to_string(MapWad::format) +
                      " (this one says " + std::to_string(file.format) + ")"));
  const auto& world = file.world;
  if (!world.lumps.empty())
    issues.push_back(MapIssue::error(
        "world.lumps", "format 2 maps don't carry data lumps (cities) yet: leave world.lumps out"));
  if (world.network)
    issues.push_back(MapIssue::warning(
        "world.network", "road networks aren't drawn from map files yet; the routes' own roads are"));
  if (!world.villages.empty())
    issues.push_back(MapIssue::warning(
        "world.villages",
        "villages are built on Tavik's own maps only so far; a map file's are checked but not built yet"));
  // NaN compares unequal to 0, so a base that is no number warns too.
  if (world.terrain && world.terrain->base != 0)
    issues.push_back(MapIssue::warning("world.terrain.base",
                                       "this version doesn't raise the plain to a base height yet: the "
                                       "ground starts at the road's own height"));
}

// Fills signedBy, endorsedBy and checkedByTavik and files the signature issues.
void checkSignatures(const MapWad& wad, const MapFile& file, const std::vector<std::string>& maintainerKeys,
                     MapReport& report) {
  std::vector<MapPackage::Signature> signatures;
  try {
    signatures = wad.signatures();
  } catch (const std::exception& e) {
    report.issues.push_back(MapIssue::error(MapWad::signaturesEntry, e.what()));
  }
  // The content hash is already in the report; working it out again would
  // hash every file a second time.
  auto split = MapPackage::check(signatures, MapPackage::signedMessage(*report.contentHash));
  for (const auto& bad : split.bad)
    report.issues.push_back(MapIssue::error(
        MapWad::signaturesEntry, "the signature by " + Identity::shortID(bad.key) +
                                     " doesn't match this map: it was changed after it was signed"));
  auto authorKey = file.author.key ? bytesFromHex(*file.author.key) : std::nullopt;
  auto byAuthor = [&](const MapPackage::Signature& s) { return authorKey && s.key == *authorKey; };
  if (std::any_of(split.good.begin(), split.good.end(), byAuthor))
    report.signedBy = *authorKey;
  else
    report.issues.push_back(
        MapIssue::warning(authorKey ? MapWad::signaturesEntry : "author.key", unsignedAdvice));
  for (const auto& good : split.good) {
    if (!byAuthor(good)) report.endorsedBy.push_back(good.key);
    if (std::find(maintainerKeys.begin(), maintainerKeys.end(), hex(good.key)) != maintainerKeys.end())
      report.checkedByTavik = true;
  }
}

// Nothing read: the empty set; unreadable: nothing (the book stage reports it).
template <typename Book, typename Keys>
MapValidation::Kinds kindsOf(const MapWad& wad, const char* path, Keys keys) {
  auto found = wad.files.find(path);
  if (found == wad.files.end()) return std::set<std::string>{};
  try {
    return keys(Book::read(found->second));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

template <typename Table>
std::set<std::string> keysOf(const Table& table) {
  std::set<std::string> keys;
  for (const auto& [key, value] : table) keys.insert(key);
  return keys;
}

// The check of the folder the report holds already.
MapReport checkFolder(MapReport report, const MapLimits& limits, const MapWadLimits& wadLimits,
                      const std::vector<std::string>& maintainerKeys) {
  const MapWad& wad = *report.wad;
  auto paths = sortedPaths(wad);
  auto folder = MapFolderStages::folderOf(paths);
  // Reading the model files, the bulk of the work, needs nothing the other
  // stages find, so it goes on beside them until the models stage.
  auto modelReads = std::async(std::launch::async, [&] { return MapFolderStages::readModels(wad, folder); });
  report.contentHash = wad.contentHash();
  checkFiles(wad, paths, wadLimits, report.issues);
  if (!readMapFile(wad, report)) return report;
  const MapFile& file = *report.file;
  checkHeader(file, report.issues);
  checkSignatures(wad, file, maintainerKeys, report);
  auto landmarkKinds =
      kindsOf<LandmarkBook>(wad, "landmarks.json", [](const LandmarkBook& b) { return keysOf(b.landmarks); });
  auto villageKinds =
      kindsOf<VillageBook>(wad, "villages.json", [](const VillageBook& b) { return keysOf(b.kinds); });
  auto result = MapValidation::validate(file, report.contentHash, limits, false, report.checkedByTavik,
                                        landmarkKinds, villageKinds);
  report.issues.insert(report.issues.end(), std::make_move_iterator(result.issues.begin()),
                       std::make_move_iterator(result.issues.end()));
  report.routes = std::move(result.routes);
  MapFolderStages::theme(wad, folder, report);
  MapFolderStages::heights(wad, report);
  MapFolderStages::skins(wad, folder, wadLimits, report);
  MapFolderStages::Shapes shapes;
  MapFolderStages::models(wad, folder, wadLimits, report, shapes, modelReads.get());
  MapFolderStages::pictures(wad, folder, wadLimits, report);
  MapFolderStages::attachments(report);
  MapFolderStages::preview(wad, report);
  MapFolderStages::books(wad, folder, wadLimits, shapes, report);
  MapFolderStages::materials(wad, folder, wadLimits, report);
  return report;
}

}  // namespace

MapReport MapValidation::check(ByteView wadData, const MapLimits& limits, const MapWadLimits& wadLimits,
                               const std::vector<std::string>& maintainerKeys) {
  MapReport report;
  try {
    report.wad = MapWad::decode(wadData, wadLimits);
  } catch (const std::exception& e) {
    report.issues.push_back(MapIssue::error("", e.what()));
    return report;
  }
  // The decoded folder moves into the report rather than being copied.
  return checkFolder(std::move(report), limits, wadLimits, maintainerKeys);
}

MapReport MapValidation::check(const MapWad& wad, const MapLimits& limits, const MapWadLimits& wadLimits,
                               const std::vector<std::string>& maintainerKeys) {
  MapReport report;
  report.wad = wad;
  return checkFolder(std::move(report), limits, wadLimits, maintainerKeys);
}

}  // namespace tavik
