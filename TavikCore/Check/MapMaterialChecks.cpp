// The folder check's materials stage: materials.json against the folder's
// textures, and projected looks the game would not draw as written.
#include <exception>

#include "TavikCore/Check/MapFolderStages.h"
#include "TavikCore/Container/PNGHeader.h"
#include "TavikCore/Models/ModelMaterials.h"
#include "TavikCore/Models/QuotedName.h"

namespace tavik {

namespace {

using Material = ModelMaterials::Material;
using Look = ModelMaterials::Look;

void checkPicture(const MapWad& wad, const MapFolderStages::Folder& folder, const MapReport& report,
                  const std::string& path, const std::optional<std::string>& value,
                  std::vector<MapIssue>& issues) {
  if (!value || value->starts_with(ModelMaterials::basePrefix)) return;
  if (!folder.textures.contains(*value)) {
    issues.push_back(
        MapIssue::error(path, quotedName(*value) + " isn't in textures/ (or Tavik's own, base:<name>.png)"));
    return;
  }
  auto width = report.textures.find(*value);
  if (width == report.textures.end()) return;  // the picture's own fault is filed already
  auto size = PNGHeader::size(wad.files.at("textures/" + *value));
  if (size && width->second != size->height)
    issues.push_back(MapIssue::error(path, quotedName(*value) + " is " + std::to_string(width->second) +
                                               "\u00d7" + std::to_string(size->height) +
                                               " px: only a sky picture may be wider than it's tall"));
}

void checkProjection(const std::string& name, const Material& material, std::vector<MapIssue>& issues) {
  if (!material.project) return;
  auto component = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
  auto look = ModelMaterials::look(component);
  auto path = "materials.json " + name;
  if (look != Look::plain && look != Look::sway && look != Look::drape)
    issues.push_back(MapIssue::warning(
        path + ".project", std::string(ModelMaterials::rawValue(look)) +
                               " faces aren't drawn in a projected texture (only plain, drape and "
                               "sway faces are): they keep their colours"));
  if (look == Look::sway && material.project->space == ModelMaterials::Projection::Space::box)
    issues.push_back(MapIssue::warning(path + ".project",
                                       "sway faces carry the wind's weights in their vt: lay their picture "
                                       "with \"project\": \"world\" (box isn't drawn on them)"));
  if (ModelMaterials::isTint(component) && material.project->own)
    issues.push_back(MapIssue::warning(path + ".own",
                                       "a tint takes each copy's colour: the picture's own colours it only "
                                       "where the game sets none"));
}

}  // namespace

void MapFolderStages::materials(const MapWad& wad, const Folder& folder, const MapWadLimits& limits,
                                MapReport& report) {
  auto found = wad.files.find("materials.json");
  if (found == wad.files.end()) return;
  auto& issues = report.issues;
  ModelMaterials book;
  try {
    book = ModelMaterials::read(found->second);
  } catch (const std::exception& e) {
    issues.push_back(MapIssue::error("materials.json", e.what()));
    return;
  }
  if (static_cast<std::int64_t>(book.materials.size()) > limits.materials)
    issues.push_back(
        MapIssue::error("materials.json", "at most " + std::to_string(limits.materials) + " materials"));
  auto looks = book.worldLooks().size();
  if (looks > ModelMaterials::worldLooksLimit)
    issues.push_back(MapIssue::warning(
        "materials.json", std::to_string(looks) + " looks laid by \"project\": \"world\": only the first " +
                              std::to_string(ModelMaterials::worldLooksLimit) +
                              " (by material name) are drawn, the rest in their colours"));
  for (const auto& [name, material] : book.materials) {
    auto path = "materials.json " + name;
    checkPicture(wad, folder, report, path + ".texture", material.texture, issues);
    if (material.project)
      checkPicture(wad, folder, report, path + ".normal", material.project->normal, issues);
    checkProjection(name, material, issues);
  }
}

}  // namespace tavik
