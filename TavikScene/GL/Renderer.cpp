#include "TavikScene/GL/Renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "TavikScene/GL/GpuResources.h"
#include "TavikScene/GL/Program.h"
#include "TavikScene/GL/ShaderText.h"
#include "TavikScene/Graph/Scene.h"
#include "TavikScene/Render/SceneSnapshot.h"
#include "TavikScene/Render/View.h"

namespace tavik {

namespace {

enum Unit { unitDiffuse = 0, unitEmission = 1, unitMask = 2, unitFirstUniform = 3 };

// A framebuffer with an optional colour texture or multisampled renderbuffer
// and a depth texture or renderbuffer.
struct Framebuffer {
  GLuint fbo = 0, colour = 0, depth = 0;
  bool colourIsTexture = true, depthIsTexture = false;
  glm::ivec2 size{0, 0};
  int samples = 0;
  GLenum format = 0;

  void release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (colour) colourIsTexture ? glDeleteTextures(1, &colour) : glDeleteRenderbuffers(1, &colour);
    if (depth) depthIsTexture ? glDeleteTextures(1, &depth) : glDeleteRenderbuffers(1, &depth);
    *this = {};
  }

  // Remakes the framebuffer when its shape changed. format 0: no colour;
  // depthMode 0 none, 1 renderbuffer, 2 texture, 3 comparing texture (shadow map).
  void ensure(glm::ivec2 s, GLenum colourFormat, int depthMode, int sampleCount = 0) {
    if (fbo && s == size && colourFormat == format && sampleCount == samples) return;
    release();
    size = s;
    format = colourFormat;
    samples = sampleCount;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (colourFormat) {
      if (samples > 0) {
        colourIsTexture = false;
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colourFormat, s.x, s.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
      } else {
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        GLenum type = colourFormat == GL_RGBA8 || colourFormat == GL_R8 ? GL_UNSIGNED_BYTE : GL_FLOAT;
        GLenum layout = colourFormat == GL_R8 ? GL_RED : GL_RGBA;
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(colourFormat), s.x, s.y, 0, layout, type, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
      }
    } else {
      glDrawBuffer(GL_NONE);
      glReadBuffer(GL_NONE);
    }
    if (depthMode == 1) {
      glGenRenderbuffers(1, &depth);
      glBindRenderbuffer(GL_RENDERBUFFER, depth);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, s.x, s.y);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    } else if (depthMode >= 2) {
      depthIsTexture = true;
      glGenTextures(1, &depth);
      glBindTexture(GL_TEXTURE_2D, depth);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, s.x, s.y, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                   nullptr);
      GLint filter = depthMode == 3 ? GL_LINEAR : GL_NEAREST;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      if (depthMode == 3) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
      }
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw std::runtime_error("framebuffer incomplete");
  }
};

std::string hooksKey(const Material::Hooks& h) {
  return h.declarations + '\x1f' + h.geometry + '\x1f' + h.surface + '\x1f' + h.fragment;
}

struct MaterialPrograms {
  std::unique_ptr<Program> main, depth;
  std::string error;
};

// Orthographic sun views covering slices of the camera's view, with the
// bias into [0, 1] folded in; snapped to whole texels so shadows do not crawl.
struct Cascades {
  int count = 0;
  glm::mat4 lightView[2];
  glm::mat4 lightProjection[2];
  glm::mat4 lookup[2];
  float split = 0;
};

