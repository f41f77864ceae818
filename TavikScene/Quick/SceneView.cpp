#include "TavikScene/Quick/SceneView.h"

// libepoxy has to come before any other OpenGL header, Qt's included.
#include <epoxy/gl.h>

#include <exception>
#include <utility>

#include <QOpenGLFramebufferObject>
#include <QQuickOpenGLUtils>

#include "TavikScene/GL/Renderer.h"
#include "TavikScene/Graph/Scene.h"

namespace tavik {

// Lives on the render thread. synchronize() runs while the main thread waits,
// so it is the one place that copies the item's state; render() then draws
// from those copies without touching the item.
class SceneView::FrameRenderer : public QQuickFramebufferObject::Renderer {
 public:
  explicit FrameRenderer(std::shared_ptr<Status> status) : status_(std::move(status)) {}

  void synchronize(QQuickFramebufferObject* item) override {
    auto* view = static_cast<SceneView*>(item);
    scene_ = view->scene_;
    pointOfView_ = view->pointOfView_;
  }

  void render() override {
    std::optional<std::string> error;
    try {
      draw();
    } catch (const std::exception& e) {
      error = e.what();
      clear();
    }
    // Qt's renderer expects the state it left; ours changes much of it.
    QQuickOpenGLUtils::resetOpenGLState();
    std::lock_guard lock(status_->lock);
    if (error && error != status_->error) qWarning("SceneView: %s", error->c_str());
    status_->error = std::move(error);
    ++status_->frames;
  }

 private:
  void draw() {
    if (!scene_ || !pointOfView_) return clear();
    if (!renderer_) renderer_ = std::make_unique<tavik::Renderer>();
    QOpenGLFramebufferObject* fbo = framebufferObject();
    renderer_->render(*scene_, *pointOfView_, {fbo->handle(), {fbo->width(), fbo->height()}});
  }

  void clear() {
    QOpenGLFramebufferObject* fbo = framebufferObject();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo->handle());
    glViewport(0, 0, fbo->width(), fbo->height());
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  std::shared_ptr<Status> status_;
  std::shared_ptr<Scene> scene_;
  std::shared_ptr<const Node> pointOfView_;
  std::unique_ptr<tavik::Renderer> renderer_;  // made on the first frame, with the context current
};

SceneView::SceneView(QQuickItem* parent) : QQuickFramebufferObject(parent) {
  // Our renderer writes rows bottom first, as OpenGL does; Qt Quick shows
  // the framebuffer's texture top first.
  setMirrorVertically(true);
}

SceneView::~SceneView() = default;

QSurfaceFormat SceneView::surfaceFormat() {
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);
  return format;
}

void SceneView::setScene(std::shared_ptr<Scene> scene, std::shared_ptr<const Node> pointOfView) {
  scene_ = std::move(scene);
  pointOfView_ = std::move(pointOfView);
  update();
}

void SceneView::requestFrame() {
  update();
}

std::optional<std::string> SceneView::lastError() const {
  std::lock_guard lock(status_->lock);
  return status_->error;
}

int SceneView::framesDrawn() const {
  std::lock_guard lock(status_->lock);
  return status_->frames;
}

QQuickFramebufferObject::Renderer* SceneView::createRenderer() const {
  return new FrameRenderer(status_);
}

}  // namespace tavik
