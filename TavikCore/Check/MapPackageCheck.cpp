// The check of a signed .tavikmap package: its map.json, that its lumps are
// exactly those map.json names, its signatures, then the rule checks.
#include <algorithm>

#include "TavikCore/Check/MapValidation.h"
#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {

namespace {

const std::string unsignedAdvice =
    "Fine for trying it on your own device; sign it (`tavik map sign`) before sharing.";

Bytes digestOf(ByteView bytes) {
  auto digest = crypto::sha256(bytes);
  return Bytes(digest.begin(), digest.end());
}

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return text;
}

// Packaged lumps that map.json doesn't name, then every named lump against
// its entry; city lumps that match are checked as cities.
void checkLumps(const MapPackage& package, const MapFile& file, const MapLimits& limits,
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
    auto found = package.lumps.find(entry.name);
    if (found == package.lumps.end()) {
      issues.push_back(MapIssue::error(path, "the package has no " + entry.name));
      continue;
    }
    const Bytes& bytes = found->second;
    if (static_cast<std::int64_t>(bytes.size()) != entry.bytes ||
        hex(digestOf(bytes)) != lowered(entry.sha256)) {
      issues.push_back(MapIssue::error(
          path, entry.name + " has been changed or damaged: its size or SHA-256 isn't what map.json says"));
      continue;
    }
    if (entry.kind == "city") {
      auto city = MapValidation::cityIssues(bytes, entry.name, limits);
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

}  // namespace

MapReport MapValidation::check(const MapPackage& package, const MapLimits& limits, bool bundled,
                               const std::vector<std::string>& maintainerKeys) {
  MapReport report;
  report.contentHash = digestOf(package.mapJSON);
  report.package = package;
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
  report.canonical = file.canonicalData() == package.mapJSON;
  if (!report.canonical)
    report.issues.push_back(MapIssue::warning(
        "map.json",
        "isn't in canonical form (RFC 8785). That's allowed, and the map's ID is the hash of the bytes as "
        "they are; but `tavik map pack` would re-save it, with a new ID."));
  checkLumps(package, file, limits, report.issues);
  checkSignatures(package, file, maintainerKeys, report);
  auto result =
      validate(file, report.contentHash, limits, bundled, report.checkedByTavik, std::nullopt, std::nullopt);
  report.issues.insert(report.issues.end(), std::make_move_iterator(result.issues.begin()),
                       std::make_move_iterator(result.issues.end()));
  report.routes = std::move(result.routes);
  return report;
}

}  // namespace tavik
