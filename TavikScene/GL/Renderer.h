#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "TavikScene/Render/Image.h"

namespace tavik {

class GpuResources;
class Node;
class Scene;

// Draws scenes with OpenGL 3.3 core on the thread whose context is current
// (the render thread). Each frame copies what it needs from the scene under
// the scene's lock, uploads what is new, and draws without the lock: sun
// shadows and their screen-space mask, the sorted draws, particles, then bloom
// and the colour pass that also upscales from the render scale.
class Renderer {
 public:
  struct Target {
    unsigned framebuffer = 0;  // 0: the context's default framebuffer
    glm::ivec2 size{1, 1};
  };
  struct FrameStatistics {
    int draws = 0;
    long long triangles = 0;
    int particles = 0;
    glm::ivec2 renderSize{0, 0};
    std::vector<std::string> shaderErrors;  // materials skipped because their hooks do not compile
  };

  Renderer();  // needs a current OpenGL 3.3 core context
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Sun shadows can be switched off and on between frames.
  void setShadowsEnabled(bool enabled);
  bool shadowsEnabled() const;

  // Draws one frame of the scene as seen from the point of view (a node with
  // a camera) into the target. The scene's clock is not advanced here.
  void render(Scene& scene, const Node& pointOfView, Target target, float renderScale = 1);
  // Draws into an offscreen picture of the given size and reads it back.
  Image renderImage(Scene& scene, const Node& pointOfView, glm::ivec2 size, float renderScale = 1);
  // Runs the scene's waiting prepare requests now (render() also does).
  void prepare(Scene& scene);

  const FrameStatistics& lastFrame() const;
  GpuResources& resources();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavik
