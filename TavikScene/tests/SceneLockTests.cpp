#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "TavikScene/GL/HeadlessRenderer.h"
#include "TavikScene/Graph/Material.h"
#include "TavikScene/Graph/Scene.h"

namespace tavik {
namespace {

std::shared_ptr<Geometry> triangle() {
  using S = Geometry::Source;
  const float p[] = {-1, -1, 0, 1, -1, 0, 0, 1, 0};
  return std::make_shared<Geometry>(std::vector<S>{S::floats(S::Semantic::vertex, p, sizeof p, 3, 3, 12)},
                                    Geometry::Element{{0, 1, 2}, 1});
}

// The main thread edits the tree, materials and the clock while the render
// thread draws it: every edit goes through the tree's lock or the material's.
TEST(SceneLockTest, EditsWhileTheRenderThreadDraws) {
  std::atomic<bool> stop{false};
  std::atomic<int> frames{0};
  std::atomic<int> prepared{0};
  Scene scene;
  auto cam = Node::make("camera");
  cam->setCamera(Camera{});
  cam->setPosition({0, 0, 5});
  scene.root()->addChild(cam);
  auto material = std::make_shared<Material>();
  auto geometry = triangle();
  geometry->setMaterials({material});
  Light sun;
  sun.castsShadow = true;
  auto lamp = Node::make("sun");
  lamp->setLight(sun);
  scene.root()->addChild(lamp);

  std::thread render([&] {
    HeadlessRenderer r;
    while (!stop.load()) {
      r.render(scene, *cam, {32, 32});
      frames.fetch_add(1);
    }
  });
  std::vector<std::shared_ptr<Node>> nodes;
  for (int i = 0; frames.load() < 20 || i < 200; ++i) {
    auto n = Node::make(geometry, "n" + std::to_string(i));
    n->setPosition({float(i % 5) - 2, 0, 0});
    n->runAction(Action::rotate({0, 0, 1}, 1, 1).repeatedForever());
    scene.root()->addChild(n);
    nodes.push_back(n);
    if (nodes.size() > 8) {
      nodes.front()->removeFromParent();
      nodes.erase(nodes.begin());
    }
    material->edit([&](Material::Description& d) { d.diffuse.color.r = float(i % 10) / 10; });
    if (i % 7 == 0) {
      auto p = std::make_shared<ParticleSystem>(ParticleSystem::Settings{});
      n->setParticles(p);
    }
    if (i % 11 == 0) scene.prepare({n}, [&](bool) { prepared.fetch_add(1); });
    scene.advance(i * 0.01);
    cam->setPosition({0, 0, 5 + float(i % 3)});
  }
  stop.store(true);
  render.join();
  EXPECT_GE(frames.load(), 20);
  EXPECT_GT(prepared.load(), 0);
}

}  // namespace
}  // namespace tavik
