#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace tavik {

class Material;

// Vertex data and triangles as plain CPU memory. Made on any thread (usually a
// builder's background task), shared between nodes, and uploaded by the render
// thread the first time it is drawn or prepared. Sources and the element never
// change after making; only the material list may be replaced.
class Geometry {
 public:
  struct Source {
    enum class Semantic { vertex, color, texcoord, normal };
    Semantic semantic = Semantic::vertex;
    std::vector<std::byte> data;
    int vectorCount = 0;
    int componentsPerVector = 3;  // 32-bit floats
    int offset = 0;
    int stride = 12;

    // A source reading `count` float vectors of `components` at `stride` bytes.
    static Source floats(Semantic semantic, const void* bytes, std::size_t byteCount, int count,
                         int components, int stride);
    glm::vec4 read(int index) const;  // missing components read as 0 (w as 1)
  };

  struct Element {
    std::vector<std::uint32_t> indices;  // triangles, 32-bit
    int primitiveCount = 0;              // triangles drawn: the first 3 × count indices
  };

  Geometry(std::vector<Source> sources, Element element);

  const std::vector<Source>& sources() const { return sources_; }
  const Element& element() const { return element_; }
  // The n-th source of a semantic (texcoord 0 and 1), if present.
  const Source* source(Source::Semantic semantic, int n = 0) const;

  std::vector<std::shared_ptr<Material>> materials() const;
  void setMaterials(std::vector<std::shared_ptr<Material>> materials);

  // Bounds of the vertex source in the geometry's own space.
  struct Bounds {
    glm::vec3 min{0};
    glm::vec3 max{0};
  };
  const Bounds& bounds() const { return bounds_; }

 private:
  std::vector<Source> sources_;
  Element element_;
  Bounds bounds_;
  mutable std::mutex lock_;
  std::vector<std::shared_ptr<Material>> materials_;
};

}  // namespace tavik