Cascades fitCascades(const SceneSnapshot& s, const View& view, const Light& sun, glm::vec3 direction) {
  Cascades c;
  c.count = std::clamp(sun.shadowCascades, 1, 2);
  float near = s.camera.zNear;
  float far = std::min(s.camera.zFar, std::max(sun.shadowDistance, near * 2));
  c.split = c.count == 1 ? far : near + (far - near) * 0.3f;
  float tanHalf = std::tan(glm::radians(s.camera.fieldOfView) * 0.5f);
  float aspect = float(view.size.x) / float(view.size.y);
  glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  glm::mat4 rot = glm::lookAt(glm::vec3(0), direction, up);
  for (int i = 0; i < c.count; ++i) {
    float zs[2] = {i == 0 ? near : c.split, i == 0 ? c.split : far};
    glm::vec3 corners[8];
    glm::vec3 centre(0);
    for (int k = 0; k < 8; ++k) {
      float z = zs[k / 4];
      glm::vec3 v((k & 1 ? 1 : -1) * tanHalf * aspect * z, (k & 2 ? 1 : -1) * tanHalf * z, -z);
      corners[k] = glm::vec3(s.cameraWorld * glm::vec4(v, 1));
      centre += corners[k] / 8.0f;
    }
    float radius = 0;
    for (auto& p : corners) radius = std::max(radius, glm::length(p - centre));
    radius = std::ceil(radius * 16) / 16;
    glm::vec3 lc = glm::vec3(rot * glm::vec4(centre, 1));
    float texel = 2 * radius / float(sun.shadowMapSize);
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    const float casters = 200;  // shadow casters may stand well toward the sun
    c.lightView[i] = rot;
    c.lightProjection[i] = glm::ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                                      -(lc.z + radius + casters), -(lc.z - radius));
    glm::mat4 bias =
        glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
    c.lookup[i] = bias * c.lightProjection[i] * rot;
  }
  return c;
}

}  // namespace

struct Renderer::Impl {
  GpuResources resources;
  std::map<std::string, MaterialPrograms> materialPrograms;
  std::unique_ptr<Program> mask, bright, blur, composite, particle;
  Framebuffer main, resolved, prepass, maskTarget, bloomA, bloomB, output, shadow[2];
  GLuint emptyVao = 0, particleVao = 0, particleVbo = 0;
  GLuint blockBuffers[8] = {};
  bool shadows = true;
  FrameStatistics stats;

  // Per-frame state.
  const SceneSnapshot* snap = nullptr;
  View view;
  glm::ivec2 renderSize{1, 1};
  int sunIndex = -1;
  float sunDarkness = 0;
  bool maskReady = false;
  Program* boundProgram = nullptr;
  const Material::Description* boundMaterial = nullptr;

