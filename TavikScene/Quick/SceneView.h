#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <QQuickFramebufferObject>
#include <QSurfaceFormat>

namespace tavik {

class Node;
class Scene;

// A Qt Quick item that shows a scene as seen from a point of view (a node with
// a camera). Qt's render thread draws it with our Renderer into the item's
// framebuffer object; the main thread keeps editing the scene meanwhile, and
// the scene's lock keeps the two apart. A frame is drawn when the item is
// shown or resized and whenever requestFrame() is called.
class SceneView : public QQuickFramebufferObject {
  Q_OBJECT

 public:
  explicit SceneView(QQuickItem* parent = nullptr);
  ~SceneView() override;

  // The OpenGL 3.3 core format the renderer needs; the app makes it the
  // default format before it creates its first window.
  static QSurfaceFormat surfaceFormat();

  // Both are kept alive while a frame may still draw them (so the last
  // reference may go on the render thread). Without a scene or a point of
  // view the item draws nothing (transparent).
  void setScene(std::shared_ptr<Scene> scene, std::shared_ptr<const Node> pointOfView);
  const std::shared_ptr<Scene>& scene() const { return scene_; }
  const std::shared_ptr<const Node>& pointOfView() const { return pointOfView_; }

  // Asks for a new frame after the scene changed.
  void requestFrame();

  // Why the last frame could not be drawn (no OpenGL 3.3, a point of view
  // without a camera), or nothing once a frame drew.
  std::optional<std::string> lastError() const;
  // How many frames the render thread has drawn into the item.
  int framesDrawn() const;

  Renderer* createRenderer() const override;

 private:
  class FrameRenderer;
  // Filled by the render thread, read by the main thread.
  struct Status {
    std::mutex lock;
    std::optional<std::string> error;
    int frames = 0;
  };

  std::shared_ptr<Scene> scene_;
  std::shared_ptr<const Node> pointOfView_;
  std::shared_ptr<Status> status_ = std::make_shared<Status>();
};

}  // namespace tavik
