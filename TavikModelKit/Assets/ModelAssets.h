#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "TavikModelKit/Library/ModelLibrary.h"

namespace tavik {

// Flattening of poured models into plain meshes for the builders that merge
// models with their own geometry.
struct ModelAssets {
  // A bare asset name means the base library: "dinghy" is "base:dinghy".
  static std::string assetName(std::string_view name);
  // Colour-slot names of the part names used in asset colour lists.
  static const std::map<std::string, std::string>& slots();

  // Drops one model, placed and coloured, into an opaque and a glow mesh;
  // with `far`, the far level when there is one. Leaves both untouched when
  // the model is missing.
  static void place(std::string_view name, bool far, MeshData& mesh, MeshData& glow, glm::vec3 position,
                    float yaw, float scale, const std::map<std::string, glm::vec3>& colours);

  enum class Column { asset, vehicle, herd, flock };
  // Appends the sink's buckets a column keeps, in bucket order: opaque
  // surfaces to `main`, glowing ones to `glow` (when kept), and for vehicles
  // the projected textured pieces to `textured` under their own keys.
  static void flatten(const ModelLibrary::Sink& sink, Column column, MeshData& main, MeshData* glow = nullptr,
                      std::map<std::string, MeshData>* textured = nullptr);
};

// A vehicle model flattened once for reuse by the city traffic.
struct VehicleModel {
  MeshData props;
  MeshData glow;
  std::map<std::string, MeshData> textured;  // projected pieces, keyed "proj:…"

  // The model at the level, else at near (the name is used as given).
  static std::optional<VehicleModel> file(std::string_view name, ModelLibrary::Level level);
  // A turn about the vertical axis, then the move to the position.
  static glm::mat4 transform(glm::vec3 position, float yaw);
};

}  // namespace tavik