  Impl() {
    mask = std::make_unique<Program>(shader_text::fullscreenVertex(), shader_text::shadowMaskFragment());
    bright = std::make_unique<Program>(shader_text::fullscreenVertex(), shader_text::brightFragment());
    blur = std::make_unique<Program>(shader_text::fullscreenVertex(), shader_text::blurFragment());
    composite = std::make_unique<Program>(shader_text::fullscreenVertex(), shader_text::compositeFragment());
    particle = std::make_unique<Program>(shader_text::particleVertex(), shader_text::particleFragment());
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleVbo);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    for (GLuint a : {0u, 1u, 2u}) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 36, nullptr);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 36, reinterpret_cast<const void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 36, reinterpret_cast<const void*>(28));
    glBindVertexArray(0);
    glGenBuffers(8, blockBuffers);
  }

  ~Impl() {
    for (auto* f :
         {&main, &resolved, &prepass, &maskTarget, &bloomA, &bloomB, &output, &shadow[0], &shadow[1]})
      f->release();
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &particleVao);
    glDeleteBuffers(1, &particleVbo);
    glDeleteBuffers(8, blockBuffers);
  }

  MaterialPrograms& programsFor(const Material::Hooks& hooks) {
    auto key = hooksKey(hooks);
    auto it = materialPrograms.find(key);
    if (it != materialPrograms.end()) return it->second;
    MaterialPrograms p;
    try {
      auto vertex = shader_text::materialVertex(hooks);
      p.main = std::make_unique<Program>(vertex, shader_text::materialFragment(hooks));
      p.depth = std::make_unique<Program>(vertex, shader_text::depthFragment());
    } catch (const Program::CompileError& e) {
      p = {};
      p.error = e.what();
    }
    return materialPrograms.emplace(key, std::move(p)).first->second;
  }

  void uploadFor(const SceneSnapshot::Draw& d) {
    resources.mesh(d.geometry);
    for (const auto* c : {&d.material->diffuse, &d.material->emission})
      if (c->texture) resources.texture(c->texture);
    for (const auto& [k, u] : d.material->uniforms)
      if (auto* t = std::get_if<Material::TextureBinding>(&u); t && t->texture) resources.texture(t->texture);
    programsFor(d.material->hooks);
  }

  void runPrepares(Scene& scene) {
    for (auto& request : scene.takePrepareRequests()) {
      bool ok = true;
      try {
        for (const auto& node : request.nodes) prepareTree(*node);
      } catch (const std::exception&) {
        ok = false;
      }
      if (request.done) request.done(ok);
    }
  }

  void prepareTree(const Node& node) {
    if (auto g = node.geometry()) {
      auto materials = g->materials();
      auto desc = materials.empty() || !materials.front() ? std::make_shared<const Material::Description>()
                                                          : materials.front()->description();
      uploadFor({glm::mat4(1), g, desc, 1, 0, false});
      if (!programsFor(desc->hooks).error.empty()) throw std::runtime_error(programsFor(desc->hooks).error);
    }
    for (const auto& c : node.children()) prepareTree(*c);
  }

  void setFrameUniforms(Program& p, const glm::mat4& viewM, const glm::mat4& projection) {
    glUniformMatrix4fv(p.location("u_view"), 1, GL_FALSE, glm::value_ptr(viewM));
    glUniformMatrix4fv(p.location("u_projection"), 1, GL_FALSE, glm::value_ptr(projection));
    glm::mat4 inv = glm::inverse(viewM);
    glUniformMatrix4fv(p.location("u_inverseView"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform1f(p.location("u_time"), float(snap->time));
  }

  void setLights(Program& p) {
    glm::vec4 colour[shader_text::maxLights], position[shader_text::maxLights],
        direction[shader_text::maxLights], falloff[shader_text::maxLights];
    int n = 0, sun = -1;
    for (std::size_t i = 0; i < snap->lights.size() && n < shader_text::maxLights; ++i) {
      const auto& l = snap->lights[i];
      colour[n] = glm::vec4(l.light.color * l.light.intensity, float(int(l.light.type)));
      position[n] = view.view * glm::vec4(l.position, 1);
      direction[n] = glm::vec4(glm::normalize(glm::mat3(view.view) * l.direction), 0);
      falloff[n] = glm::vec4(l.light.attenuationStart, l.light.attenuationEnd,
                             std::cos(glm::radians(l.light.spotInnerAngle) * 0.5f),
                             std::cos(glm::radians(l.light.spotOuterAngle) * 0.5f));
      if (int(i) == sunIndex) sun = n;
      ++n;
    }
    glUniform1i(p.location("u_lightCount"), n);
    glUniform4fv(p.location("u_lightColor"), n, glm::value_ptr(colour[0]));
    glUniform4fv(p.location("u_lightPosition"), n, glm::value_ptr(position[0]));
    glUniform4fv(p.location("u_lightDirection"), n, glm::value_ptr(direction[0]));
    glUniform4fv(p.location("u_lightFalloff"), n, glm::value_ptr(falloff[0]));
    glUniform1i(p.location("u_sunLight"), maskReady ? sun : -1);
    glUniform1f(p.location("u_shadowDarkness"), maskReady ? sunDarkness : 0.0f);
    glUniform2f(p.location("u_targetSize"), float(renderSize.x), float(renderSize.y));
    glUniform1i(p.location("u_shadowMask"), unitMask);
    glUniform1i(p.location("u_diffuseMap"), unitDiffuse);
    glUniform1i(p.location("u_emissionMap"), unitEmission);
  }

  int bindContents(const Material::Contents& c, int unit) {
    if (!c.texture) return 0;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, resources.texture(c.texture));
    glBindSampler(unit, resources.sampler(samplerFor(c.texture, c.sampler)));
    return c.uvSet == 1 ? 2 : 1;
  }

  static Texture::Sampler samplerFor(const std::shared_ptr<const Texture>& t, Texture::Sampler s) {
    // A texture without mip levels would sample as black through a mip filter.
    if (!t->mipmaps()) s.mipFilter = Texture::Sampler::Mip::none;
    return s;
  }

  void setMaterial(Program& p, const Material::Description& m) {
    glUniform1i(p.location("u_lighting"), m.lighting == Material::Lighting::lit ? 1 : 0);
    glUniform4fv(p.location("u_diffuseColor"), 1, glm::value_ptr(m.diffuse.color));
    glUniform4fv(p.location("u_emissionColor"), 1, glm::value_ptr(m.emission.color));
    glUniform1i(p.location("u_diffuseMode"), bindContents(m.diffuse, unitDiffuse));
    glUniform1i(p.location("u_emissionMode"), bindContents(m.emission, unitEmission));
    int unit = unitFirstUniform, block = 0;
    for (const auto& [key, value] : m.uniforms) {
      if (auto* b = std::get_if<Material::Block>(&value)) {
        GLuint index = p.blockIndex(key);
        if (index == GL_INVALID_INDEX || block >= 8) continue;
        glBindBuffer(GL_UNIFORM_BUFFER, blockBuffers[block]);
        glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(b->bytes.size()), b->bytes.data(), GL_DYNAMIC_DRAW);
        glUniformBlockBinding(p.id(), index, GLuint(block));
        glBindBufferBase(GL_UNIFORM_BUFFER, GLuint(block), blockBuffers[block]);
        ++block;
        continue;
      }
      int at = p.location(key);
      if (at < 0) continue;
      if (auto* f = std::get_if<float>(&value))
        glUniform1f(at, *f);
      else if (auto* v = std::get_if<glm::vec4>(&value))
        glUniform4fv(at, 1, glm::value_ptr(*v));
      else if (auto* mm = std::get_if<glm::mat4>(&value))
        glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(*mm));
      else if (auto* a = std::get_if<std::vector<glm::vec4>>(&value)) {
        if (!a->empty()) glUniform4fv(at, GLsizei(a->size()), glm::value_ptr(a->front()));
      } else if (auto* t = std::get_if<Material::TextureBinding>(&value); t && t->texture && unit < 16) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, resources.texture(t->texture));
        glBindSampler(unit, resources.sampler(samplerFor(t->texture, t->sampler)));
        glUniform1i(at, unit++);
      }
    }
  }

  void setState(const Material::Description& m, float opacity, bool colourPass) {
    m.readsDepth ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    glDepthMask(m.writesDepth ? GL_TRUE : GL_FALSE);
    if (m.cull == Material::Cull::none || !colourPass) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(m.cull == Material::Cull::back ? GL_BACK : GL_FRONT);
    }
    if (!colourPass) return;
    glColorMask(m.colorMask.r, m.colorMask.g, m.colorMask.b, m.colorMask.a);
    if (!Material::blends(m, opacity) && m.blend != Material::Blend::add &&
        m.blend != Material::Blend::multiply) {
      glDisable(GL_BLEND);
      return;
    }
    glEnable(GL_BLEND);
    switch (m.blend) {
      case Material::Blend::add:
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
      case Material::Blend::multiply:
        glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
        break;
      default:
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
  }

  // Draws the sorted list with the material programs (colour) or their depth
  // variants (prepass and shadow maps); `filter` picks the draws.
  template <class Filter>
  void drawList(const std::vector<int>& order, bool colourPass, const glm::mat4& viewM,
                const glm::mat4& projection, Filter filter) {
    boundProgram = nullptr;
    boundMaterial = nullptr;
    for (int i : order) {
      const auto& d = snap->draws[i];
      if (!filter(d)) continue;
      auto& programs = programsFor(d.material->hooks);
      if (!programs.main) {
        if (colourPass && std::find(stats.shaderErrors.begin(), stats.shaderErrors.end(), programs.error) ==
                              stats.shaderErrors.end())
          stats.shaderErrors.push_back(programs.error);
        continue;
      }
      Program& p = colourPass ? *programs.main : *programs.depth;
      if (&p != boundProgram) {
        glUseProgram(p.id());
        setFrameUniforms(p, viewM, projection);
        if (colourPass) setLights(p);
        boundProgram = &p;
        boundMaterial = nullptr;
      }
      if (colourPass && d.material.get() != boundMaterial) {
        setMaterial(p, *d.material);
        boundMaterial = d.material.get();
      }
      setState(*d.material, d.opacity, colourPass);
      const auto& mesh = resources.mesh(d.geometry);
      glUniformMatrix4fv(p.location("u_model"), 1, GL_FALSE, glm::value_ptr(d.world));
      if (colourPass) {
        glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(viewM * d.world)));
        glUniformMatrix3fv(p.location("u_normalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
        glUniform1f(p.location("u_opacity"), d.opacity * d.material->transparency);
        glUniform1i(p.location("u_hasNormals"), mesh.hasNormals ? 1 : 0);
        bool masked = maskReady && d.material->receivesShadows && !Material::blends(*d.material, d.opacity);
        glUniform1i(p.location("u_useShadowMask"), masked ? 1 : 0);
        ++stats.draws;
        stats.triangles += mesh.indexCount / 3;
      }
      glBindVertexArray(mesh.vao);
      glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  static bool opaque(const SceneSnapshot::Draw& d) {
    return !Material::blends(*d.material, d.opacity) && d.material->writesDepth && d.material->readsDepth;
  }

  void shadowPasses(const std::vector<int>& order) {
    maskReady = false;
    sunIndex = -1;
    if (!shadows) return;
    for (std::size_t i = 0; i < snap->lights.size() && i < std::size_t(shader_text::maxLights); ++i)
      if (snap->lights[i].light.type == Light::Type::directional && snap->lights[i].light.castsShadow) {
        sunIndex = int(i);
        break;
      }
    if (sunIndex < 0) return;
    const auto& sun = snap->lights[sunIndex];
    int mapSize = sun.light.shadowMapSize >= 2048 ? 2048 : 1024;
    Light fitted = sun.light;
    fitted.shadowMapSize = mapSize;
    Cascades c = fitCascades(*snap, view, fitted, sun.direction);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    for (int i = 0; i < c.count; ++i) {
      shadow[i].ensure({mapSize, mapSize}, 0, 3);
      glBindFramebuffer(GL_FRAMEBUFFER, shadow[i].fbo);
      glViewport(0, 0, mapSize, mapSize);
      glClear(GL_DEPTH_BUFFER_BIT);
      drawList(order, false, c.lightView[i], c.lightProjection[i],
               [](const SceneSnapshot::Draw& d) { return d.castsShadow && opaque(d); });
    }
    glDisable(GL_POLYGON_OFFSET_FILL);

    // The camera's depth, then per pixel how much sun reaches it.
    prepass.ensure(renderSize, 0, 2);
    glBindFramebuffer(GL_FRAMEBUFFER, prepass.fbo);
    glViewport(0, 0, renderSize.x, renderSize.y);
    glClear(GL_DEPTH_BUFFER_BIT);
    drawList(order, false, view.view, view.projection, opaque);

    maskTarget.ensure(renderSize, GL_R8, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, maskTarget.fbo);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(mask->id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, prepass.depth);
    glBindSampler(0, 0);
    for (int i = 0; i < 2; ++i) {
      glActiveTexture(GL_TEXTURE1 + i);
      glBindTexture(GL_TEXTURE_2D, shadow[std::min(i, c.count - 1)].depth);
      glBindSampler(1 + i, 0);
    }
    glUniform1i(mask->location("u_depth"), 0);
    glUniform1i(mask->location("u_shadowMap0"), 1);
    glUniform1i(mask->location("u_shadowMap1"), 2);
    glm::mat4 invProjection = glm::inverse(view.projection), invView = glm::inverse(view.view);
    glUniformMatrix4fv(mask->location("u_inverseProjection"), 1, GL_FALSE, glm::value_ptr(invProjection));
    glUniformMatrix4fv(mask->location("u_inverseView"), 1, GL_FALSE, glm::value_ptr(invView));
    glUniformMatrix4fv(mask->location("u_cascade"), c.count, GL_FALSE, glm::value_ptr(c.lookup[0]));
    glUniform1i(mask->location("u_cascades"), c.count);
    glUniform1f(mask->location("u_split"), c.split);
    glUniform1f(mask->location("u_distance"), std::min(snap->camera.zFar, sun.light.shadowDistance));
    glUniform1f(mask->location("u_bias"), sun.light.shadowBias);
    glUniform2f(mask->location("u_texel"), 1.0f / mapSize, 1.0f / mapSize);
    fullscreen();
    glEnable(GL_DEPTH_TEST);
    maskReady = true;
    sunDarkness = std::clamp(sun.light.shadowDarkness, 0.0f, 1.0f);
    for (int unit : {0, 1}) {
      glActiveTexture(GL_TEXTURE0 + unit);
      glBindTexture(GL_TEXTURE_2D, 0);
    }
  }

  void fullscreen() {
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
  }

  void drawParticles() {
    if (snap->emitters.empty()) return;
    std::vector<float> vertices;
    std::vector<std::pair<int, int>> ranges;  // first vertex, count per emitter
    glm::vec3 eye(snap->cameraWorld[3]);
    glm::vec3 right(snap->cameraWorld[0]), up(snap->cameraWorld[1]);
    for (const auto& e : snap->emitters) {
      int first = int(vertices.size() / 9);
      for (const auto& p : e.particles) {
        glm::vec3 at(e.world * glm::vec4(p.position, 1));
        glm::vec3 velocity = glm::mat3(e.world) * p.velocity;
        float life = e.settings.lifeSpan > 0 ? p.age / e.settings.lifeSpan : 0;
        glm::vec4 colour = e.settings.color;
        colour.a *= std::clamp((1 - life) / 0.2f, 0.0f, 1.0f);
        float half = e.settings.size * 0.5f;
        glm::vec3 a = right * half, b = up * half;
        float speed = glm::length(velocity);
        if (e.settings.stretch > 0 && speed > 1e-6f) {
          glm::vec3 along = velocity / speed;
          glm::vec3 side = glm::cross(along, eye - at);
          if (glm::length(side) < 1e-6f) side = right;
          a = glm::normalize(side) * half;
          b = along * (e.settings.size + e.settings.stretch * speed) * 0.5f;
        }
        glm::vec3 corner[4] = {at - a - b, at + a - b, at + a + b, at - a + b};
        glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k : {0, 1, 2, 0, 2, 3}) {
          vertices.insert(vertices.end(), {corner[k].x, corner[k].y, corner[k].z, colour.r, colour.g,
                                           colour.b, colour.a, uv[k].x, uv[k].y});
        }
        ++stats.particles;
      }
      ranges.emplace_back(first, int(vertices.size() / 9) - first);
    }
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    glUseProgram(particle->id());
    glUniformMatrix4fv(particle->location("u_view"), 1, GL_FALSE, glm::value_ptr(view.view));
    glUniformMatrix4fv(particle->location("u_projection"), 1, GL_FALSE, glm::value_ptr(view.projection));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBindVertexArray(particleVao);
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      const auto& s = snap->emitters[i].settings;
      glBlendFuncSeparate(GL_SRC_ALPHA, s.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
      glUniform1i(particle->location("u_stretched"), s.stretch > 0 ? 1 : 0);
      glDrawArrays(GL_TRIANGLES, ranges[i].first, ranges[i].second);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  GLuint bloomPass(GLuint source) {
    glm::ivec2 half = glm::max(renderSize / 2, glm::ivec2(1));
    bloomA.ensure(half, GL_RGBA16F, 0);
    bloomB.ensure(half, GL_RGBA16F, 0);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, half.x, half.y);
    glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
    glUseProgram(bright->id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glBindSampler(0, 0);
    glUniform1i(bright->location("u_source"), 0);
    glUniform1f(bright->location("u_threshold"), snap->camera.bloomThreshold);
    fullscreen();
    glUseProgram(blur->id());
    glUniform1i(blur->location("u_source"), 0);
    for (int i = 0; i < 2; ++i) {
      glBindFramebuffer(GL_FRAMEBUFFER, bloomB.fbo);
      glBindTexture(GL_TEXTURE_2D, bloomA.colour);
      glUniform2f(blur->location("u_step"), 1.0f / half.x, 0);
      fullscreen();
      glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
      glBindTexture(GL_TEXTURE_2D, bloomB.colour);
      glUniform2f(blur->location("u_step"), 0, 1.0f / half.y);
      fullscreen();
    }
    return bloomA.colour;
  }

  void compositePass(GLuint source, GLuint bloom, Target target) {
    const Camera& cam = snap->camera;
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.size.x, target.size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(composite->id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glBindSampler(0, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloom ? bloom : source);
    glBindSampler(1, 0);
    glUniform1i(composite->location("u_source"), 0);
    glUniform1i(composite->location("u_bloom"), 1);
    glUniform1f(composite->location("u_bloomIntensity"), bloom ? cam.bloomIntensity : 0.0f);
    glUniform1i(composite->location("u_hdr"), cam.hdr ? 1 : 0);
    glUniform1f(composite->location("u_exposure"), cam.exposure);
    glUniform1f(composite->location("u_saturation"), cam.saturation);
    glUniform1f(composite->location("u_contrast"), cam.contrast);
    glUniform1f(composite->location("u_vignetting"), cam.vignetting);
    glUniform1f(composite->location("u_grain"), cam.grain);
    glUniform1f(composite->location("u_seed"), float(std::int64_t(std::floor(snap->time * 60)) % 977) * 7.0f);
    fullscreen();
    glEnable(GL_DEPTH_TEST);
  }

  void render(Scene& scene, const Node& pov, Target target, float scale) {
    runPrepares(scene);
    resources.collect();
    SceneSnapshot s = SceneSnapshot::take(scene, pov);
    snap = &s;
    stats = {};
    target.size = glm::max(target.size, glm::ivec2(1));
    float clamped = std::clamp(scale, 0.1f, 1.0f);
    renderSize = glm::max(glm::ivec2(glm::round(glm::vec2(target.size) * clamped)), glm::ivec2(1));
    stats.renderSize = renderSize;
    view = View::of(s.camera, s.cameraWorld, renderSize);

    // Streams a mesh lacks read these constant values.
    glVertexAttrib4f(1, 1, 1, 1, 1);
    glVertexAttrib4f(2, 0, 0, 0, 1);
    glVertexAttrib4f(3, 0, 0, 0, 1);
    glVertexAttrib4f(4, 0, 0, 0, 1);
    for (const auto& d : s.draws) uploadFor(d);
    auto order = s.order(view.view);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    shadowPasses(order);

    int samples = s.camera.msaaSamples >= 4 ? 4 : s.camera.msaaSamples >= 2 ? 2 : 0;
    resolved.ensure(renderSize, GL_RGBA16F, samples ? 0 : 1);
    Framebuffer& drawTarget = samples ? main : resolved;
    if (samples) main.ensure(renderSize, GL_RGBA16F, 1, samples);
    glBindFramebuffer(GL_FRAMEBUFFER, drawTarget.fbo);
    glViewport(0, 0, renderSize.x, renderSize.y);
    glClearColor(s.background.r, s.background.g, s.background.b, s.background.a);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (maskReady) {
      // Bound last: making framebuffers above rebinds the active unit.
      glActiveTexture(GL_TEXTURE0 + unitMask);
      glBindTexture(GL_TEXTURE_2D, maskTarget.colour);
      glBindSampler(unitMask, 0);
    }
    drawList(order, true, view.view, view.projection, [](const SceneSnapshot::Draw&) { return true; });
    drawParticles();
    if (samples) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, main.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.fbo);
      glBlitFramebuffer(0, 0, renderSize.x, renderSize.y, 0, 0, renderSize.x, renderSize.y,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    GLuint bloom = s.camera.bloomIntensity > 0 ? bloomPass(resolved.colour) : 0;
    compositePass(resolved.colour, bloom, target);
    snap = nullptr;
  }
};

Renderer::Renderer() {
  if (epoxy_gl_version() < 33) throw std::runtime_error("OpenGL 3.3 is needed");
  impl_ = std::make_unique<Impl>();
}

Renderer::~Renderer() = default;

void Renderer::setShadowsEnabled(bool enabled) {
  impl_->shadows = enabled;
}
bool Renderer::shadowsEnabled() const {
  return impl_->shadows;
}
const Renderer::FrameStatistics& Renderer::lastFrame() const {
  return impl_->stats;
}
GpuResources& Renderer::resources() {
  return impl_->resources;
}
void Renderer::prepare(Scene& scene) {
  impl_->runPrepares(scene);
}

void Renderer::render(Scene& scene, const Node& pointOfView, Target target, float renderScale) {
  impl_->render(scene, pointOfView, target, renderScale);
}

Image Renderer::renderImage(Scene& scene, const Node& pointOfView, glm::ivec2 size, float renderScale) {
  size = glm::max(size, glm::ivec2(1));
  impl_->output.ensure(size, GL_RGBA8, 0);
  render(scene, pointOfView, {impl_->output.fbo, size}, renderScale);
  Image image{size.x, size.y, std::vector<std::uint8_t>(std::size_t(size.x) * size.y * 4)};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->output.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> rows(image.rgba.size());
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  std::size_t stride = std::size_t(size.x) * 4;
  for (int y = 0; y < size.y; ++y)
    std::copy_n(rows.data() + stride * (size.y - 1 - y), stride, image.rgba.data() + stride * y);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return image;
}

}  // namespace tavik
