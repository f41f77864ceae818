#include <cstring>

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include "SceneTestSupport.h"
#include "TavikScene/GL/GpuResources.h"
#include "TavikScene/Render/View.h"

namespace tavik {
namespace {

using scene_test::box;
using scene_test::camera;
using scene_test::expectGolden;
using scene_test::material;
using scene_test::plane;
using Lighting = Material::Lighting;

std::shared_ptr<Node> lamp(Scene& scene, Light light, glm::vec3 at, glm::vec3 target) {
  auto n = Node::make("light");
  n->setLight(light);
  n->setPosition(at);
  n->lookAt(target);
  scene.root()->addChild(n);
  return n;
}

std::shared_ptr<Node> add(Scene& scene, std::shared_ptr<Geometry> g, std::shared_ptr<Material> m,
                          glm::vec3 at = {0, 0, 0}) {
  g->setMaterials({std::move(m)});
  auto n = Node::make(std::move(g));
  n->setPosition(at);
  scene.root()->addChild(n);
  return n;
}

Light ambient(float i) {
  Light l;
  l.type = Light::Type::ambient;
  l.intensity = i;
  return l;
}

std::shared_ptr<const Texture> checker(int size, int cells) {
  std::vector<std::uint8_t> px(std::size_t(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      bool on = ((x * cells / size) + (y * cells / size)) % 2 == 0;
      std::uint8_t* p = px.data() + (std::size_t(y) * size + x) * 4;
      p[0] = on ? 230 : 40;
      p[1] = on ? 200 : 60;
      p[2] = on ? 120 : 90;
      p[3] = 255;
    }
  return Texture::rgba8(size, size, std::move(px), true);
}

class SceneRenderTest : public scene_test::RenderTest {};

// A lit box: ambient, a directional light, a red omni light and a spot.
void litBoxScene(Scene& scene, Camera cam = {}) {
  scene.setBackground({0.1f, 0.12f, 0.2f, 1});
  auto n = add(scene, box({1.5f, 1.5f, 1.5f}), material(Lighting::lit, {0.8f, 0.8f, 0.8f, 1}));
  n->setEulerAngles({0.4f, 0.6f, 0});
  lamp(scene, ambient(0.15f), {}, {0, 0, -1});
  lamp(scene, Light{}, {3, 5, 4}, {0, 0, 0});
  Light omni;
  omni.type = Light::Type::omni;
  omni.color = {1, 0.2f, 0.2f};
  omni.attenuationStart = 1;
  omni.attenuationEnd = 4;
  lamp(scene, omni, {-2, 0, 1.5f}, {0, 0, 0});
  camera(scene, {0, 1.5f, 4}, {0, 0, 0}, cam);
}

TEST_F(SceneRenderTest, LitBoxMatchesItsGoldenAndRepeatsExactly) {
  Scene scene;
  Camera cam;
  cam.msaaSamples = 4;
  litBoxScene(scene, cam);
  auto pov = scene.root()->childNamed("camera", false);
  Image first = headless().render(scene, *pov, {96, 72});
  expectGolden(first, "lit-box");
  EXPECT_EQ(headless().render(scene, *pov, {96, 72}), first);
  EXPECT_EQ(headless().renderer().lastFrame().draws, 1);
  EXPECT_EQ(headless().renderer().lastFrame().triangles, 12);
}

TEST_F(SceneRenderTest, TexturedPlaneWithFogFromAHook) {
  Scene scene;
  scene.setBackground({0.6f, 0.7f, 0.8f, 1});
  auto m = material(Lighting::constant, {1, 1, 1, 1});
  m->edit([](Material::Description& d) {
    d.diffuse.texture = checker(64, 8);
    d.diffuse.sampler.anisotropy = 4;
    d.cull = Material::Cull::none;
    d.hooks.declarations = "uniform vec4 fogColour;\nuniform float fogStart;\nuniform float fogEnd;\n";
    d.hooks.fragment =
        "float f = clamp((length(_surface.position) - fogStart) / (fogEnd - fogStart), 0.0, 1.0);\n"
        "_output.color.rgb = mix(_output.color.rgb, fogColour.rgb, f);\n";
  });
  m->setUniform("fogColour", glm::vec4(0.6f, 0.7f, 0.8f, 1));
  m->setUniform("fogStart", 4.0f);
  m->setUniform("fogEnd", 30.0f);
  add(scene, plane(60, 12), m);
  auto pov = camera(scene, {0, 2, 6}, {0, 0, -10});
  expectGolden(headless().render(scene, *pov, {96, 64}), "textured-plane-fog");
}

void shadowScene(Scene& scene) {
  scene.setBackground({0.5f, 0.6f, 0.8f, 1});
  auto ground = material(Lighting::lit, {0.7f, 0.7f, 0.6f, 1});
  ground->edit([](Material::Description& d) { d.cull = Material::Cull::none; });
  add(scene, plane(12), ground);
  auto flat = material(Lighting::constant, {0.3f, 0.5f, 0.9f, 1});
  add(scene, plane(2), flat, {1.2f, 0.01f, 1.0f});
  add(scene, box({1, 2, 1}), material(Lighting::lit, {0.9f, 0.4f, 0.2f, 1}), {0, 1, 0});
  lamp(scene, ambient(0.3f), {}, {0, 0, -1});
  Light sun;
  sun.castsShadow = true;
  sun.shadowCascades = 2;
  sun.shadowDistance = 20;
  sun.shadowDarkness = 0.6f;
  sun.intensity = 0.7f;
  lamp(scene, sun, {-3, 6, -2}, {0, 0, 0});
  camera(scene, {2, 4, 7}, {0, 0, 0});
}

TEST_F(SceneRenderTest, SunShadowsDarkenLitAndConstantSurfaces) {
  Scene scene;
  shadowScene(scene);
  auto pov = scene.root()->childNamed("camera", false);
  Image shadowed = headless().render(scene, *pov, {96, 72});
  if (getenv("DBG")) scene_test::writePNG(headless().render(scene, *pov, {384, 288}), "/tmp/shadow-big.png");
  expectGolden(shadowed, "shadowed");
  // Shadows switch off between frames.
  headless().renderer().setShadowsEnabled(false);
  Image plain = headless().render(scene, *pov, {96, 72});
  headless().renderer().setShadowsEnabled(true);
  long darker = 0;
  for (std::size_t i = 0; i < plain.rgba.size(); i += 4) darker += shadowed.rgba[i + 1] < plain.rgba[i + 1];
  EXPECT_GT(darker, 40);
  // The constant-lit tile lies in the box's shadow: the shadow reaches it too.
  View v = View::of(*pov, {96, 72});
  glm::vec3 tile = v.project({0.8f, 0, 0.6f});
  auto* a = shadowed.pixel(int(tile.x), int(tile.y));
  auto* b = plain.pixel(int(tile.x), int(tile.y));
  EXPECT_LT(a[2], b[2]);
}

TEST_F(SceneRenderTest, BloomSpreadsBrightPixels) {
  Scene scene;
  scene.setBackground({0, 0, 0, 1});
  auto glow = material(Lighting::constant, {0, 0, 0, 1});
  glow->edit([](Material::Description& d) { d.emission.color = {4, 3, 1, 1}; });
  add(scene, box({0.6f, 0.6f, 0.6f}), glow);
  Camera cam;
  cam.hdr = true;
  cam.bloomIntensity = 1.5f;
  cam.bloomThreshold = 0.8f;
  cam.vignetting = 0.5f;
  cam.saturation = 1.2f;
  cam.contrast = 0.1f;
  auto pov = camera(scene, {0, 0, 4}, {0, 0, 0}, cam);
  Image bloom = headless().render(scene, *pov, {64, 64});
  expectGolden(bloom, "bloom");
  // Beside the box (well outside its silhouette) bloom lifts the black.
  EXPECT_GT(bloom.pixel(20, 32)[0], 0);
}

TEST_F(SceneRenderTest, ParticlesFrozenByAFixedClock) {
  Scene scene;
  scene.setBackground({0.05f, 0.05f, 0.1f, 1});
  ParticleSystem::Settings rain;
  rain.boxSize = {4, 0.1f, 2};
  rain.birthRate = 200;
  rain.lifeSpan = 1;
  rain.velocity = {0, -4, 0};
  rain.velocitySpread = 0.2f;
  rain.color = {0.6f, 0.7f, 1, 0.8f};
  rain.size = 0.03f;
  rain.stretch = 0.05f;
  rain.additive = true;
  rain.seed = 7;
  auto emitter = Node::make("rain");
  emitter->setPosition({0, 2, 0});
  emitter->setParticles(std::make_shared<ParticleSystem>(rain));
  scene.root()->addChild(emitter);
  ParticleSystem::Settings puffs;
  puffs.shape = ParticleSystem::Settings::Shape::cylinder;
  puffs.radius = 0.5f;
  puffs.height = 0.2f;
  puffs.birthRate = 30;
  puffs.lifeSpan = 2;
  puffs.velocity = {0, 0.6f, 0};
  puffs.velocitySpread = 0.3f;
  puffs.color = {1, 0.6f, 0.2f, 0.7f};
  puffs.size = 0.25f;
  puffs.seed = 3;
  auto smoke = Node::make("smoke");
  smoke->setPosition({0, -1.5f, 0});
  smoke->setParticles(std::make_shared<ParticleSystem>(puffs));
  scene.root()->addChild(smoke);
  auto pov = camera(scene, {0, 0, 5}, {0, 0, 0});
  scene.advance(0);
  scene.advance(1.5);
  Image frozen = headless().render(scene, *pov, {64, 64});
  expectGolden(frozen, "particles");
  EXPECT_GT(headless().renderer().lastFrame().particles, 200);
}

TEST_F(SceneRenderTest, BlendingDepthAndColourMasks) {
  // A grey background behind a quad that covers the middle of the picture.
  struct Case {
    const char* name;
    std::function<void(Material::Description&)> change;
    std::function<void(const std::uint8_t* quad, const std::uint8_t* background)> check;
  };
  const Case cases[] = {
      {"replace", [](auto& d) { d.blend = Material::Blend::replace; },
       [](auto* q, auto*) {
         EXPECT_EQ(q[0], 188);
         EXPECT_EQ(q[1], 0);
       }},
      {"add", [](auto& d) { d.blend = Material::Blend::add; },
       [](auto* q, auto* bg) {
         EXPECT_GT(q[0], bg[0]);
         EXPECT_EQ(q[1], bg[1]);
       }},
      {"multiply", [](auto& d) { d.blend = Material::Blend::multiply; },
       [](auto* q, auto* bg) {
         EXPECT_LT(q[0], bg[0]);
         EXPECT_EQ(q[1], 0);
       }},
      {"alpha", [](auto& d) { d.diffuse.color.a = 0.5f; },
       [](auto* q, auto* bg) {
         EXPECT_GT(q[0], bg[0]);
         EXPECT_LT(q[1], bg[1]);
       }},
      {"no red", [](auto& d) { d.colorMask.r = false; },
       [](auto* q, auto* bg) {
         EXPECT_EQ(q[0], bg[0]);
         EXPECT_EQ(q[1], 0);
       }},
      {"culled", [](auto& d) { d.cull = Material::Cull::front; },
       [](auto* q, auto* bg) { EXPECT_EQ(q[0], bg[0]); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    scene.setBackground({0.25f, 0.25f, 0.25f, 1});
    auto m = material(Lighting::constant, {0.5f, 0, 0, 1});
    m->edit(c.change);
    auto quad = add(scene, plane(2), m);
    quad->setEulerAngles({glm::half_pi<float>(), 0, 0});  // faces +z, toward the camera
    auto pov = camera(scene, {0, 0, 3}, {0, 0, 0});
    Image img = headless().render(scene, *pov, {32, 32});
    c.check(img.pixel(16, 16), img.pixel(1, 1));
  }

  // A far quad that ignores depth and comes later covers a near one.
  Scene scene;
  auto near = add(scene, plane(2), material(Lighting::constant, {0, 1, 0, 1}), {0, 0, 1});
  auto farMaterial = material(Lighting::constant, {0, 0, 1, 1});
  farMaterial->edit([](auto& d) { d.readsDepth = false; });
  auto far = add(scene, plane(2), farMaterial, {0, 0, -1});
  for (auto& n : {near, far}) n->setEulerAngles({glm::half_pi<float>(), 0, 0});
  far->setRenderingOrder(1);
  auto pov = camera(scene, {0, 0, 4}, {0, 0, 0});
  Image img = headless().render(scene, *pov, {32, 32});
  EXPECT_EQ(img.pixel(16, 16)[2], 255);
  far->setRenderingOrder(-1);
  img = headless().render(scene, *pov, {32, 32});
  EXPECT_EQ(img.pixel(16, 16)[1], 255);
}

TEST_F(SceneRenderTest, UniformsOfEveryKindReachTheHooks) {
  Scene scene;
  auto m = material(Lighting::constant, {1, 1, 1, 1});
  m->edit([](Material::Description& d) {
    d.hooks.declarations =
        "uniform vec4 one;\nuniform mat4 place;\nuniform vec4 list[2];\nuniform sampler2D table;\n"
        "uniform sampler2D picture;\nlayout(std140) uniform Extra { vec4 scale; };\n";
    d.hooks.surface =
        "float k = place[3][0] * scale.x;\n"
        "_surface.diffuse = vec4(one.x, list[1].y, texelFetch(table, ivec2(1, 0), 0).z,\n"
        "                        1.0) * k * texture(picture, vec2(0.5)).a;\n";
  });
  m->setUniform("one", glm::vec4(1, 0, 0, 0));
  glm::mat4 place(1);
  place[3][0] = 1;
  m->setUniform("place", place);
  m->setUniform("list", std::vector<glm::vec4>{{0, 0, 0, 0}, {0, 1, 0, 0}});
  m->setUniform("table", Material::TextureBinding{Texture::rgba32f(2, 1, {0, 0, 0, 0, 0, 0, 1, 0}), {}});
  m->setUniform("picture", Material::TextureBinding{Texture::rgba8(1, 1, {0, 0, 0, 255}, false), {}});
  float scale[4] = {1, 0, 0, 0};
  Material::Block block;
  block.bytes.resize(sizeof scale);
  std::memcpy(block.bytes.data(), scale, sizeof scale);
  m->setUniform("Extra", block);
  auto quad = add(scene, plane(2), m);
  quad->setEulerAngles({glm::half_pi<float>(), 0, 0});
  auto pov = camera(scene, {0, 0, 3}, {0, 0, 0});
  Image img = headless().render(scene, *pov, {16, 16});
  const auto* p = img.pixel(8, 8);
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(p[1], 255);
  EXPECT_EQ(p[2], 255);
}

TEST_F(SceneRenderTest, RenderScaleDrawsSmallerAndUpscales) {
  Scene scene;
  litBoxScene(scene);
  auto pov = scene.root()->childNamed("camera", false);
  Image img = headless().render(scene, *pov, {80, 60}, 0.5f);
  EXPECT_EQ(img.width, 80);
  EXPECT_EQ(img.height, 60);
  EXPECT_EQ(headless().renderer().lastFrame().renderSize, glm::ivec2(40, 30));
  EXPECT_NE(img.pixel(40, 30)[0], img.pixel(1, 1)[0]);
}

TEST_F(SceneRenderTest, BrokenHooksSkipOnlyTheirMaterial) {
  Scene scene;
  auto broken = material(Lighting::constant, {1, 0, 0, 1});
  broken->edit([](auto& d) { d.hooks.fragment = "this is not GLSL;"; });
  add(scene, box({1, 1, 1}), broken, {-1, 0, 0});
  add(scene, box({1, 1, 1}), material(Lighting::constant, {0, 1, 0, 1}), {1, 0, 0});
  auto pov = camera(scene, {0, 0, 5}, {0, 0, 0});
  headless().render(scene, *pov, {32, 32});
  const auto& stats = headless().renderer().lastFrame();
  EXPECT_EQ(stats.draws, 1);
  ASSERT_EQ(stats.shaderErrors.size(), 1u);
  EXPECT_NE(stats.shaderErrors[0].find("fragment shader does not compile"), std::string::npos);
}

TEST_F(SceneRenderTest, PrepareAlwaysCompletes) {
  std::vector<bool> results;
  auto record = [&](bool ok) { results.push_back(ok); };
  {
    Scene scene;
    auto g = box({1, 1, 1});
    g->setMaterials({material(Lighting::lit, {1, 1, 1, 1})});
    auto good = Node::make(g);
    auto bad = material(Lighting::lit, {1, 1, 1, 1});
    bad->edit([](auto& d) { d.hooks.geometry = "nonsense"; });
    auto badGeometry = box({1, 1, 1});
    badGeometry->setMaterials({bad});
    auto parent = Node::make();
    parent->addChild(Node::make(badGeometry));

    std::size_t meshes = headless().renderer().resources().meshCount();
    scene.prepare({good}, record);
    scene.prepare({parent}, record);
    EXPECT_TRUE(results.empty());  // nothing runs until the render thread takes them
    headless().renderer().prepare(scene);
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(headless().renderer().resources().meshCount(), meshes + 2);
    scene.prepare({good}, record);  // never taken: the scene's end completes it
  }
  EXPECT_EQ(results, (std::vector<bool>{true, false, false}));
}

TEST_F(SceneRenderTest, GpuCopiesGoWithTheirGeometry) {
  Scene scene;
  auto pov = camera(scene, {0, 0, 5}, {0, 0, 0});
  auto n = add(scene, box({1, 1, 1}), material(Lighting::lit, {1, 1, 1, 1}));
  headless().render(scene, *pov, {8, 8});
  std::size_t with = headless().renderer().resources().meshCount();
  n->removeFromParent();
  n.reset();
  headless().render(scene, *pov, {8, 8});
  EXPECT_EQ(headless().renderer().resources().meshCount(), with - 1);
}

}  // namespace
}  // namespace tavik
