#include "TavikModelKit/MeshData/MeshData.h"
#include "TavikScene/Graph/Geometry.h"
#include "TavikScene/Graph/Node.h"

namespace tavik {

namespace {

using Semantic = Geometry::Source::Semantic;

template <class T>
Geometry::Source source(Semantic semantic, const std::vector<T>& values, int components) {
  return Geometry::Source::floats(semantic, values.data(), values.size() * sizeof(T), int(values.size()),
                                  components, int(sizeof(T)));
}

// A copy of `values` padded with `fill` (or cut) to exactly `count` entries.
template <class T>
std::vector<T> fitted(const std::vector<T>& values, std::size_t count, T fill) {
  std::vector<T> out(values.begin(), values.begin() + std::ptrdiff_t(std::min(values.size(), count)));
  out.resize(count, fill);
  return out;
}

}  // namespace

std::optional<GeometryBox> MeshData::makeGeometry() const {
  if (indices.empty()) return std::nullopt;
  std::size_t vertices = positions.size();
  std::vector<Geometry::Source> sources;
  sources.push_back(source(Semantic::vertex, positions, 3));
  sources.push_back(source(Semantic::color, colors, 4));
  sources.push_back(source(Semantic::texcoord, uvs, 2));
  if (!uvs2.empty()) sources.push_back(source(Semantic::texcoord, fitted(uvs2, vertices, glm::vec2(0)), 2));
  if (!normals.empty() && normals.size() <= vertices)
    sources.push_back(source(Semantic::normal, fitted(normals, vertices, MeshFloat3(0, 1, 0)), 3));
  Geometry::Element element{indices, int(indices.size() / 3)};
  return GeometryBox{std::make_shared<Geometry>(std::move(sources), std::move(element))};
}

std::shared_ptr<Geometry> MeshData::geometry(std::shared_ptr<Material> material) const {
  auto box = makeGeometry();
  if (!box) return nullptr;
  box->geometry->setMaterials({std::move(material)});
  return box->geometry;
}

std::shared_ptr<Node> MeshData::node(std::shared_ptr<Material> material) const {
  auto g = geometry(std::move(material));
  return g ? Node::make(std::move(g)) : nullptr;
}

std::shared_ptr<Node> GeometryBox::node(std::shared_ptr<Material> material, bool shadow) const {
  geometry->setMaterials({std::move(material)});
  auto n = Node::make(geometry);
  n->setCastsShadow(shadow);
  return n;
}

}  // namespace tavik
