// The folder check's book stages: the scenes, every JSON book in a fixed
// order (later books are checked against what earlier ones define), the
// checks that need several books at once, and the grounding of the models
// the books set down.
#include <cstdio>
#include <exception>

#include "TavikCore/Books/ChartBook.h"
#include "TavikCore/Books/CityKit.h"
#include "TavikCore/Books/LandmarkBook.h"
#include "TavikCore/Books/RoadsideBoards.h"
#include "TavikCore/Books/RoadsideBook.h"
#include "TavikCore/Books/SignKit.h"
#include "TavikCore/Books/StructureBook.h"
#include "TavikCore/Check/MapFolderStages.h"
#include "TavikCore/Model/Biome.h"
#include "TavikCore/Models/MapProps.h"
#include "TavikCore/Models/PropScene.h"
#include "TavikCore/Models/QuotedName.h"
#include "TavikCore/Nature/CrowdBook.h"
#include "TavikCore/Nature/LifeBook.h"
#include "TavikCore/Scenery/VillageBook.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {

namespace {

using Names = MapFolderStages::Names;

// What the book stages read once and hand from book to book.
struct BookInputs {
  const MapWad& wad;
  const Names& scenes;
  Names models, textures, routes, billboards;
};

// The bytes of a folder file, if the folder has it.
std::optional<ByteView> fileOf(const MapWad& wad, const std::string& path) {
  auto found = wad.files.find(path);
  if (found == wad.files.end()) return std::nullopt;
  return ByteView(found->second);
}

template <typename Checked>
auto keep(Checked&& checked, std::vector<MapIssue>& issues) {
  issues.insert(issues.end(), std::make_move_iterator(checked.issues.begin()),
                std::make_move_iterator(checked.issues.end()));
  return std::move(checked.book);
}

bool isBaseRef(const std::string& name) {
  return name.starts_with("base:");
}

void checkScenes(const BookInputs& in, const MapWadLimits& limits, ModelGround::Books& grounding,
                 std::vector<MapIssue>& issues) {
  auto count = static_cast<std::int64_t>(in.scenes.size());
  if (count > limits.scenes)
    issues.push_back(MapIssue::error("scenes", "at most " + std::to_string(limits.scenes) +
                                                   " scenes; this map has " + std::to_string(count)));
  for (const auto& name : in.scenes) {
    auto checked = PropScene::check(in.wad.files.at("scenes/" + name + ".json"), name, in.models);
    if (checked.scene) grounding.scenes.emplace(name, std::move(*checked.scene));
    issues.insert(issues.end(), checked.issues.begin(), checked.issues.end());
  }
}

// The kinds of the sites of landmarks.json: nothing without the book, none
// when it doesn't read.
std::optional<ChartBook::Kinds> siteKinds(const MapWad& wad) {
  auto data = fileOf(wad, "landmarks.json");
  if (!data) return std::nullopt;
  ChartBook::Kinds kinds;
  try {
    for (const auto& site : LandmarkBook::read(*data).sites) kinds.insert(site.kind);
  } catch (const std::exception&) {
    return ChartBook::Kinds{};
  }
  return kinds;
}

std::optional<ChartBook::Kinds> villageKinds(const MapWad& wad) {
  auto data = fileOf(wad, "villages.json");
  if (!data) return std::nullopt;
  try {
    ChartBook::Kinds kinds;
    for (const auto& [kind, value] : VillageBook::read(*data).kinds) kinds.insert(kind);
    return kinds;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void checkChart(const BookInputs& in, bool network, std::vector<MapIssue>& issues) {
  auto data = fileOf(in.wad, "chart.json");
  if (!data) {
    for (auto picture : ChartBook::pictures)
      if (in.wad.files.contains(std::string(picture)))
        issues.push_back(
            MapIssue::warning(std::string(picture), "isn't used: there's no chart.json to name it"));
    return;
  }
  ChartBook::Files files;
  for (const auto& [path, bytes] : in.wad.files) files.emplace(path, ByteView(bytes));
  keep(ChartBook::check(*data, files, network, siteKinds(in.wad), villageKinds(in.wad)), issues);
}

std::string biomeList() {
  std::string list;
  for (auto biome : {Biome::coast, Biome::village, Biome::forest, Biome::desert, Biome::alpine, Biome::snow,
                     Biome::city, Biome::grid, Biome::mars})
    list += (list.empty() ? "" : ", ") + std::string(fileName(biome));
  return list;
}

void missingModels(const std::vector<std::string>& names, const Names& models, const std::string& path,
                   std::vector<MapIssue>& issues) {
  for (const auto& name : names)
    if (!isBaseRef(name) && !models.contains(name))
      issues.push_back(
          MapIssue::error(path, quotedName(name) + " isn't in models/ (or Tavik's own, base:<name>)"));
}

void checkCrowd(const std::string& key, const CrowdBook::Crowd& crowd, const Names& models,
                const std::optional<ChartBook::Kinds>& sites, std::vector<MapIssue>& issues) {
  auto path = "crowds.json crowds." + key;
  if (key != "all" && !biomeNamed(key))
    issues.push_back(MapIssue::error(
        path, "isn't a country: one of world.regions' biomes (" + biomeList() + ") or \"all\""));
  missingModels(crowd.models, models, path + ".models", issues);
  if (!crowd.gather) return;
  missingModels(crowd.gather->parked, models, path + ".gather.parked", issues);
  for (const auto& kind : crowd.gather->at)
    if (!sites || !sites->contains(kind))
      issues.push_back(MapIssue::warning(
          path + ".gather.at", "no set piece is a " + quotedName(kind) +
                                   " (landmarks.json's sites): this country's race crowds stand nowhere "
                                   "but in its groups"));
}

std::string trimmed(const std::string& text) {
  auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<CrowdBook> checkCrowds(const BookInputs& in, ByteView data, std::vector<MapIssue>& issues) {
  CrowdBook book;
  try {
    book = CrowdBook::read(data);
  } catch (const MapDecodeError& e) {
    issues.push_back(MapIssue::error(trimmed("crowds.json " + e.path), e.message));
    return std::nullopt;
  } catch (const std::exception& e) {
    issues.push_back(MapIssue::error("crowds.json", e.what()));
    return std::nullopt;
  }
  auto sites = siteKinds(in.wad);
  for (const auto& [key, crowd] : book.crowds) checkCrowd(key, crowd, in.models, sites, issues);
  return book;
}

std::string spacingMessage(double every, double segment) {
  char text[256];
  std::snprintf(text, sizeof text,
                "copies every %g m of a %.2g m segment leave a %.2g m gap after each: leave every out to lay "
                "them end to end",
                every, segment, every - segment);
  return text;
}

// Copies laid along a route that stand apart when they were meant to join.
void checkSpacing(const MapProps& props, const MapFolderStages::Shapes& shapes,
                  std::vector<MapIssue>& issues) {
  for (std::size_t k = 0; k < props.props.size(); ++k) {
    const auto& placement = props.props[k];
    const auto* along = std::get_if<MapProps::Along>(&placement.place);
    if (placement.thing.kind != MapProps::Thing::Kind::model || !along || !along->every) continue;
    auto shape = shapes.find(placement.thing.reference);
    if (shape == shapes.end()) continue;
    double segment = static_cast<double>(shape->second.hi.z - shape->second.lo.z) * placement.scale;
    if (segment > 0.1 && segment + 0.05 < *along->every)
      issues.push_back(MapIssue::warning("props.json props[" + std::to_string(k) + "].along.every",
                                         spacingMessage(*along->every, segment)));
  }
}

void checkProps(const BookInputs& in, const MapWadLimits& limits, const MapFolderStages::Shapes& shapes,
                ModelGround::Books& grounding, std::vector<MapIssue>& issues) {
  auto data = fileOf(in.wad, "props.json");
  if (!data) return;
  MapProps::Limits propLimits{16'777'216, limits.props, 5'000, 50'000};
  auto checked = MapProps::check(*data, in.models, in.scenes, in.routes, in.billboards, propLimits);
  issues.insert(issues.end(), checked.issues.begin(), checked.issues.end());
  if (!checked.props) return;
  checkSpacing(*checked.props, shapes, issues);
  grounding.props = std::move(checked.props);
}

// The books that only check themselves against names, and the sign styles
// the landmarks may use.
void checkNamedBooks(const BookInputs& in, const MapReport& report, std::vector<MapIssue>& issues) {
  if (auto data = fileOf(in.wad, "life.json")) keep(LifeBook::check(*data, in.models, in.routes), issues);
  if (auto data = fileOf(in.wad, "structures.json")) keep(StructureBook::check(*data), issues);
  std::optional<Names> signStyles;
  if (auto data = fileOf(in.wad, "signs.json")) {
    SignKit::Textures textures(report.textures.begin(), report.textures.end());
    if (auto kit = keep(SignKit::check(*data, textures), issues)) {
      signStyles.emplace();
      for (const auto& [style, value] : kit->styles) signStyles->insert(style);
    }
  }
  if (auto data = fileOf(in.wad, "landmarks.json"))
    keep(LandmarkBook::check(*data, in.models, in.textures, in.routes, signStyles), issues);
  if (auto data = fileOf(in.wad, "city-kit.json")) keep(CityKit::check(*data, in.models), issues);
  checkChart(in, report.file->world.network.has_value(), issues);
}

}  // namespace

void MapFolderStages::books(const MapWad& wad, const Folder& folder, const MapWadLimits& limits,
                            const Shapes& shapes, MapReport& report) {
  BookInputs in{wad, folder.scenes,    {report.models.begin(), report.models.end()}, folder.textures,
                {},  folder.billboards};
  for (const auto& route : report.file->routes) in.routes.insert(route.id);
  auto& issues = report.issues;
  ModelGround::Books grounding;
  checkScenes(in, limits, grounding, issues);
  if (auto data = fileOf(wad, "roadside.json"))
    grounding.roadside = keep(RoadsideBook::check(*data, in.scenes), issues);
  if (auto data = fileOf(wad, "villages.json"))
    grounding.villages = keep(VillageBook::check(*data, {in.scenes.begin(), in.scenes.end()}), issues);
  checkNamedBooks(in, report, issues);
  if (auto data = fileOf(wad, "viewpoints.json"))
    grounding.viewpoints = keep(RoadsideBoards::check(*data, in.models), issues);
  if (auto data = fileOf(wad, "crowds.json")) grounding.crowds = checkCrowds(in, *data, issues);
  checkProps(in, limits, shapes, grounding, issues);
  auto ground = ModelGround::issues(shapes, ModelGround::places(grounding));
  issues.insert(issues.end(), ground.issues.begin(), ground.issues.end());
  report.offGround = std::move(ground.offGround);
}

}  // namespace tavik
