#include "TavikCore/Check/ModelGround.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Models/ModelMaterials.h"

namespace tavik {

namespace {

constexpr std::string_view lowestPrefix = "its lowest point is ";

void widen(ModelGround::Shape& s, Vec3f p) {
  if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) return;
  s.lo = {std::min(s.lo.x, p.x), std::min(s.lo.y, p.y), std::min(s.lo.z, p.z)};
  s.hi = {std::max(s.hi.x, p.x), std::max(s.hi.y, p.y), std::max(s.hi.z, p.z)};
}

bool isPanel(Vec3f size) {
  float thin = std::min(size.x, size.z);
  return thin < ModelGround::panelShare * size.y && thin < ModelGround::panelShare * std::max(size.x, size.z);
}

// Scene names that some book sets on the ground, and those it only sets lifted.
struct SceneUse {
  std::set<std::string, std::less<>> ground;
  std::set<std::string, std::less<>> lifted;
};

bool isBent(const MapProps::Placement& p) {
  const auto* a = std::get_if<MapProps::Along>(&p.place);
  return a && a->bend;
}

void add(ModelGround::Places& places, const std::string& model, std::string path) {
  if (model.find(':') != std::string::npos) return;
  places[model].push_back(std::move(path));
}

void propsPlaces(const MapProps& props, ModelGround::Places& places, SceneUse& use) {
  for (std::size_t i = 0; i < props.props.size(); ++i) {
    const auto& p = props.props[i];
    if (p.thing.kind == MapProps::Thing::Kind::model && p.lift == 0 && !isBent(p))
      add(places, p.thing.reference, "props.json props[" + std::to_string(i) + "]");
    if (p.thing.kind == MapProps::Thing::Kind::scene)
      (p.lift != 0 || isBent(p) ? use.lifted : use.ground).insert(p.thing.reference);
  }
}

void scenerySceneUse(const ModelGround::Books& books, SceneUse& use) {
  if (books.roadside)
    for (const auto& [name, scene] : books.roadside->scenes)
      for (const auto& variant : scene.variants)
        for (const auto& s : variant.scenes) (scene.water ? use.lifted : use.ground).insert(s);
  if (books.villages) {
    for (const auto& [name, kind] : books.villages->kinds)
      if (kind.square) use.ground.insert(*kind.square);
    for (const auto& [key, scene] : books.villages->squares) use.ground.insert(scene);
  }
}

void scenePlaces(const ModelGround::Books& books, const SceneUse& use, ModelGround::Places& places) {
  for (const auto& [name, scene] : books.scenes) {
    if (!use.ground.contains(name) && use.lifted.contains(name)) continue;
    for (std::size_t i = 0; i < scene.pieces.size(); ++i) {
      const auto& piece = scene.pieces[i];
      if (piece.lift == 0 && !piece.flat)
        add(places, piece.model, "scenes/" + name + ".json pieces[" + std::to_string(i) + "]");
    }
  }
}

// Boards in ascending order of their biome's name.
void boardPlaces(const std::map<Biome, RoadsideBoards::Board>& boards, const std::string& prefix,
                 ModelGround::Places& places) {
  std::map<std::string_view, const RoadsideBoards::Board*> byName;
  for (const auto& [biome, board] : boards) byName.emplace(fileName(biome), &board);
  for (const auto& [name, board] : byName) add(places, board->model, prefix + std::string(name));
}

std::string twoDecimals(float value) {
  char buffer[64];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 2);
  return std::string(buffer, result.ptr);
}

std::string message(const ModelGround::Footing& footing, const std::string& places) {
  std::string n = twoDecimals(footing.amount);
  if (footing.kind == ModelGround::Footing::Kind::sunk)
    return std::string(lowestPrefix) + n + " m under its origin, so it stands " + n +
           " m into the ground wherever it's placed (" + places + "): put its feet at y 0";
  return std::string(lowestPrefix) + n + " m above its origin, so it floats " + n +
         " m over the ground wherever it's placed (" + places +
         "): put its feet at y 0 (and give those placements a lift if it stands on something)";
}

}  // namespace

bool ModelGround::ownGround(const std::optional<std::string>& part) {
  if (!part) return false;
  const std::string& n = *part;
  return n == "stand" || n.starts_with("stand-") || n == "footing" || n.starts_with("footing-");
}

