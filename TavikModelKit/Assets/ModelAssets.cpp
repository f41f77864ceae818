#include "TavikModelKit/Assets/ModelAssets.h"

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

void ModelAssets::flatten(const ModelLibrary::Sink& sink, Column column, MeshData& out) {
  out.append(sink.props);
  if (column == Column::flock) {
    out.append(sink.animated);
  } else {
    for (const MeshData* b : {&sink.windows, &sink.water, &sink.falls, &sink.boards, &sink.screens})
      appendCleared(out, *b);
  }
  // The table is ordered by key, which is also the order flocks ask for.
  for (const auto& [key, mesh] : sink.textured) {
    if (column == Column::herd && ModelLibrary::Sink::glows(key)) continue;
    appendCleared(out, mesh);
  }
}

}  // namespace tavik
