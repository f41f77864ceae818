#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QTest>

#include "../SceneTestSupport.h"
#include "TavikScene/Quick/SceneView.h"
#include "TavikScene/Render/View.h"

namespace tavik {
namespace {

using scene_test::box;
using scene_test::material;
using Lighting = Material::Lighting;

constexpr QSize kSize{160, 120};

// One application for the whole binary, on X when a display can be opened;
// it goes before the end of main(), while Qt's own globals still live.
class Hosting : public ::testing::Environment {
 public:
  static Hosting* shared;
  bool ready() const { return app_ != nullptr; }
  const std::string& whyNot() const { return whyNot_; }

  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
      whyNot_ = "no X display: DISPLAY is not set (run through xvfb-run)";
      return;
    }
    // Falls back to offscreen when the display cannot be opened, rather than
    // aborting; an OpenGL item draws nothing there, so the tests skip.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
    QSurfaceFormat::setDefaultFormat(SceneView::surfaceFormat());
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    if (QGuiApplication::platformName() != "xcb") {
      whyNot_ = "no X display: " + std::string(display) + " could not be opened";
      app_.reset();
    }
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[24] = "TavikSceneQuickTests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
  std::string whyNot_;
};
Hosting* Hosting::shared = static_cast<Hosting*>(::testing::AddGlobalTestEnvironment(new Hosting));

// A lit grey box in the middle, a small red marker up and to the left of it
// (so a frame upside down or mirrored shows), over a dark blue background.
struct LitScene {
  std::shared_ptr<Scene> scene = std::make_shared<Scene>();
  std::shared_ptr<Node> box;
  std::shared_ptr<Node> marker;
  std::shared_ptr<Node> camera;
  glm::vec4 background{0.1f, 0.12f, 0.2f, 1};

  LitScene() {
    scene->setBackground(background);
    auto g = scene_test::box({1.4f, 1.4f, 1.4f});
    g->setMaterials({material(Lighting::lit, {0.8f, 0.8f, 0.8f, 1})});
    box = Node::make(g, "box");
    box->setEulerAngles({0.4f, 0.6f, 0});
    scene->root()->addChild(box);
    auto m = scene_test::box({0.3f, 0.3f, 0.3f});
    m->setMaterials({material(Lighting::constant, {1, 0, 0, 1})});
    marker = Node::make(m, "marker");
    marker->setPosition({-1.6f, 1.1f, 0});
    scene->root()->addChild(marker);
    Light ambient;
    ambient.type = Light::Type::ambient;
    ambient.intensity = 0.2f;
    auto a = Node::make("ambient");
    a->setLight(ambient);
    scene->root()->addChild(a);
    auto sun = Node::make("sun");
    sun->setLight(Light{});
    sun->setPosition({3, 5, 4});
    sun->lookAt({0, 0, 0});
    scene->root()->addChild(sun);
    camera = scene_test::camera(*scene, {0, 0, 5}, {0, 0, 0});
  }

  // Where a point of the scene lands in a frame of the given size.
  QPoint pixelOf(glm::vec3 world) const {
    glm::vec3 p = View::of(*camera, {kSize.width(), kSize.height()}).project(world);
    return {int(p.x), int(p.y)};
  }
};

class SceneViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Hosting::shared->ready()) GTEST_SKIP() << Hosting::shared->whyNot();
    window_ = std::make_unique<QQuickWindow>();
    window_->setColor(Qt::green);
    window_->resize(kSize);
    QObject::connect(window_.get(), &QQuickWindow::sceneGraphError,
                     [](QQuickWindow::SceneGraphError, const QString& message) {
                       ADD_FAILURE() << "scene graph: " << message.toStdString();
                     });
    view_ = new SceneView(window_->contentItem());
    view_->setSize(kSize);
  }
  void TearDown() override { window_.reset(); }

  void show() {
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  QImage grab() { return window_->grabWindow().convertToFormat(QImage::Format_RGBA8888); }

  std::unique_ptr<QQuickWindow> window_;
  SceneView* view_ = nullptr;  // owned by the window's content item
};

// A scene colour (linear) as it shows on screen (sRGB, 8 bits).
int onScreen(float linear) {
  double s = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
  return int(std::lround(s * 255));
}

