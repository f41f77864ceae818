// The scene layer's frame on llvmpipe beside a bare OpenGL loop drawing the
// same buffers (the floor), and the CPU cost of the scene walk and sorting.
// bench-links: TavikScene
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "TavikScene/GL/HeadlessRenderer.h"
#include "TavikScene/GL/Program.h"
#include "TavikScene/Graph/Material.h"
#include "TavikScene/Graph/Scene.h"
#include "TavikScene/Render/SceneSnapshot.h"
#include "TavikScene/Render/View.h"

namespace {

using namespace tavik;

constexpr int nodes = 2000;
constexpr glm::ivec2 size{1280, 720};

// A wavy strip of 25 × 10 quads: 500 triangles with normals.
std::shared_ptr<Geometry> strip() {
  using S = Geometry::Source;
  std::vector<glm::vec3> p, n;
  for (int j = 0; j <= 10; ++j)
    for (int i = 0; i <= 25; ++i) {
      float x = i * 0.02f, y = j * 0.02f;
      p.push_back({x, y, 0.02f * std::sin(x * 20)});
      n.push_back(glm::normalize(glm::vec3(-0.4f * std::cos(x * 20), 0, 1)));
    }
  std::vector<std::uint32_t> idx;
  for (std::uint32_t j = 0; j < 10; ++j)
    for (std::uint32_t i = 0; i < 25; ++i) {
      std::uint32_t a = j * 26 + i;
      idx.insert(idx.end(), {a, a + 1, a + 27, a, a + 27, a + 26});
    }
  std::vector<S> sources{S::floats(S::Semantic::vertex, p.data(), p.size() * 12, int(p.size()), 3, 12),
                         S::floats(S::Semantic::normal, n.data(), n.size() * 12, int(n.size()), 3, 12)};
  return std::make_shared<Geometry>(std::move(sources), Geometry::Element{idx, int(idx.size() / 3)});
}

struct World {
  Scene scene;
  std::shared_ptr<Node> camera;
  std::vector<std::shared_ptr<Geometry>> geometries;

  World() {
    std::vector<std::shared_ptr<Material>> materials;
    for (int m = 0; m < 8; ++m) {
      Material::Description d;
      d.diffuse.color = {0.3f + 0.08f * m, 0.5f, 0.7f - 0.05f * m, 1};
      d.cull = Material::Cull::none;
      materials.push_back(std::make_shared<Material>(d));
    }
    for (int i = 0; i < nodes; ++i) {
      auto g = strip();
      g->setMaterials({materials[i % 8]});
      geometries.push_back(g);
      auto n = Node::make(g);
      n->setPosition({(i % 50) * 0.6f - 15, (i / 50) * 0.4f - 8, -20.0f - (i % 7)});
      n->setEulerAngles({0, 0.3f * (i % 5), 0});
      scene.root()->addChild(n);
    }
    Light sun;
    auto lamp = Node::make();
    lamp->setLight(sun);
    lamp->setPosition({5, 10, 5});
    lamp->lookAt({0, 0, -20});
    scene.root()->addChild(lamp);
    Camera c;
    c.zFar = 200;
    camera = Node::make();
    camera->setCamera(c);
    scene.root()->addChild(camera);
  }
};

GLuint framebuffer() {
  GLuint fbo, colour, depth;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  return fbo;
}

void BM_SceneFrame(benchmark::State& state) {
  HeadlessRenderer headless;
  World world;
  GLuint fbo = framebuffer();
  headless.renderer().render(world.scene, *world.camera, {fbo, size});  // uploads and shader builds
  glFinish();
  for (auto _ : state) {
    headless.renderer().render(world.scene, *world.camera, {fbo, size});
    glFinish();
  }
  state.counters["draws"] = headless.renderer().lastFrame().draws;
  state.counters["triangles"] = double(headless.renderer().lastFrame().triangles);
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same vertex buffers drawn by a plain loop, one lit program.
void BM_BareGLFrame(benchmark::State& state) {
  HeadlessContext context;
  World world;
  GLuint fbo = framebuffer();
  Program program(R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec3 a_normal;
uniform mat4 u_mvp;
uniform mat3 u_normal;
out vec3 v_normal;
void main() { v_normal = u_normal * a_normal; gl_Position = u_mvp * vec4(a_position, 1.0); }
)",
                  R"(#version 330 core
in vec3 v_normal;
uniform vec4 u_colour;
uniform vec3 u_light;
out vec4 o_colour;
void main() { o_colour = vec4(u_colour.rgb * max(dot(normalize(v_normal), u_light), 0.0), 1.0); }
)");
  struct Draw {
    GLuint vao;
    glm::mat4 model;
    glm::vec4 colour;
  };
  std::vector<Draw> draws;
  for (const auto& n : world.scene.root()->children()) {
    auto g = n->geometry();
    if (!g) continue;
    GLuint vao, buffers[3];
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(3, buffers);
    const auto* p = g->source(Geometry::Source::Semantic::vertex);
    const auto* nn = g->source(Geometry::Source::Semantic::normal);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(p->data.size()), p->data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(nn->data.size()), nn->data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
    const auto& idx = g->element().indices;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    draws.push_back({vao, n->worldTransform(), g->materials().front()->description()->diffuse.color});
  }
  View view = View::of(*world.camera, size);
  glm::mat4 vp = view.projection * view.view;
  for (auto _ : state) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, size.x, size.y);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program.id());
    glUniform3f(program.location("u_light"), 0.3f, 0.8f, 0.5f);
    for (const auto& d : draws) {
      glm::mat4 mvp = vp * d.model;
      glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(view.view * d.model)));
      glUniformMatrix4fv(program.location("u_mvp"), 1, GL_FALSE, glm::value_ptr(mvp));
      glUniformMatrix3fv(program.location("u_normal"), 1, GL_FALSE, glm::value_ptr(normal));
      glUniform4fv(program.location("u_colour"), 1, glm::value_ptr(d.colour));
      glBindVertexArray(d.vao);
      glDrawElements(GL_TRIANGLES, 1500, GL_UNSIGNED_INT, nullptr);
    }
    glFinish();
  }
}
BENCHMARK(BM_BareGLFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// CPU only: copying the frame out of the tree under its lock, then sorting.
void BM_SceneWalkAndSort(benchmark::State& state) {
  World world;
  View view = View::of(*world.camera, size);
  for (auto _ : state) {
    auto snap = SceneSnapshot::take(world.scene, *world.camera);
    auto order = snap.order(view.view);
    benchmark::DoNotOptimize(order.data());
  }
  state.counters["nodes"] = nodes;
}
BENCHMARK(BM_SceneWalkAndSort)->Unit(benchmark::kMicrosecond);

}  // namespace
