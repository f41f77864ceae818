#include <algorithm>

#include "TavikCore/Container/MapWad.h"
#include "TavikFoundation/Text/AsciiText.h"

namespace tavik {

namespace {

using Case = MapWad::Kind::Case;

constexpr std::array<Case, 20> topKinds = {
    Case::map,        Case::theme,      Case::props,        Case::materials,    Case::cast,
    Case::preview,    Case::signatures, Case::heights,      Case::roadside,     Case::villages,
    Case::life,       Case::structures, Case::landmarks,    Case::cityKit,      Case::signs,
    Case::viewpoints, Case::chart,      Case::chartPicture, Case::chartPicture, Case::crowds};

constexpr const char* notPartOfAMap =
    "isn't part of a map: a map holds map.json, theme.json, props.json, materials.json, cast.json, "
    "preview.png, "
    "signatures.json, heights.png, roadside.json, villages.json, life.json, structures.json, landmarks.json, "
    "city-kit.json, signs.json, viewpoints.json, chart.json, chart.png or chart.jpg, crowds.json, "
    "models/<name>.obj (and its .far.obj, .mid.obj, .distant.obj and .hi.obj), textures/<name>.png, "
    "skins/<name>.json, scenes/<name>.json and billboards/<name>.jpg or .png (names of a–z, 0–9, - and _)";

std::optional<MapWad::Kind> named(Case kind, std::string_view file,
                                  std::initializer_list<std::string_view> endings) {
  for (auto ending : endings) {
    if (!file.ends_with(ending)) continue;
    std::string_view name = file.substr(0, file.size() - ending.size());
    if (!MapWad::isName(name)) return std::nullopt;
    return MapWad::Kind{kind, std::string(name)};
  }
  return std::nullopt;
}

std::optional<MapWad::Kind> model(std::string_view file) {
  if (!file.ends_with(".obj")) return std::nullopt;
  std::string_view stem = file.substr(0, file.size() - 4);
  MapWad::ModelLevel level = MapWad::ModelLevel::near;
  for (auto candidate : {MapWad::ModelLevel::far, MapWad::ModelLevel::mid, MapWad::ModelLevel::distant,
                         MapWad::ModelLevel::hi}) {
    if (stem.ends_with(MapWad::rawValue(candidate))) {
      stem.remove_suffix(MapWad::rawValue(candidate).size());
      level = candidate;
      break;
    }
  }
  if (!MapWad::isName(stem)) return std::nullopt;
  return MapWad::Kind{Case::model, std::string(stem), level};
}

}  // namespace

std::string_view MapWad::rawValue(ModelLevel level) {
  switch (level) {
    case ModelLevel::near:
      return "";
    case ModelLevel::far:
      return ".far";
    case ModelLevel::mid:
      return ".mid";
    case ModelLevel::distant:
      return ".distant";
    case ModelLevel::hi:
      return ".hi";
  }
  return "";
}

std::optional<MapWad::ModelLevel> MapWad::modelLevel(std::string_view raw) {
  for (auto level : allModelLevels)
    if (rawValue(level) == raw) return level;
  return std::nullopt;
}

bool MapWad::isName(std::string_view text) {
  if (text.empty() || text.size() > 64 || text[0] == '-' || text[0] == '_') return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::optional<MapWad::Kind> MapWad::kind(std::string_view path) {
  for (std::size_t i = 0; i < topFiles.size(); ++i)
    if (path == topFiles[i]) return Kind{topKinds[i], {}};
  auto slash = path.find('/');
  if (slash == std::string_view::npos || path.find('/', slash + 1) != std::string_view::npos)
    return std::nullopt;
  std::string_view folder = path.substr(0, slash);
  std::string_view file = path.substr(slash + 1);
  if (folder == "models") return model(file);
  if (folder == "textures") return named(Case::texture, file, {".png"});
  if (folder == "skins") return named(Case::skin, file, {".json"});
  if (folder == "scenes") return named(Case::scene, file, {".json"});
  if (folder == "billboards") return named(Case::billboard, file, {".jpg", ".png"});
  return std::nullopt;
}

std::optional<std::string> MapWad::pathProblem(std::string_view path) {
  if (kind(path)) return std::nullopt;
  std::string lower = asciiLower(path);
  if (lower != path && kind(lower)) return "names are lower case: " + lower;
  return std::string(notPartOfAMap);
}

std::string MapWad::family(std::string_view modelName) {
  return std::string(modelName.substr(0, modelName.find("--")));
}

bool MapWad::isSkipped(std::string_view path) {
  if (MapZip::isSkipped(path)) return true;
  if (std::find(toolFiles.begin(), toolFiles.end(), path) != toolFiles.end()) return true;
  return path == makersFolder || path.starts_with(std::string(makersFolder) + "/");
}

}  // namespace tavik
