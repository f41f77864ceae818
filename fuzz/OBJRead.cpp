// fuzz-links: TavikCore
// The OBJ reader over any bytes: it must refuse cleanly or give a model that
// the writer turns into text reading back to the same faces, and that box
// projection can lay a texture on.
#include <cstdint>
#include <cstdlib>

#include "TavikCore/Models/BoxProjection.h"
#include "TavikCore/Models/OBJModel.h"
#include "TavikCore/Models/OBJWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  // Small limits, so that every limit can be met by a short input.
  OBJLimits limits{
      .bytes = 1 << 20, .triangles = 500, .vertices = 300, .lineBytes = 200, .parts = 8, .materials = 8};
  OBJModel model;
  try {
    model = OBJModel::read(ByteView(data, size), limits);
  } catch (const OBJError& e) {
    return 0;
  }
  std::string text = OBJWriter::write(model, {"fuzz"}, OBJWriter::Precision::exact());
  OBJModel again = OBJModel::read(asBytes(text), OBJLimits::model);
  if (again.triangles() != model.triangles() || again.parts.size() != model.parts.size()) std::abort();
  std::vector<BoxProjection::Mesh> meshes;
  for (const auto& part : model.parts)
    for (const auto& mesh : part.meshes) meshes.push_back({mesh.positions, mesh.indices});
  float wound = BoxProjection::winding(meshes);
  for (const auto& part : model.parts)
    for (const auto& mesh : part.meshes) {
      auto result = BoxProjection::apply(mesh.positions, mesh.indices, mesh.normals, wound, part.pivot, {});
      if (result.indices.size() != mesh.indices.size()) std::abort();
    }
  return 0;
}
