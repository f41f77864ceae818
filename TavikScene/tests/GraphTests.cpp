#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "SceneTestSupport.h"
#include "TavikScene/Render/FramePacer.h"
#include "TavikScene/Render/HitTest.h"
#include "TavikScene/Render/SceneSnapshot.h"

namespace tavik {
namespace {

using scene_test::box;
using scene_test::mesh;

void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(SceneNodeTest, TreeEditsAndLookups) {
  auto root = Node::make("root");
  auto a = Node::make("a"), b = Node::make("b"), c = Node::make("c"), b2 = Node::make("b");
  root->addChild(a);
  root->addChild(b);
  a->addChild(c);
  c->addChild(b2);
  EXPECT_EQ(root->childNamed("c", false), nullptr);
  EXPECT_EQ(root->childNamed("c", true), c);
  EXPECT_EQ(root->childNamed("b", true), b);  // a direct child wins over a deeper one
  EXPECT_EQ(a->childNamed("b", true), b2);
  EXPECT_EQ(c->parent(), a);

  // Moving a node takes it from its old parent; a node never becomes its own descendant.
  b->addChild(c);
  EXPECT_TRUE(a->children().empty());
  EXPECT_EQ(c->parent(), b);
  c->addChild(root);
  EXPECT_EQ(root->parent(), nullptr);
  c->addChild(c);
  EXPECT_EQ(c->children().size(), 1u);

  c->removeFromParent();
  EXPECT_EQ(c->parent(), nullptr);
  EXPECT_EQ(root->childNamed("c", true), nullptr);
  EXPECT_EQ(c->childNamed("b", false), b2);
}

TEST(SceneNodeTest, SubtreeSharesTheTreeLock) {
  Scene scene;
  auto a = Node::make(), b = Node::make();
  a->addChild(b);
  EXPECT_FALSE(a->sharesLockWith(*scene.root()));
  scene.root()->addChild(a);
  EXPECT_TRUE(a->sharesLockWith(*scene.root()));
  EXPECT_TRUE(b->sharesLockWith(*scene.root()));
  a->removeFromParent();
  EXPECT_FALSE(b->sharesLockWith(*scene.root()));
  EXPECT_TRUE(b->sharesLockWith(*a));
}

TEST(SceneNodeTest, TransformsComposeAndDecompose) {
  auto n = Node::make();
  n->setPosition({1, 2, 3});
  n->setEulerAngles({0.3f, 0.5f, -0.2f});
  n->setScale({2, 3, 4});
  glm::vec3 e = n->eulerAngles();
  expectNear(e, {0.3f, 0.5f, -0.2f});

  auto m = Node::make();
  m->setTransform(n->transform());
  expectNear(m->position(), {1, 2, 3});
  expectNear(m->scale(), {2, 3, 4});
  expectNear(m->eulerAngles(), {0.3f, 0.5f, -0.2f});

  // Yaw first: a quarter turn about y sends -z to -x.
  auto yaw = Node::make();
  yaw->setEulerAngles({0, glm::half_pi<float>(), 0});
  expectNear(glm::vec3(yaw->transform() * glm::vec4(0, 0, -1, 0)), {-1, 0, 0});

  // World transforms chain through parents.
  auto parent = Node::make(), child = Node::make();
  parent->addChild(child);
  parent->setPosition({10, 0, 0});
  parent->setScale({2, 2, 2});
  child->setPosition({1, 1, 0});
  expectNear(glm::vec3(child->worldTransform()[3]), {12, 2, 0});
}

TEST(SceneNodeTest, LookAtPointsTheFrontAtTheTarget) {
  struct Case {
    glm::vec3 at, target, front;
  };
  for (const Case& c : {Case{{0, 0, 5}, {0, 0, 0}, {0, 0, -1}}, Case{{3, 4, 5}, {-1, 0, 2}, {0, 0, -1}},
                        Case{{0, 10, 0}, {0, 0, 0}, {0, 0, -1}}, Case{{1, 2, 3}, {4, 2, 3}, {1, 0, 0}}}) {
    auto n = Node::make();
    n->setPosition(c.at);
    n->lookAt(c.target, {0, 1, 0}, c.front);
    glm::vec3 dir = glm::normalize(c.target - c.at);
    expectNear(glm::vec3(n->transform() * glm::vec4(c.front, 0)), dir);
  }
  // Up stays up when looking level.
  auto n = Node::make();
  n->setPosition({0, 0, 5});
  n->lookAt({0, 0, 0});
  expectNear(glm::vec3(n->transform() * glm::vec4(0, 1, 0, 0)), {0, 1, 0});
}

TEST(SceneActionTest, ActionsFollowTheClock) {
  Scene scene;
  auto n = Node::make();
  scene.root()->addChild(n);
  n->runAction(Action::move({4, 0, 0}, 2));
  n->runAction(Action::rotate({0, 1, 0}, glm::half_pi<float>(), 1).repeatedForever(), "spin");
  scene.advance(10);  // the first tick starts the actions
  scene.advance(11);
  expectNear(n->position(), {2, 0, 0});
  expectNear(glm::vec3(n->transform() * glm::vec4(1, 0, 0, 0)), {0, 0, -1});
  scene.advance(13);
  expectNear(n->position(), {4, 0, 0});  // finished, never overshoots
  expectNear(glm::vec3(n->transform() * glm::vec4(1, 0, 0, 0)), {0, 0, 1});
  EXPECT_TRUE(n->hasActions());
  n->runAction(Action::move({0, 1, 0}, 1), "spin");  // a key replaces its action
  scene.advance(14);
  scene.advance(15);
  expectNear(n->position(), {4, 1, 0});
  EXPECT_FALSE(n->hasActions());
}

TEST(SceneParticleTest, SameClockSameParticles) {
  ParticleSystem::Settings s;
  s.shape = ParticleSystem::Settings::Shape::cylinder;
  s.birthRate = 120;
  s.lifeSpan = 0.5f;
  s.velocitySpread = 1;
  s.seed = 42;
  ParticleSystem a(s), b(s);
  for (double t : {0.0, 0.25, 0.7, 1.0}) a.advance(t);
  b.advance(0);
  b.advance(1.0);
  ASSERT_EQ(a.particles().size(), b.particles().size());
  EXPECT_NEAR(double(a.particles().size()), 60, 3);  // rate × life
  for (std::size_t i = 0; i < a.particles().size(); ++i) {
    EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    EXPECT_LE(glm::length(glm::vec2(
                  a.particles()[i].position.x - a.particles()[i].velocity.x * a.particles()[i].age,
                  a.particles()[i].position.z - a.particles()[i].velocity.z * a.particles()[i].age)),
              1.001f);
  }
  // Birth rate changes live; an earlier clock starts again from nothing.
  a.setBirthRate(0);
  a.advance(2.0);
  EXPECT_TRUE(a.particles().empty());
  a.advance(1.0);
  EXPECT_TRUE(a.particles().empty());
}

TEST(SceneGeometryTest, LayoutIsCheckedAndBounded) {
  auto g = mesh({{0, 0, 0}, {1, 2, 0}, {-1, 0, 3}}, {0, 1, 2, 0}, {});
  EXPECT_EQ(g->element().primitiveCount, 1);  // the fourth index is kept but not drawn
  EXPECT_EQ(g->bounds().min, glm::vec3(-1, 0, 0));
  EXPECT_EQ(g->bounds().max, glm::vec3(1, 2, 3));
  using S = Geometry::Source;
  float four[4] = {};
  // A source claiming more vectors than its bytes hold is refused.
  EXPECT_THROW(Geometry({S::floats(S::Semantic::vertex, four, sizeof four, 2, 3, 16)}, {}),
               std::invalid_argument);
  Geometry ok({S::floats(S::Semantic::vertex, four, sizeof four, 1, 3, 16)}, {{0, 0, 0}, 5});
  EXPECT_EQ(ok.element().primitiveCount, 1);
}

TEST(SceneMaterialTest, EditsReplaceTheSnapshot) {
  Material m;
  auto before = m.description();
  m.edit([](Material::Description& d) { d.diffuse.color = {1, 0, 0, 1}; });
  m.setUniform("k", glm::vec4(1));
  EXPECT_EQ(before->diffuse.color, glm::vec4(1));
  EXPECT_EQ(m.description()->diffuse.color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(m.description()->uniforms.count("k"), 1u);
  Material::Description d;
  EXPECT_FALSE(Material::blends(d, 1));
  EXPECT_TRUE(Material::blends(d, 0.5f));
  d.blend = Material::Blend::add;
  EXPECT_TRUE(Material::blends(d, 1));
  d.blend = Material::Blend::replace;
  EXPECT_FALSE(Material::blends(d, 0.5f));
}

TEST(SceneViewTest, ProjectAndUnprojectAreInverse) {
  Camera c;
  c.fieldOfView = 50;
  auto cam = Node::make();
  cam->setCamera(c);
  cam->setPosition({1, 2, 10});
  cam->lookAt({0, 0, 0});
  View v = View::of(*cam, {320, 200});
  glm::vec3 centre = v.project({0, 0, 0});
  EXPECT_NEAR(centre.x, 160, 1e-3);
  EXPECT_NEAR(centre.y, 100, 1e-3);
  for (glm::vec3 p : {glm::vec3(2, 1, -3), glm::vec3(-1, 0.5f, 4)})
    expectNear(v.unproject(v.project(p)), p, 1e-3f);
  EXPECT_THROW(View::of(*Node::make(), {10, 10}), std::invalid_argument);
}

TEST(SceneHitTest, NearestHitsFirstAndHiddenSkipped) {
  Scene scene;
  auto near = Node::make(box({2, 2, 2}), "near");
  auto far = Node::make(box({2, 2, 2}), "far");
  far->setPosition({0, 0, -10});
  far->setScale({2, 2, 2});
  scene.root()->addChild(near);
  scene.root()->addChild(far);
  auto cam = scene_test::camera(scene, {0, 0, 10}, {0, 0, 0});

  View v = View::of(*cam, {200, 200});
  auto hits = hitTest(scene, v, {100, 100});
  ASSERT_EQ(hits.size(), 4u);  // both faces of both boxes
  EXPECT_EQ(hits[0].node, near);
  EXPECT_NEAR(hits[0].distance, 8.9, 1e-3);  // from the near plane
  expectNear(hits[0].worldPosition, {0, 0, 1});
  EXPECT_EQ(hits[2].node, far);
  expectNear(hits[2].localPosition, {0, 0, 1});
  EXPECT_NEAR(hits[3].distance, 21.9, 1e-3);

  EXPECT_TRUE(hitTest(scene, v, {5, 5}).empty());
  near->setHidden(true);
  hits = rayHits(scene, {0, 0, 10}, {0, 0, -100});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].node, far);
  // A segment stops at its end.
  EXPECT_TRUE(rayHits(scene, {0, 0, 10}, {0, 0, -5}).empty());
}

TEST(SceneSnapshotTest, OrderGroupsOpaqueThenBlendsFarToNear) {
  Scene scene;
  auto cam = scene_test::camera(scene, {0, 0, 10}, {0, 0, 0});
  auto opaque = scene_test::material(Material::Lighting::lit, {1, 1, 1, 1});
  auto glass = scene_test::material(Material::Lighting::lit, {1, 1, 1, 0.5f});
  auto add = [&](const char* name, float z, std::shared_ptr<Material> m, int order = 0) {
    auto g = box({1, 1, 1});
    g->setMaterials({m});
    auto n = Node::make(g, name);
    n->setPosition({0, 0, z});
    n->setRenderingOrder(order);
    scene.root()->addChild(n);
    return n;
  };
  add("glassNear", 5, glass);
  add("solid", 0, opaque);
  add("glassFar", -5, glass);
  add("late", 8, opaque, 1);
  auto hidden = add("hidden", 0, opaque);
  hidden->setHidden(true);
  auto faded = add("faded", 3, opaque);
  faded->setOpacity(0.5f);

  auto snap = SceneSnapshot::take(scene, *cam);
  ASSERT_EQ(snap.draws.size(), 5u);
  auto order = snap.order(View::of(*cam, {10, 10}).view);
  std::vector<float> zs;
  for (int i : order) zs.push_back(snap.draws[i].world[3].z);
  EXPECT_EQ(zs, (std::vector<float>{0, -5, 3, 5, 8}));
}

TEST(FramePacerTest, ScaleFollowsFrameTimes) {
  FramePacer::Settings s;
  s.preferredRate = 50;
  s.window = 4;
  FramePacer pacer(s);
  EXPECT_FLOAT_EQ(pacer.renderScale(), 1);
  for (int i = 0; i < 8; ++i) pacer.frameDrawn(0.03);  // slower than 20 ms
  EXPECT_FLOAT_EQ(pacer.renderScale(), 0.8f);
  for (int i = 0; i < 40; ++i) pacer.frameDrawn(0.05);
  EXPECT_FLOAT_EQ(pacer.renderScale(), 0.5f);  // never below the minimum
  for (int i = 0; i < 4; ++i) pacer.frameDrawn(0.005);
  EXPECT_FLOAT_EQ(pacer.renderScale(), 0.55f);
  EXPECT_EQ(pacer.statistics().frames, 52);
  EXPECT_EQ(pacer.statistics().slowFrames, 48);
  EXPECT_DOUBLE_EQ(pacer.statistics().worstSeconds, 0.05);

  // Frames are due once a budget; after a stall the schedule restarts.
  EXPECT_TRUE(pacer.due(1.0));
  EXPECT_FALSE(pacer.due(1.01));
  EXPECT_TRUE(pacer.due(1.02));
  EXPECT_TRUE(pacer.due(5.0));
  EXPECT_FALSE(pacer.due(5.019));
}

}  // namespace
}  // namespace tavik
