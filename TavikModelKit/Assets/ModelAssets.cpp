#include "TavikModelKit/Assets/ModelAssets.h"

#include <cmath>

namespace tavik {

namespace {

void appendCleared(MeshData& out, const MeshData& bucket) {
  MeshData copy = bucket;
  copy.uvs.assign(copy.positions.size(), glm::vec2(0));
  out.append(copy);
}

}  // namespace

std::string ModelAssets::assetName(std::string_view name) {
  return name.find(':') != std::string_view::npos ? std::string(name) : "base:" + std::string(name);
}

const std::map<std::string, std::string>& ModelAssets::slots() {
  static const std::map<std::string, std::string> table = {{"shirt", "clothes"},
                                                           {"shirt_b", "clothes-stripe"},
                                                           {"arm_shirt", "clothes-sleeve"},
                                                           {"trousers", "clothes-legs"},
                                                           {"trousers_b", "clothes-shins"},
                                                           {"shoes", "clothes-shoes"},
                                                           {"skin", "skin"},
                                                           {"face", "skin-face"},
                                                           {"arm_skin", "skin-forearm"},
                                                           {"arm_hand", "skin-hand"},
                                                           {"hair", "hair"}};
  return table;
}

void ModelAssets::flatten(const ModelLibrary::Sink& sink, Column column, MeshData& main, MeshData* glow,
                          std::map<std::string, MeshData>* textured) {
  bool keepsGlow = column == Column::asset || column == Column::vehicle;
  main.append(sink.props);
  if (keepsGlow && glow) glow->append(sink.glow);
  if (column == Column::flock) main.append(sink.animated);
  if (column != Column::flock)
    for (const MeshData* b : {&sink.windows, &sink.water, &sink.falls, &sink.boards, &sink.screens})
      appendCleared(main, *b);
  // The table is ordered by key, the order vehicles and flocks ask for.
  for (const auto& [key, mesh] : sink.textured) {
    bool glows = ModelLibrary::Sink::glows(key);
    if (column == Column::vehicle && key.starts_with("proj:") && textured) {
      (*textured)[key].append(mesh);
    } else if (glows) {
      if (column == Column::flock)
        appendCleared(main, mesh);
      else if (keepsGlow && glow)
        appendCleared(*glow, mesh);
    } else {
      appendCleared(main, mesh);
    }
  }
}

void ModelAssets::place(std::string_view name, bool far, MeshData& mesh, MeshData& glow, glm::vec3 position,
                        float yaw, float scale, const std::map<std::string, glm::vec3>& colours) {
  std::string asset = assetName(name);
  ModelLibrary::ModelRef model;
  if (far) model = ModelLibrary::model(asset, ModelLibrary::Level::far, true);
  if (!model) model = ModelLibrary::model(asset, ModelLibrary::Level::near, true);
  if (!model) return;
  std::map<std::string, glm::vec3> tints;
  for (const auto& [key, colour] : colours) {
    auto slot = slots().find(key);
    tints[slot != slots().end() ? slot->second : key] = colour;
  }
  ModelLibrary::Sink sink;
  model->add(sink, MeshData::place(position, yaw, scale), tints);
  flatten(sink, Column::asset, mesh, &glow);
}

std::optional<VehicleModel> VehicleModel::file(std::string_view name, ModelLibrary::Level level) {
  auto model = ModelLibrary::model(name, level, true);
  if (!model) model = ModelLibrary::model(name, ModelLibrary::Level::near, true);
  if (!model) return std::nullopt;
  ModelLibrary::Sink sink;
  model->add(sink, glm::mat4(1));
  VehicleModel v;
  ModelAssets::flatten(sink, ModelAssets::Column::vehicle, v.props, &v.glow, &v.textured);
  return v;
}

glm::mat4 VehicleModel::transform(glm::vec3 p, float yaw) {
  float c = std::cos(yaw), s = std::sin(yaw);
  glm::mat4 m(1);
  m[0] = {c, 0, -s, 0};
  m[2] = {s, 0, c, 0};
  m[3] = {p, 1};
  return m;
}

}  // namespace tavik
