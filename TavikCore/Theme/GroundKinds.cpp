#include "TavikCore/Theme/GroundKinds.h"

#include "TavikCore/Theme/MapTheme.h"
#include "TavikCore/Theme/ThemeFields.h"
#include "TavikCore/Theme/ThemeReading.h"

namespace tavik {

namespace {

using R = ThemeReading;

GroundKinds::Picture readPicture(JSONFields& fields, const MapTheme::TextureNames& textures) {
  GroundKinds::Picture picture;
  auto texture = ThemeFields::texture(fields, "texture", textures);
  if (!texture) throw MapDecodeError(fields.at("texture"), "is needed: the picture");
  picture.texture = std::move(*texture);
  picture.normal = ThemeFields::texture(fields, "normal", textures);
  picture.tile = ThemeFields::ranged(fields, "tile", 0.25, 100).value_or(2);
  return picture;
}

std::vector<GroundKinds::Picture> readPictureList(const JSONValue& value, const std::string& path,
                                                  const MapTheme::TextureNames& textures,
                                                  std::vector<MapIssue>& issues) {
  const JSONArray& list = JSONValue::array(value, path);
  if (list.empty() || list.size() > GroundKinds::mostPictures)
    throw MapDecodeError(path, "has " + std::to_string(list.size()) + " pictures; 1 to " +
                                   std::to_string(GroundKinds::mostPictures));
  std::vector<GroundKinds::Picture> pictures;
  for (std::size_t i = 0; i < list.size(); ++i) {
    JSONFields fields(list[i], JSONValue::elementPath(path, i));
    auto picture = readPicture(fields, textures);
    picture.share = ThemeFields::ranged(fields, "share", 0, 1).value_or(1);
    for (const auto& key : fields.unknownKeys())
      issues.push_back(R::warningAt(fields.at(key), "isn't a field of a ground picture; it's ignored"));
    pictures.push_back(std::move(picture));
  }
  if (std::none_of(pictures.begin(), pictures.end(), [](const auto& p) { return p.share > 0; }))
    throw MapDecodeError(path, "every picture's share is 0: give at least one a share");
  return pictures;
}

void readTint(JSONFields& fields, GroundKinds::Look& look, std::vector<MapIssue>& issues) {
  ThemeFields::object(fields, "tint", issues, [&](JSONFields& tint) {
    look.tint = ThemeFields::colour(tint, "color");
    if (!look.tint)
      throw MapDecodeError(tint.at("color"), "is needed: the colour its patches are shaded toward");
    look.tintAmount = ThemeFields::ranged(tint, "amount", 0, 1).value_or(0.3);
  });
}

GroundKinds::Look readLook(GroundKinds::Kind kind, JSONFields& fields, const MapTheme::TextureNames& textures,
                           std::vector<MapIssue>& issues) {
  GroundKinds::Look look;
  // Warnings of the pictures and the tint stand before those of the kind's own keys.
  if (const JSONValue* list = fields.find("pictures"))
    look.pictures = readPictureList(*list, fields.at("pictures"), textures, issues);
  else
    look.pictures.push_back(readPicture(fields, textures));
  look.contrast = ThemeFields::ranged(fields, "contrast", 0, 3).value_or(1);
  look.own = ThemeFields::ranged(fields, "own", 0, 1).value_or(0);
  look.bump = ThemeFields::ranged(fields, "bump", 0, 3).value_or(1);
  look.patches = ThemeFields::ranged(fields, "patches", 2, 2000).value_or(30);
  readTint(fields, look, issues);
  if (kind == GroundKinds::Kind::rock) {
    look.from = ThemeFields::ranged(fields, "from", 1, 89).value_or(44);
    look.blend = ThemeFields::ranged(fields, "blend", 0.5, 30).value_or(8);
  }
  for (const auto& key : fields.unknownKeys())
    issues.push_back(R::warningAt(fields.at(key), "isn't a field of a kind of ground; it's ignored"));
  return look;
}

GroundKinds readKindsObject(const JSONObject& object, const std::string& path,
                            const MapTheme::TextureNames& textures, std::vector<MapIssue>& issues) {
  GroundKinds kinds;
  std::size_t pictures = 0;
  for (const auto* member : R::membersByKey(object)) {
    const std::string at = path + "." + member->key;
    const auto kind = GroundKinds::kind(member->key);
    if (!kind) {
      issues.push_back(R::warningAt(
          at, "isn't a kind of ground (" + R::joined(GroundKinds::rawValues) + "); it's ignored"));
      continue;
    }
    if (member->value.isNull()) continue;  // null counts as absent
    JSONFields fields(member->value, at);
    auto look = readLook(*kind, fields, textures, issues);
    pictures += look.pictures.size();
    kinds.looks[*kind] = std::move(look);
  }
  if (pictures > GroundKinds::mostInAll)
    throw MapDecodeError(path, "names " + std::to_string(pictures) + " pictures; at most " +
                                   std::to_string(GroundKinds::mostInAll) + " in all");
  return kinds;
}

}  // namespace

std::optional<GroundKinds::Kind> GroundKinds::kind(std::string_view raw) {
  return R::caseNamed<Kind>(rawValues, raw);
}

std::vector<std::string> GroundKinds::Look::textures() const {
  std::vector<std::string> out;
  for (const auto& picture : pictures) {
    out.push_back(picture.texture);
    if (picture.normal) out.push_back(*picture.normal);
  }
  return out;
}

GroundKinds GroundKinds::over(const std::optional<GroundKinds>& base) const {
  if (none) return *this;
  GroundKinds out;
  if (base && !base->none) out.looks = base->looks;
  for (const auto& [kind, look] : looks) out.looks[kind] = look;
  return out;
}

std::vector<std::string> GroundKinds::textures() const {
  std::vector<std::string> out;
  for (Kind kind : allCases) {
    auto found = looks.find(kind);
    if (found == looks.end()) continue;
    for (auto& name : found->second.textures()) out.push_back(std::move(name));
  }
  return out;
}

std::optional<GroundKinds> MapTheme::readGroundKinds(JSONFields& ground, const TextureNames& textures,
                                                     std::vector<MapIssue>& issues) {
  const JSONValue* value = ground.find("kinds");
  if (!value) return std::nullopt;
  const std::string path = ground.at("kinds");
  if (const std::string* text = value->asString()) {
    if (*text == "none") return GroundKinds({}, true);
    throw MapDecodeError(path, R::quoted(*text) + " isn't \"none\" or an object of kinds");
  }
  const JSONObject* object = value->asObject();
  if (!object) throw MapDecodeError(path, "must be \"none\" or an object of kinds");
  return readKindsObject(*object, path, textures, issues);
}

}  // namespace tavik
