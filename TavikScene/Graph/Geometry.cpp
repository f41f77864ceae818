#include "TavikScene/Graph/Geometry.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tavik {

Geometry::Source Geometry::Source::floats(Semantic semantic, const void* bytes, std::size_t byteCount,
                                          int count, int components, int stride) {
  Source s;
  s.semantic = semantic;
  s.data.resize(byteCount);
  if (byteCount > 0) std::memcpy(s.data.data(), bytes, byteCount);
  s.vectorCount = count;
  s.componentsPerVector = components;
  s.stride = stride;
  return s;
}

glm::vec4 Geometry::Source::read(int index) const {
  glm::vec4 v(0, 0, 0, 1);
  std::size_t at = std::size_t(offset) + std::size_t(index) * std::size_t(stride);
  for (int c = 0; c < componentsPerVector && c < 4; ++c) {
    if (at + sizeof(float) * (c + 1) > data.size()) break;
    std::memcpy(&v[c], data.data() + at + sizeof(float) * c, sizeof(float));
  }
  return v;
}

Geometry::Geometry(std::vector<Source> sources, Element element)
    : sources_(std::move(sources)), element_(std::move(element)) {
  for (const auto& s : sources_) {
    // A source that claims more vectors than its bytes hold would make the
    // upload read past the block: refuse it rather than read foreign memory.
    if (s.vectorCount < 0 || s.stride <= 0 || s.componentsPerVector < 1 || s.componentsPerVector > 4)
      throw std::invalid_argument("bad geometry source layout");
    if (s.vectorCount > 0 &&
        std::size_t(s.offset) + std::size_t(s.vectorCount - 1) * s.stride + s.componentsPerVector * 4 >
            s.data.size())
      throw std::invalid_argument("geometry source shorter than its vectors");
  }
  element_.primitiveCount = std::clamp(element_.primitiveCount, 0, int(element_.indices.size() / 3));
  if (const Source* v = source(Source::Semantic::vertex)) {
    if (v->vectorCount > 0) {
      bounds_.min = bounds_.max = glm::vec3(v->read(0));
      for (int i = 1; i < v->vectorCount; ++i) {
        glm::vec3 p(v->read(i));
        bounds_.min = glm::min(bounds_.min, p);
        bounds_.max = glm::max(bounds_.max, p);
      }
    }
  }
}

const Geometry::Source* Geometry::source(Source::Semantic semantic, int n) const {
  for (const auto& s : sources_)
    if (s.semantic == semantic && n-- == 0) return &s;
  return nullptr;
}

std::vector<std::shared_ptr<Material>> Geometry::materials() const {
  std::lock_guard g(lock_);
  return materials_;
}

void Geometry::setMaterials(std::vector<std::shared_ptr<Material>> materials) {
  std::lock_guard g(lock_);
  materials_ = std::move(materials);
}

}  // namespace tavik
