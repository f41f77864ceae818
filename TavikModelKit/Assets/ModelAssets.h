#pragma once

#include <string>
#include <string_view>

#include "TavikModelKit/Library/ModelLibrary.h"

namespace tavik {

// Flattening of poured models into plain meshes for the builders that merge
// models with their own geometry.
struct ModelAssets {
  // A bare asset name means the base library: "dinghy" is "base:dinghy".
  static std::string assetName(std::string_view name);

  enum class Column { herd, flock };
  // Appends the sink's buckets the column keeps, in bucket order.
  static void flatten(const ModelLibrary::Sink& sink, Column column, MeshData& out);
};

}  // namespace tavik
