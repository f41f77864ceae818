#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "TavikScene/Graph/Geometry.h"
#include "TavikScene/Graph/Texture.h"

namespace tavik {

// The render thread's copies of geometry and textures in GPU memory, keyed by
// the CPU object and dropped once that object is gone.
class GpuResources {
 public:
  struct Mesh {
    unsigned vao = 0;
    std::vector<unsigned> buffers;
    int indexCount = 0;
    bool hasNormals = false;
  };

  GpuResources() = default;
  ~GpuResources();
  GpuResources(const GpuResources&) = delete;
  GpuResources& operator=(const GpuResources&) = delete;

  const Mesh& mesh(const std::shared_ptr<Geometry>& geometry);
  unsigned texture(const std::shared_ptr<const Texture>& texture);
  unsigned sampler(const Texture::Sampler& sampler);
  // Frees the copies of objects that no longer exist.
  void collect();

  std::size_t meshCount() const { return meshes_.size(); }
  std::size_t textureCount() const { return textures_.size(); }

 private:
  struct MeshEntry {
    std::weak_ptr<Geometry> owner;
    Mesh mesh;
  };
  struct TextureEntry {
    std::weak_ptr<const Texture> owner;
    unsigned id = 0;
  };
  static void free(Mesh& m);

  std::unordered_map<const Geometry*, MeshEntry> meshes_;
  std::unordered_map<const Texture*, TextureEntry> textures_;
  std::vector<std::pair<Texture::Sampler, unsigned>> samplers_;
};

}  // namespace tavik
