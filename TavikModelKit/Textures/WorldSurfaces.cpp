#include "TavikModelKit/Textures/WorldSurfaces.h"

namespace tavik {

std::shared_ptr<const Texture> WorldSurfaces::gpu(const Atlas& atlas) {
  if (atlas.width <= 0 || atlas.height <= 0 ||
      atlas.bytes.size() != std::size_t(atlas.width) * std::size_t(atlas.height) * 4)
    return nullptr;
  return Texture::rgba8(atlas.width, atlas.height, atlas.bytes, true);
}

std::shared_ptr<const Texture> WorldSurfaces::gpu(const std::vector<glm::vec4>& params) {
  if (params.empty()) return nullptr;
  std::vector<float> values;
  values.reserve(params.size() * 4);
  for (const auto& p : params) values.insert(values.end(), {p.x, p.y, p.z, p.w});
  return Texture::rgba32f(int(params.size()), 1, std::move(values));
}

std::int64_t WorldSurfaces::gpuBytes(const Atlas& atlas) {
  return std::int64_t(atlas.width) * atlas.height * 16 / 3;
}

Texture::Sampler WorldSurfaces::atlasSampler() {
  Texture::Sampler s;
  s.wrapS = s.wrapT = Texture::Sampler::Wrap::clamp;
  s.minFilter = s.magFilter = Texture::Sampler::Filter::linear;
  s.mipFilter = Texture::Sampler::Mip::linear;
  return s;
}

Texture::Sampler WorldSurfaces::paramSampler() {
  Texture::Sampler s;
  s.wrapS = s.wrapT = Texture::Sampler::Wrap::clamp;
  s.minFilter = s.magFilter = Texture::Sampler::Filter::nearest;
  s.mipFilter = Texture::Sampler::Mip::none;
  return s;
}

const std::string& WorldSurfaces::args() {
  static const std::string text =
      "uniform sampler2D wSurf;\n"
      "uniform sampler2D wSurfP;\n"
      "uniform vec4 wSurfK;\n";
  return text;
}

const std::string& WorldSurfaces::decl() {
  // The atlas's sampler state (clamped, linear, linear mips) is bound with the
  // texture: GLSL keeps no separate sampler objects in the shader text.
  static const std::string text = R"(
#ifdef TAVIK_FRAGMENT
vec3 vxSurfLay(sampler2D atlas, sampler2D params, vec4 k, int i, vec3 pos, vec3 Nf, inout vec3 N, float dist) {
  vec4 sp = texelFetch(params, ivec2(clamp(i, 0, 31), 0), 0);
  vec3 T = vec3(1.0, 0.0, 0.0);
  vec3 B = vec3(0.0, 0.0, 1.0);
  vec3 t = vec3(Nf.z, 0.0, -Nf.x);
  if (length(t) > 0.2) {
    T = t / length(t);
    B = cross(T, Nf);
  }
  vec2 q = vec2(dot(pos, T), dot(pos, B)) * sp.xy;
  vec2 dx = dFdx(q), dy = dFdy(q);
  float lod = log2(max(max(length(dx), length(dy)) * 240.0, 0.001));
  float fade = (1.0 - smoothstep(80.0, 190.0, dist)) * (1.0 - smoothstep(2.7, 3.7, lod));
  if (fade <= 0.0 || sp.x <= 0.0) return vec3(1.0);
  float cell = floor(sp.w * 0.25);
  float bump = sp.w - 4.0 * cell;
  float totalRows = k.z * (k.y > 0.5 ? 2.0 : 1.0);
  vec2 scale = vec2(1.0 / 1024.0, 1.0 / (256.0 * totalRows));
  vec2 texel = (vec2(mod(cell, 4.0), floor(cell / 4.0)) * 256.0 + 8.0 + fract(q) * 240.0) * scale;
  float level = clamp(lod, 0.0, 3.0);
  vec3 d = textureLod(atlas, texel, level).rgb * 4.0;
  if (k.y > 0.5 && bump > 0.0) {
    vec3 n = textureLod(atlas, texel + vec2(0.0, 256.0 * k.z) * scale, level).rgb * 2.0 - 1.0;
    n.xy *= bump;
    vec3 bent = normalize(T * n.x + B * n.y + N * abs(n.z));
    N = normalize(mix(N, bent, fade * (1.0 - smoothstep(30.0, 110.0, dist))));
  }
  return max(mix(vec3(1.0), d, sp.z * fade), vec3(0.0));
}
#endif
)";
  return text;
}

std::string WorldSurfaces::body(bool foliage, const std::string& clock) {
  // Colours reach our surface hook as given (the scene layer does not
  // premultiply them by their alpha), so the face's own colour needs no restoring.
  std::string s = R"(
{
  float a = _surface.diffuse.a;
  if (a < 0.5 && wSurfK.z > 0.5 && wSurfK.x > 0.5) {
    vec3 R = P;
)";
  if (foliage) {
    s += "    float t = " + clock + ";\n";
    s += R"(    vec2 cuv = _surface.uv0;
    float K = floor(cuv.y + 0.001);
    float W = cuv.y - K;
    float ph = cuv.x * 6.2831;
    if (K < 0.0) {
      R = vxRest;
    } else if (K == 1.0) {
      float s = sin(1.3 * t + ph + 0.03 * P.x) * 0.6 + sin(2.2 * t + 1.7 * ph) * 0.25;
      R.x -= s * W * wSurfK.w;
      R.z -= s * W * wSurfK.w * 0.6;
    } else if (K == 2.0 || K == 3.0) {
      float near = 1.0 - smoothstep(10.0, 85.0, length(P.xz - C.xz));
      float speed = 6.0 + 4.5 * cuv.x;
      float jumps = fract(37.0 * cuv.x) < 0.01 ? 1.0 : 0.0;
      R.y -= max(sin(speed * t + ph), 0.0) * mix(0.02, 0.03 + 0.36 * near, jumps);
      if (K == 3.0) {
        float p = sin(0.5 * speed * t + ph);
        R.x -= p * W * (0.03 + 0.09 * near);
        R.z -= cos(0.5 * speed * t + ph) * W * (0.02 + 0.06 * near);
        R.y -= (0.5 * p + 0.5) * W * (0.02 + 0.05 * near);
      }
    }
)";
  }
  s += R"(    vec3 Nf = normalize((iv * vec4(nv, 0.0)).xyz);
    albedo *= vxSurfLay(wSurf, wSurfP, wSurfK, int((a - 0.25) * 128.0), R, Nf, N, dist);
  }
}
)";
  return s;
}

}  // namespace tavik
