#pragma once

#include <memory>

#include "TavikScene/GL/HeadlessContext.h"
#include "TavikScene/GL/Renderer.h"

namespace tavik {

// A renderer with its own windowless context, for tests, benchmarks and
// pictures rendered off screen. Use it on the thread that made it.
class HeadlessRenderer {
 public:
  HeadlessRenderer()
      : context_(std::make_unique<HeadlessContext>()), renderer_(std::make_unique<Renderer>()) {}
  ~HeadlessRenderer() {
    context_->makeCurrent();
    renderer_.reset();
  }

  Renderer& renderer() { return *renderer_; }
  HeadlessContext& context() { return *context_; }
  Image render(Scene& scene, const Node& pointOfView, glm::ivec2 size, float renderScale = 1) {
    return renderer_->renderImage(scene, pointOfView, size, renderScale);
  }

 private:
  std::unique_ptr<HeadlessContext> context_;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace tavik