bool ModelGround::stands(std::string_view material) {
  using Look = ModelMaterials::Look;
  Look look = ModelMaterials::look(material);
  return look != Look::halo && look != Look::light && look != Look::drape && look != Look::lamplight;
}

std::optional<ModelGround::Shape> ModelGround::shape(const OBJModel& model) {
  constexpr float big = std::numeric_limits<float>::max();
  Shape s{{big, big, big}, {-big, -big, -big}, false};
  for (const auto& part : model.parts) {
    if (ownGround(part.name)) s.ownGround = true;
    for (const auto& mesh : part.meshes) {
      if (!stands(mesh.material)) continue;
      for (Vec3f p : mesh.positions) widen(s, p + part.pivot);
    }
  }
  if (s.hi.x < s.lo.x) return std::nullopt;
  return s;
}

std::optional<ModelGround::Footing> ModelGround::footing(const Shape& shape) {
  if (shape.ownGround || !(shape.hi.y > 0)) return std::nullopt;
  Vec3f size = shape.size();
  float low = shape.lo.y;
  if (low < 0) {
    float largest = std::max({size.x, size.y, size.z});
    if (low < -sunkTolerance && -low > sunkShare * largest) return Footing{Footing::Kind::sunk, -low};
    return std::nullopt;
  }
  if (low <= floatTolerance || low > size.y || isPanel(size)) return std::nullopt;
  return Footing{Footing::Kind::floats, low};
}

ModelGround::Places ModelGround::places(const Books& books) {
  Places out;
  SceneUse use;
  if (books.props) propsPlaces(*books.props, out, use);
  scenerySceneUse(books, use);
  scenePlaces(books, use, out);
  if (books.crowds)
    for (const auto& [key, crowd] : books.crowds->crowds)
      for (const auto& model : crowd.models) add(out, model, "crowds.json crowds." + key);
  if (books.viewpoints) {
    boardPlaces(books.viewpoints->viewpoints, "viewpoints.json viewpoints.", out);
    boardPlaces(books.viewpoints->picnics, "viewpoints.json picnics.", out);
  }
  return out;
}

std::string ModelGround::placesText(const std::vector<std::string>& paths, std::size_t most) {
  std::vector<std::pair<std::string, std::vector<std::string>>> groups;
  std::size_t shown = std::min(most, paths.size());
  for (std::size_t i = 0; i < shown; ++i) {
    auto space = paths[i].find(' ');
    std::string file = paths[i].substr(0, space);
    std::string rest = space == std::string::npos ? "" : paths[i].substr(space + 1);
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == file; });
    if (group == groups.end()) group = groups.insert(groups.end(), {file, {}});
    group->second.push_back(std::move(rest));
  }
  std::string text;
  for (const auto& [file, rests] : groups) {
    if (!text.empty()) text += "; ";
    text += file + " ";
    for (std::size_t i = 0; i < rests.size(); ++i) text += (i ? ", " : "") + rests[i];
  }
  if (paths.size() > shown) text += " and " + std::to_string(paths.size() - shown) + " more";
  return text;
}

ModelGround::Report ModelGround::issues(const std::map<std::string, Shape>& shapes, const Places& places) {
  Report report;
  if (shapes.empty()) return report;
  for (const auto& [model, paths] : places) {
    auto found = shapes.find(model);
    if (paths.empty() || found == shapes.end()) continue;
    auto verdict = footing(found->second);
    if (!verdict) continue;
    report.offGround[model] = found->second.lo.y;
    report.issues.push_back(
        MapIssue::warning("models/" + model + ".obj", message(*verdict, placesText(paths, 4))));
  }
  return report;
}

std::optional<std::string> ModelGround::model(const MapIssue& issue) {
  const std::string& path = issue.path;
  if (issue.severity != MapIssue::Severity::warning || !issue.message.starts_with(lowestPrefix) ||
      !path.starts_with("models/") || !path.ends_with(".obj") || path.size() < 11)
    return std::nullopt;
  std::string name = path.substr(7, path.size() - 11);
  if (!MapWad::isName(name)) return std::nullopt;
  return name;
}

}  // namespace tavik
