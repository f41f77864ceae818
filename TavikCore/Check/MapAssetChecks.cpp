// The folder check's stages over its visual assets: the theme, skins and
// cast, models with their levels of detail, textures and billboard pictures
// (measured from their headers only) and the preview picture.
#include <algorithm>

#include "TavikCore/Check/MapFolderStages.h"
#include "TavikCore/Container/MapTextureBudget.h"
#include "TavikCore/Container/PNGHeader.h"
#include "TavikCore/Container/ParallelEach.h"
#include "TavikCore/Container/PictureHeader.h"
#include "TavikCore/Models/OBJModel.h"
#include "TavikCore/Roster/MapCastRider.h"
#include "TavikFoundation/Text/DigitGrouping.h"

namespace tavik {

namespace {

using Level = MapWad::ModelLevel;

void append(std::vector<MapIssue>& issues, std::vector<MapIssue> more) {
  issues.insert(issues.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

std::string quoted(const std::string& name) {
  return "\u201C" + name + "\u201D";
}

OBJLimits objLimits(Level level) {
  OBJLimits limits;
  limits.triangles = level == Level::near || level == Level::hi ? 50'000 : 5'000;
  return limits;
}

std::string modelPath(const std::string& name, Level level) {
  return "models/" + name + std::string(MapWad::rawValue(level)) + ".obj";
}

void recordModel(const std::string& name, Level level, std::int64_t triangles, MapReport& report) {
  switch (level) {
    case Level::near:
      report.triangles[name] = triangles;
      break;
    case Level::far:
      report.farTriangles[name] = triangles;
      break;
    case Level::mid:
    case Level::distant:
      report.lighterTriangles[name + std::string(MapWad::rawValue(level))] = triangles;
      break;
    case Level::hi:
      report.hiTriangles[name] = triangles;
      break;
  }
}

// What the reads show, recorded in name and level order, as one reader
// after another would.
void recordModels(std::vector<MapFolderStages::ModelRead>& reads, MapReport& report,
                  MapFolderStages::Shapes& shapes) {
  for (auto& read : reads) {
    if (read.issue) {
      report.issues.push_back(std::move(*read.issue));
      continue;
    }
    recordModel(read.name, read.level, read.triangles, report);
    if (read.shape) shapes.emplace(read.name, *read.shape);
  }
}

void lighterWithoutMain(const MapFolderStages::Folder& folder, std::vector<MapIssue>& issues) {
  for (const auto& [name, levels] : folder.modelLevels) {
    if (levels.contains(Level::near)) continue;
    std::vector<Level> sorted(levels.begin(), levels.end());
    std::sort(sorted.begin(), sorted.end(),
              [](Level a, Level b) { return MapWad::rawValue(a) < MapWad::rawValue(b); });
    for (auto level : sorted)
      issues.push_back(MapIssue::error(modelPath(name, level),
                                       (level == Level::hi ? "is the most detailed version of models/"
                                                           : "is a lighter version of models/") +
                                           name + ".obj, which isn't there"));
  }
}

bool namesPlantModel(const std::optional<MapTheme>& theme) {
  return theme && std::any_of(theme->plants.begin(), theme->plants.end(),
                              [](const auto& plant) { return plant.second.has_value(); });
}

void placedNowhere(const MapWad& wad, const MapFolderStages::Folder& folder, MapReport& report) {
  static constexpr std::array<const char*, 7> placers = {"props.json", "landmarks.json",  "city-kit.json",
                                                         "life.json",  "viewpoints.json", "villages.json",
                                                         "crowds.json"};
  bool placed =
      std::any_of(placers.begin(), placers.end(), [&](const char* p) { return wad.files.contains(p); });
  if (!folder.modelLevels.empty() && !placed && folder.scenes.empty() && !namesPlantModel(report.theme))
    report.issues.push_back(
        MapIssue::warning("models", "nothing places these models: props.json puts them on the map"));
}

// The names the theme lays anywhere but in a sky slot.
std::set<std::string> besidesSky(const std::optional<MapTheme>& theme) {
  if (!theme) return {};
  MapTheme rest = *theme;
  rest.sky.texture.reset();
  for (auto& zone : rest.zones) zone.look.sky.texture.reset();
  return rest.textures();
}

std::int64_t checkTextures(const MapWad& wad, const MapFolderStages::Folder& folder, MapReport& report) {
  auto ground = report.theme ? report.theme->groundTextures() : std::set<std::string>{};
  auto sky = report.theme ? report.theme->skyTextures() : std::set<std::string>{};
  auto elsewhere = besidesSky(report.theme);
  std::int64_t decoded = 0;
  for (const auto& name : folder.textures) {
    auto path = "textures/" + name;
    auto size = PNGHeader::size(wad.files.at(path));
    if (!size) {
      report.issues.push_back(MapIssue::error(path, "isn't a PNG"));
      continue;
    }
    if (auto problem =
            MapTextureBudget::problem(size->width, size->height, ground.contains(name), sky.contains(name))) {
      report.issues.push_back(MapIssue::error(path, *problem));
      continue;
    }
    if (size->width != size->height && elsewhere.contains(name)) {
      report.issues.push_back(MapIssue::error(
          path,
          "is " + std::to_string(size->width) + "\u00D7" + std::to_string(size->height) +
              " px: it's a sky picture, so it can't be the ground's or the road's too (those are square)"));
      continue;
    }
    report.textures[name] = size->width;
    decoded += size->width * size->height * 4;
  }
  return decoded;
}

std::int64_t checkBillboards(const MapWad& wad, const MapFolderStages::Folder& folder,
                             std::vector<MapIssue>& issues) {
  std::int64_t decoded = 0;
  for (const auto& name : folder.billboards) {
    auto path = "billboards/" + name;
    auto size = PictureHeader::size(wad.files.at(path));
    if (!size) {
      issues.push_back(MapIssue::error(path, "isn't a JPEG or a PNG"));
      continue;
    }
    if (auto problem = MapTextureBudget::pictureProblem(size->width, size->height)) {
      issues.push_back(MapIssue::error(path, *problem));
      continue;
    }
    decoded += size->width * size->height * 4;
  }
  return decoded;
}

}  // namespace

MapFolderStages::Folder MapFolderStages::folderOf(const std::vector<std::string>& sortedPaths) {
  using Case = MapWad::Kind::Case;
  Folder folder;
  for (const auto& path : sortedPaths) {
    auto kind = MapWad::kind(path);
    if (!kind) continue;  // reported with the paths
    switch (kind->kind) {
      case Case::model:
        folder.modelLevels[kind->name].insert(kind->level);
        break;
      case Case::texture:  // pictures are named with their extension
        folder.textures.insert(path.substr(path.find('/') + 1));
        break;
      case Case::skin:
        folder.skins.insert(kind->name);
        break;
      case Case::scene:
        folder.scenes.insert(kind->name);
        break;
      case Case::billboard:
        folder.billboards.insert(path.substr(path.find('/') + 1));
        break;
      default:
        break;
    }
  }
  return folder;
}

void MapFolderStages::theme(const MapWad& wad, const Folder& folder, MapReport& report) {
  auto found = wad.files.find("theme.json");
  if (found == wad.files.end()) return;
  MapTheme::RouteIDs routes;
  for (const auto& route : report.file->routes) routes.insert(route.id);
  auto read = MapTheme::read(found->second, folder.textures, routes, "theme.json");
  report.theme = std::move(read.theme);
  append(report.issues, std::move(read.issues));
}

void MapFolderStages::skins(const MapWad& wad, const Folder& folder, const MapWadLimits& limits,
                            MapReport& report) {
  auto count = static_cast<std::int64_t>(folder.skins.size());
  if (count > limits.skins)
    report.issues.push_back(MapIssue::error("skins", "at most " + std::to_string(limits.skins) +
                                                         " skins; this map has " + std::to_string(count)));
  for (const auto& id : folder.skins) {
    auto read = MapSkin::read(wad.files.at("skins/" + id + ".json"), id, folder.textures, limits);
    if (read.skin) report.skins.emplace(id, std::move(*read.skin));
    append(report.issues, std::move(read.issues));
  }
  auto cast = wad.files.find("cast.json");
  if (cast == wad.files.end()) return;
  auto read = MapCastRider::read(cast->second, folder.skins, limits);
  report.cast = std::move(read.riders);
  append(report.issues, std::move(read.issues));
}

std::vector<MapFolderStages::ModelRead> MapFolderStages::readModels(const MapWad& wad, const Folder& folder) {
  std::vector<ModelRead> reads;
  std::size_t work = 0;
  for (const auto& [name, levels] : folder.modelLevels)
    for (auto level : MapWad::allModelLevels) {
      if (!levels.contains(level)) continue;
      ModelRead read;
      read.name = name;
      read.level = level;
      read.path = modelPath(name, level);
      work += wad.files.at(read.path).size();
      reads.push_back(std::move(read));
    }
  parallelEach(reads.size(), work, [&](std::size_t i) {
    ModelRead& read = reads[i];
    try {
      auto model = OBJModel::read(wad.files.at(read.path), objLimits(read.level));
      read.triangles = model.triangles();
      if (read.level == Level::near) read.shape = ModelGround::shape(model);
    } catch (const OBJError& e) {
      read.issue = MapIssue::error(read.path, e.description());
    } catch (const std::exception& e) {
      read.issue = MapIssue::error(read.path, e.what());
    }
  });
  return reads;
}

void MapFolderStages::models(const MapWad& wad, const Folder& folder, const MapWadLimits& limits,
                             MapReport& report, Shapes& shapes) {
  models(wad, folder, limits, report, shapes, readModels(wad, folder));
}

void MapFolderStages::models(const MapWad& wad, const Folder& folder, const MapWadLimits& limits,
                             MapReport& report, Shapes& shapes, std::vector<ModelRead> reads) {
  std::set<std::string> families;
  for (const auto& [name, levels] : folder.modelLevels) families.insert(MapWad::family(name));
  report.modelFamilies = static_cast<std::int64_t>(families.size());
  if (report.modelFamilies > limits.models)
    report.issues.push_back(MapIssue::error(
        "models", "at most " + std::to_string(limits.models) +
                      " models (a model's lighter versions and its bakes for routes, <name>--<route>, count "
                      "with it); this map has " +
                      std::to_string(report.modelFamilies)));
  lighterWithoutMain(folder, report.issues);
  for (const auto& [name, levels] : folder.modelLevels)
    if (levels.contains(Level::near)) report.models.push_back(name);
  recordModels(reads, report, shapes);
  if (report.theme)
    for (const auto& [kind, model] : report.theme->plants)
      if (model && !std::binary_search(report.models.begin(), report.models.end(), *model))
        report.issues.push_back(
            MapIssue::error("theme.json plants." + kind, quoted(*model) + " isn't in models/"));
  placedNowhere(wad, folder, report);
}

void MapFolderStages::pictures(const MapWad& wad, const Folder& folder, const MapWadLimits& limits,
                               MapReport& report) {
  auto tooMany = [&](const char* path, const char* what, std::size_t count) {
    if (static_cast<std::int64_t>(count) > limits.textures)
      report.issues.push_back(MapIssue::error(path, "at most " + std::to_string(limits.textures) + " " +
                                                        what + "; this map has " + std::to_string(count)));
  };
  tooMany("textures", "textures", folder.textures.size());
  auto decoded = checkTextures(wad, folder, report);
  tooMany("billboards", "pictures", folder.billboards.size());
  decoded += checkBillboards(wad, folder, report.issues);
  constexpr std::int64_t mb = 1'048'576;
  if (decoded > limits.textureBytes)
    report.issues.push_back(
        MapIssue::error("textures", "they take " + DigitGrouping::format(decoded / mb) +
                                        " MB decoded (with the billboards' pictures); at most " +
                                        DigitGrouping::format(limits.textureBytes / mb) + " MB"));
}

void MapFolderStages::preview(const MapWad& wad, MapReport& report) {
  auto found = wad.files.find("preview.png");
  if (found == wad.files.end()) return;
  auto size = PNGHeader::size(found->second);
  if (!size) {
    report.issues.push_back(MapIssue::error("preview.png", "isn't a PNG"));
    return;
  }
  if (size->width != size->height || size->width < 64 || size->width > 1024) {
    report.issues.push_back(MapIssue::error("preview.png", "is " + std::to_string(size->width) + "\u00D7" +
                                                               std::to_string(size->height) +
                                                               " px: make it square, 512 px"));
    return;
  }
  report.preview = size->width;
  if (size->width != 512)
    report.issues.push_back(
        MapIssue::warning("preview.png", "is " + std::to_string(size->width) + " px; 512 px is best"));
}

}  // namespace tavik
