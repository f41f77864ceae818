// The check of a signed .tavikmap package: its map.json, that its lumps are
// exactly those map.json names, its signatures, then the rule checks.
#include <algorithm>
#include <future>

#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/Container/ParallelEach.h"
#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikFoundation/Text/AsciiText.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {

namespace {

const std::string unsignedAdvice =
    "Fine for trying it on your own device; sign it (`tavik map sign`) before sharing.";

Bytes digestOf(ByteView bytes) {
  auto digest = crypto::sha256(bytes);
  return Bytes(digest.begin(), digest.end());
}

// What each packaged lump shows on its own: its SHA-256 and, in case
// map.json says it is a city, the city's issues. These need nothing of
// map.json, so they are worked out side by side while it is read.
struct LumpFindings {
  std::vector<std::string> digests;               // in the package's name order
  std::vector<std::vector<MapIssue>> cityIssues;  // likewise
};

LumpFindings findLumps(const MapPackage& package, const MapLimits& limits) {
  std::vector<const std::pair<const std::string, Bytes>*> lumps;
  std::size_t work = 0;
  for (const auto& lump : package.lumps) {
    lumps.push_back(&lump);
    work += lump.second.size();
  }
  LumpFindings found;
  found.digests.resize(lumps.size());
  found.cityIssues.resize(lumps.size());
  // Each lump is two jobs, its digest and its city check, so a big city
  // doesn't wait for the hashing of the lumps beside it.
  parallelEach(2 * lumps.size(), work, [&](std::size_t job) {
    const auto& [name, bytes] = *lumps[job / 2];
    if (job % 2 == 0)
      found.digests[job / 2] = hex(digestOf(bytes));
    else
      found.cityIssues[job / 2] = MapValidation::cityIssues(bytes, name, limits);
  });
  return found;
}

// Packaged lumps that map.json doesn't name, then every named lump against
// its entry; city lumps that match are checked as cities.
void checkLumps(const MapPackage& package, const MapFile& file, LumpFindings& found,
                std::vector<MapIssue>& issues) {
  std::set<std::string> named;
  for (const auto& lump : file.world.lumps) named.insert(lump.name);
  for (const auto& [name, bytes] : package.lumps)  // std::map: sorted by name
    if (!named.contains(name))
      issues.push_back(MapIssue::error(
          name, "is in the package but not named in world.lumps, so the map's ID doesn't cover it"));
  for (std::size_t i = 0; i < file.world.lumps.size(); ++i) {
    const auto& entry = file.world.lumps[i];
    auto path = "world.lumps[" + std::to_string(i) + "]";
    auto lump = package.lumps.find(entry.name);
    if (lump == package.lumps.end()) {
      issues.push_back(MapIssue::error(path, "the package has no " + entry.name));
      continue;
    }
    auto index = static_cast<std::size_t>(std::distance(package.lumps.begin(), lump));
    if (static_cast<std::int64_t>(lump->second.size()) != entry.bytes ||
        found.digests[index] != asciiLower(entry.sha256)) {
      issues.push_back(MapIssue::error(
          path, entry.name + " has been changed or damaged: its size or SHA-256 isn't what map.json says"));
      continue;
    }
    if (entry.kind == "city") {
      // A lump named twice as a city is reported twice, as before.
      const auto& city = found.cityIssues[index];
      issues.insert(issues.end(), city.begin(), city.end());
    }
  }
}

// Fills signedBy, endorsedBy and checkedByTavik and files the signature issues.
void checkSignatures(const MapPackage& package, const MapFile& file,
                     const std::vector<std::string>& maintainerKeys, MapReport& report) {
  auto split = package.signatureCheck();
  for (const auto& bad : split.bad)
    report.issues.push_back(MapIssue::error(
        "signatures.json", "the signature by " + Identity::shortID(bad.key) +
                               " doesn't match this map: it was changed after it was signed"));
  auto authorKey = file.author.key ? bytesFromHex(*file.author.key) : std::nullopt;
  if (authorKey) {
    if (std::any_of(split.good.begin(), split.good.end(), [&](const auto& s) { return s.key == *authorKey; }))
      report.signedBy = *authorKey;
    else
      report.issues.push_back(MapIssue::warning(
          "signatures.json",
          "unsigned: map.json names the author's key, but there's no signature from it. " + unsignedAdvice));
  } else {
    report.issues.push_back(MapIssue::warning("author.key", "unsigned: no author key. " + unsignedAdvice));
  }
  for (const auto& good : split.good) {
    if (good.key != report.signedBy) report.endorsedBy.push_back(good.key);
    if (std::find(maintainerKeys.begin(), maintainerKeys.end(), hex(good.key)) != maintainerKeys.end())
      report.checkedByTavik = true;
  }
}

// The check of the package the report holds already.
MapReport checkPackage(MapReport report, const MapLimits& limits, bool bundled,
                       const std::vector<std::string>& maintainerKeys) {
  const MapPackage& package = *report.package;
  // The lumps go on beside everything else; only their issues wait for map.json.
  auto lumps = std::async(std::launch::async, [&] { return findLumps(package, limits); });
  report.contentHash = digestOf(package.mapJSON);
  std::vector<MapIssue> warnings;
  try {
    report.file = MapFile::fromData(package.mapJSON, warnings);
  } catch (const MapDecodeError& e) {
    report.issues.push_back(MapIssue::error(e.path, e.message));
    return report;
  } catch (const std::exception& e) {
    report.issues.push_back(MapIssue::error("map.json", e.what()));
    return report;
  }
  report.issues = std::move(warnings);
  const MapFile& file = *report.file;
  if (file.format != MapFile::currentFormat) {
    report.issues.push_back(MapIssue::error(
        "format", "a .tavikmap package holds a format 1 map; format " + std::to_string(file.format) +
                      " maps are .tavikwad files (a zip of the map's folder: AGENTS.md)"));
    return report;
  }
  // Whether map.json is canonical needs nothing else either.
  auto canonical = std::async(std::launch::async, [&] { return file.canonicalData() == package.mapJSON; });
  std::vector<MapIssue> signatureIssues;
  std::swap(signatureIssues, report.issues);
  checkSignatures(package, file, maintainerKeys, report);
  std::swap(signatureIssues, report.issues);
  auto result = MapValidation::validate(file, report.contentHash, limits, bundled, report.checkedByTavik,
                                        std::nullopt, std::nullopt);
  // The issues in the order of one stage after the other.
  report.canonical = canonical.get();
  if (!report.canonical)
    report.issues.push_back(MapIssue::warning(
        "map.json",
        "isn't in canonical form (RFC 8785). That's allowed, and the map's ID is the hash of the bytes as "
        "they are; but `tavik map pack` would re-save it, with a new ID."));
  auto found = lumps.get();
  checkLumps(package, file, found, report.issues);
  for (auto* more : {&signatureIssues, &result.issues})
    report.issues.insert(report.issues.end(), std::make_move_iterator(more->begin()),
                         std::make_move_iterator(more->end()));
  report.routes = std::move(result.routes);
  return report;
}

}  // namespace

MapReport MapValidation::check(ByteView data, const MapLimits& limits, bool bundled,
                               const std::vector<std::string>& maintainerKeys) {
  MapReport report;
  try {
    report.package = MapPackage::decode(data, limits);
  } catch (const std::exception& e) {
    return MapReport::failure(MapIssue::error("", e.what()));
  }
  // The decoded package moves into the report rather than being copied.
  return checkPackage(std::move(report), limits, bundled, maintainerKeys);
}

MapReport MapValidation::check(const MapPackage& package, const MapLimits& limits, bool bundled,
                               const std::vector<std::string>& maintainerKeys) {
  MapReport report;
  report.package = package;
  return checkPackage(std::move(report), limits, bundled, maintainerKeys);
}

}  // namespace tavik
