#include "TavikCore/Theme/BuildPhotos.h"

#include "TavikCore/Theme/MapTheme.h"
#include "TavikCore/Theme/ThemeFields.h"
#include "TavikCore/Theme/ThemeReading.h"

namespace tavik {

namespace {

using R = ThemeReading;

BuildPhoto readPhoto(JSONFields& fields) {
  BuildPhoto photo;
  photo.tile = ThemeFields::ranged(fields, "tile", 0.1, 50).value_or(2);
  photo.contrast = ThemeFields::ranged(fields, "contrast", 0, 3).value_or(1);
  photo.chroma = ThemeFields::ranged(fields, "chroma", 0, 1).value_or(0.5);
  photo.bump = ThemeFields::ranged(fields, "bump", 0, 3).value_or(1);
  return photo;
}

std::map<std::string, BuildPhoto> readMaterials(JSONFields& build, std::vector<MapIssue>& issues) {
  std::map<std::string, BuildPhoto> materials;
  const JSONValue* value = build.find("materials");
  if (!value) return materials;
  const std::string path = build.at("materials");
  for (const auto* member : R::membersByKey(R::objectAt(*value, path))) {
    const std::string at = path + "." + member->key;
    if (!R::isOneOf(BuildPhotos::materialNames, member->key))
      throw MapDecodeError(at, "isn't a building material (" + R::joined(BuildPhotos::materialNames) + ")");
    if (member->value.isNull()) continue;  // null counts as absent
    JSONFields fields(member->value, at);
    materials[member->key] = readPhoto(fields);
    for (const auto& key : fields.unknownKeys())
      issues.push_back(
          R::warningAt(fields.at(key), "isn't a field of a building material's photograph; it's ignored"));
  }
  return materials;
}

}  // namespace

std::optional<BuildPhotos> MapTheme::readBuildPhotos(JSONFields& shading, std::vector<MapIssue>& issues) {
  const JSONValue* value = shading.find("build");
  if (!value) return std::nullopt;
  JSONFields build(*value, shading.at("build"));
  BuildPhotos photos;
  auto atlas = ThemeFields::buildPhoto(build, "photos");
  if (!atlas) throw MapDecodeError(build.at("photos"), "is needed: the atlas of the materials' photographs");
  photos.photos = std::move(*atlas);
  photos.normals = ThemeFields::buildPhoto(build, "normals");
  photos.materials = readMaterials(build, issues);
  for (const auto& key : build.unknownKeys())
    issues.push_back(R::warningAt(build.at(key), "isn't a field of shading.build; it's ignored"));
  return photos;
}

}  // namespace tavik