::testing::AssertionResult near(QRgb pixel, glm::vec4 colour, int tolerance = 2) {
  int want[3] = {onScreen(colour.r), onScreen(colour.g), onScreen(colour.b)};
  int got[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
  for (int i = 0; i < 3; ++i)
    if (std::abs(want[i] - got[i]) > tolerance)
      return ::testing::AssertionFailure() << "pixel " << got[0] << "," << got[1] << "," << got[2]
                                           << " is not " << want[0] << "," << want[1] << "," << want[2];
  return ::testing::AssertionSuccess();
}

int largestDifference(const QImage& hosted, const Image& headless) {
  int worst = 0;
  for (int y = 0; y < headless.height; ++y)
    for (int x = 0; x < headless.width; ++x) {
      QRgb h = hosted.pixel(x, y);
      const std::uint8_t* p = headless.pixel(x, y);
      worst =
          std::max({worst, std::abs(qRed(h) - p[0]), std::abs(qGreen(h) - p[1]), std::abs(qBlue(h) - p[2])});
    }
  return worst;
}

TEST_F(SceneViewTest, ShowsTheLitSceneAsTheHeadlessRendererDrawsIt) {
  LitScene lit;
  view_->setScene(lit.scene, lit.camera);
  show();
  QImage frame = grab();
  std::filesystem::create_directories(TAVIK_SCREENSHOTS);
  frame.save(QString(TAVIK_SCREENSHOTS) + "/scene-view.png");

  ASSERT_EQ(frame.size(), kSize);
  EXPECT_EQ(view_->lastError(), std::nullopt);
  EXPECT_GE(view_->framesDrawn(), 1);
  // The background fills the corners, the lit box the middle (grey: lit by
  // white light, brighter than the ambient alone), the red marker its place.
  for (QPoint corner : {QPoint(1, 1), QPoint(kSize.width() - 2, kSize.height() - 2)})
    EXPECT_TRUE(near(frame.pixel(corner), lit.background)) << "corner " << corner.x() << "," << corner.y();
  QRgb middle = frame.pixel(kSize.width() / 2, kSize.height() / 2);
  EXPECT_GT(qGray(middle), onScreen(0.2f * 0.8f) + 10);
  EXPECT_NEAR(qRed(middle), qBlue(middle), 2);
  QPoint marker = lit.pixelOf({-1.6f, 1.1f, 0});
  EXPECT_LT(marker.y(), kSize.height() / 2);
  EXPECT_TRUE(near(frame.pixel(marker), {1, 0, 0, 1}));
  QPoint mirrored(marker.x(), kSize.height() - 1 - marker.y());
  EXPECT_TRUE(near(frame.pixel(mirrored), lit.background));

  // The item adds nothing of its own to the frame.
  Image headless = HeadlessRenderer().render(*lit.scene, *lit.camera, {kSize.width(), kSize.height()});
  EXPECT_LE(largestDifference(frame, headless), 1);
}

TEST_F(SceneViewTest, DrawsAgainOnRequestAfterTheSceneChanged) {
  LitScene lit;
  view_->setScene(lit.scene, lit.camera);
  show();
  QImage before = grab();
  int frames = view_->framesDrawn();

  glm::vec4 dusk{0.5f, 0.3f, 0.1f, 1};
  {
    auto guard = lit.scene->lock();
    lit.scene->setBackground(dusk);
    lit.marker->setHidden(true);
  }
  view_->requestFrame();
  QImage after = grab();
  EXPECT_GT(view_->framesDrawn(), frames);
  EXPECT_TRUE(near(before.pixel(1, 1), lit.background));
  EXPECT_TRUE(near(after.pixel(1, 1), dusk));
  EXPECT_TRUE(near(after.pixel(lit.pixelOf({-1.6f, 1.1f, 0})), dusk));
}

// Another thread keeps editing the tree while Qt's render thread draws frame
// after frame; the scene's lock keeps every frame whole.
TEST_F(SceneViewTest, DrawsWhileAnotherThreadEditsTheScene) {
  LitScene lit;
  view_->setScene(lit.scene, lit.camera);
  show();
  std::jthread editor([&](std::stop_token stop) {
    auto geometry = box({0.2f, 0.2f, 0.2f});
    geometry->setMaterials({material(Lighting::lit, {0.2f, 0.9f, 0.3f, 1})});
    for (int i = 0; !stop.stop_requested(); ++i) {
      lit.box->setEulerAngles({0.4f, 0.6f + float(i % 100) * 0.01f, 0});
      auto n = Node::make(geometry);
      n->setPosition({1.8f, float(i % 5) * 0.2f - 0.4f, 0});
      lit.scene->root()->addChild(n);
      n->removeFromParent();
    }
  });
  for (int frame = 0; frame < 20; ++frame) {
    view_->requestFrame();
    QImage image = grab();
    ASSERT_TRUE(near(image.pixel(1, 1), lit.background)) << "frame " << frame;
  }
  editor.request_stop();
  editor.join();
  EXPECT_EQ(view_->lastError(), std::nullopt);
}

// Without a scene the item is transparent; a point of view that is no camera
// is reported, and the item stays transparent instead of stopping the app.
TEST_F(SceneViewTest, DrawsNothingWithoutASceneOrACamera) {
  LitScene lit;
  show();
  EXPECT_TRUE(near(grab().pixel(kSize.width() / 2, kSize.height() / 2), {0, 1, 0, 1}));

  view_->setScene(lit.scene, lit.box);
  QImage image = grab();
  EXPECT_TRUE(near(image.pixel(kSize.width() / 2, kSize.height() / 2), {0, 1, 0, 1}));
  EXPECT_EQ(view_->lastError(), "the point of view has no camera");

  view_->setScene(lit.scene, lit.camera);
  image = grab();
  EXPECT_TRUE(near(image.pixel(1, 1), lit.background));
  EXPECT_EQ(view_->lastError(), std::nullopt);
}

}  // namespace
}  // namespace tavik
