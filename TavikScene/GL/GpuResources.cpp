#include "TavikScene/GL/GpuResources.h"

#include <algorithm>

#include <epoxy/gl.h>

namespace tavik {

namespace {

int location(Geometry::Source::Semantic semantic, int nth) {
  using S = Geometry::Source::Semantic;
  switch (semantic) {
    case S::vertex:
      return nth == 0 ? 0 : -1;
    case S::color:
      return nth == 0 ? 1 : -1;
    case S::texcoord:
      return nth < 2 ? 2 + nth : -1;
    case S::normal:
      return nth == 0 ? 4 : -1;
  }
  return -1;
}

GLint wrap(Texture::Sampler::Wrap w) {
  switch (w) {
    case Texture::Sampler::Wrap::repeat:
      return GL_REPEAT;
    case Texture::Sampler::Wrap::clamp:
      return GL_CLAMP_TO_EDGE;
    case Texture::Sampler::Wrap::mirror:
      return GL_MIRRORED_REPEAT;
  }
  return GL_REPEAT;
}

GLint minFilter(const Texture::Sampler& s) {
  bool lin = s.minFilter == Texture::Sampler::Filter::linear;
  switch (s.mipFilter) {
    case Texture::Sampler::Mip::none:
      return lin ? GL_LINEAR : GL_NEAREST;
    case Texture::Sampler::Mip::nearest:
      return lin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case Texture::Sampler::Mip::linear:
      return lin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  }
  return GL_LINEAR;
}

}  // namespace

GpuResources::~GpuResources() {
  for (auto& [k, e] : meshes_) free(e.mesh);
  for (auto& [k, e] : textures_) glDeleteTextures(1, &e.id);
  for (auto& [s, id] : samplers_) glDeleteSamplers(1, &id);
}

void GpuResources::free(Mesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(GLsizei(m.buffers.size()), m.buffers.data());
}

const GpuResources::Mesh& GpuResources::mesh(const std::shared_ptr<Geometry>& geometry) {
  auto it = meshes_.find(geometry.get());
  if (it != meshes_.end()) {
    if (it->second.owner.lock() == geometry) return it->second.mesh;
    free(it->second.mesh);  // an old geometry at a reused address
    meshes_.erase(it);
  }
  const auto& element = geometry->element();
  int count = element.primitiveCount * 3;
  std::uint32_t highest = 0;
  for (int i = 0; i < count; ++i) highest = std::max(highest, element.indices[i]);

  Mesh m;
  m.indexCount = count;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  int seen[4] = {};
  for (const auto& s : geometry->sources()) {
    int at = location(s.semantic, seen[int(s.semantic)]++);
    if (at < 0) continue;
    // Indices may name vectors a short source lacks: pad its block with zeros
    // so the GPU never reads beyond it.
    std::vector<std::byte> data = s.data;
    std::size_t needed = std::size_t(s.offset) + (std::size_t(highest) + 1) * std::size_t(s.stride);
    if (count > 0 && data.size() < needed) data.resize(needed);
    GLuint vbo = 0;
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size()), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(GLuint(at));
    glVertexAttribPointer(GLuint(at), s.componentsPerVector, GL_FLOAT, GL_FALSE, s.stride,
                          reinterpret_cast<const void*>(std::uintptr_t(s.offset)));
    m.buffers.push_back(vbo);
    if (at == 4) m.hasNormals = true;
  }
  GLuint ebo = 0;
  glGenBuffers(1, &ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(count * sizeof(std::uint32_t)), element.indices.data(),
               GL_STATIC_DRAW);
  m.buffers.push_back(ebo);
  glBindVertexArray(0);
  auto& entry = meshes_[geometry.get()];
  entry = {geometry, m};
  return entry.mesh;
}

unsigned GpuResources::texture(const std::shared_ptr<const Texture>& texture) {
  auto it = textures_.find(texture.get());
  if (it != textures_.end()) {
    if (it->second.owner.lock() == texture) return it->second.id;
    glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (texture->format() == Texture::Format::rgba8)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->data());
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, texture->width(), texture->height(), 0, GL_RGBA, GL_FLOAT,
                 texture->data());
  if (texture->mipmaps()) {
    glGenerateMipmap(GL_TEXTURE_2D);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }
  textures_[texture.get()] = {texture, id};
  return id;
}

unsigned GpuResources::sampler(const Texture::Sampler& s) {
  for (auto& [known, id] : samplers_)
    if (known == s) return id;
  GLuint id = 0;
  glGenSamplers(1, &id);
  glSamplerParameteri(id, GL_TEXTURE_WRAP_S, wrap(s.wrapS));
  glSamplerParameteri(id, GL_TEXTURE_WRAP_T, wrap(s.wrapT));
  glSamplerParameteri(id, GL_TEXTURE_MIN_FILTER, minFilter(s));
  glSamplerParameteri(id, GL_TEXTURE_MAG_FILTER,
                      s.magFilter == Texture::Sampler::Filter::linear ? GL_LINEAR : GL_NEAREST);
  if (s.anisotropy > 1 && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
    glSamplerParameterf(id, GL_TEXTURE_MAX_ANISOTROPY_EXT, s.anisotropy);
  samplers_.emplace_back(s, id);
  return id;
}

void GpuResources::collect() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      free(it->second.mesh);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace tavik
