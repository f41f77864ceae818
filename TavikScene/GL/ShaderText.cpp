#include "TavikScene/GL/ShaderText.h"

namespace tavik::shader_text {

namespace {

const char* const frameUniforms = R"(
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 u_inverseView;
uniform float u_time;
)";

}  // namespace

std::string materialVertex(const Material::Hooks& hooks) {
  std::string s = "#version 330 core\n#define TAVIK_VERTEX 1\n";
  s += frameUniforms;
  s += R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv0;
layout(location = 3) in vec2 a_uv1;
layout(location = 4) in vec3 a_normal;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
out vec3 v_viewPosition;
out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv0;
out vec2 v_uv1;
out vec4 v_color;
struct GeometryIn { vec4 position; vec3 normal; vec2 uv0; vec2 uv1; vec4 color; };
)";
  s += hooks.declarations;
  s += R"(
void main() {
  GeometryIn _geometry = GeometryIn(vec4(a_position, 1.0), a_normal, a_uv0, a_uv1, a_color);
  {
)";
  s += hooks.geometry;
  s += R"(
  }
  vec4 world = u_model * _geometry.position;
  vec4 viewPosition = u_view * world;
  v_worldPosition = world.xyz;
  v_viewPosition = viewPosition.xyz;
  v_normal = u_normalMatrix * _geometry.normal;
  v_uv0 = _geometry.uv0;
  v_uv1 = _geometry.uv1;
  v_color = _geometry.color;
  gl_Position = u_projection * viewPosition;
}
)";
  return s;
}

std::string materialFragment(const Material::Hooks& hooks) {
  std::string s =
      "#version 330 core\n#define TAVIK_FRAGMENT 1\n#define MAX_LIGHTS " + std::to_string(maxLights) + "\n";
  s += frameUniforms;
  s += R"(
in vec3 v_viewPosition;
in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv0;
in vec2 v_uv1;
in vec4 v_color;
out vec4 o_color;
uniform int u_lighting;
uniform vec4 u_diffuseColor;
uniform sampler2D u_diffuseMap;
uniform int u_diffuseMode;
uniform vec4 u_emissionColor;
uniform sampler2D u_emissionMap;
uniform int u_emissionMode;
uniform float u_opacity;
uniform bool u_hasNormals;
uniform int u_lightCount;
uniform vec4 u_lightColor[MAX_LIGHTS];
uniform vec4 u_lightPosition[MAX_LIGHTS];
uniform vec4 u_lightDirection[MAX_LIGHTS];
uniform vec4 u_lightFalloff[MAX_LIGHTS];
uniform int u_sunLight;
uniform bool u_useShadowMask;
uniform sampler2D u_shadowMask;
uniform vec2 u_targetSize;
uniform float u_shadowDarkness;
struct Surface {
  vec3 position; vec3 worldPosition; vec3 normal; vec2 uv0; vec2 uv1; vec4 color; vec4 diffuse; vec3 emission;
};
struct Output { vec4 color; };
vec4 tavikContents(int mode, sampler2D map) {
  if (mode == 1) return texture(map, v_uv0);
  if (mode == 2) return texture(map, v_uv1);
  return vec4(1.0);
}
)";
  s += hooks.declarations;
  s += R"(
void main() {
  Surface _surface;
  _surface.position = v_viewPosition;
  _surface.worldPosition = v_worldPosition;
  vec3 n;
  if (u_hasNormals) {
    n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
  } else {
    // No normals: the face's own, from the screen-space slope, turned to the viewer.
    n = normalize(cross(dFdx(v_viewPosition), dFdy(v_viewPosition)));
    if (dot(n, v_viewPosition) > 0.0) n = -n;
  }
  _surface.normal = n;
  _surface.uv0 = v_uv0;
  _surface.uv1 = v_uv1;
  _surface.color = v_color;
  _surface.diffuse = u_diffuseColor * v_color * tavikContents(u_diffuseMode, u_diffuseMap);
  _surface.emission = u_emissionColor.rgb * tavikContents(u_emissionMode, u_emissionMap).rgb;
  {
)";
  s += hooks.surface;
  s += R"(
  }
  float shadow = u_useShadowMask ? texture(u_shadowMask, gl_FragCoord.xy / u_targetSize).r : 1.0;
  vec3 N = normalize(_surface.normal);
  vec3 P = _surface.position;
  vec3 colour;
  if (u_lighting == 1) {
    vec3 ambient = vec3(0.0);
    vec3 direct = vec3(0.0);
    for (int i = 0; i < u_lightCount; ++i) {
      int type = int(u_lightColor[i].w);
      vec3 c = u_lightColor[i].rgb;
      if (type == 0) { ambient += c; continue; }
      vec3 L;
      float reach = 1.0;
      if (type == 1) {
        L = -u_lightDirection[i].xyz;
      } else {
        vec3 toLight = u_lightPosition[i].xyz - P;
        float d = length(toLight);
        L = toLight / max(d, 1e-6);
        vec4 f = u_lightFalloff[i];
        if (f.y > f.x) reach = 1.0 - clamp((d - f.x) / (f.y - f.x), 0.0, 1.0);
        if (type == 3) reach *= smoothstep(f.w, f.z, dot(-L, u_lightDirection[i].xyz));
      }
      vec3 share = c * max(dot(N, L), 0.0) * reach;
      if (i == u_sunLight) share *= shadow;
      direct += share;
    }
    colour = _surface.diffuse.rgb * (ambient + direct) + _surface.emission;
  } else {
    colour = (_surface.diffuse.rgb + _surface.emission) * (1.0 - (1.0 - shadow) * u_shadowDarkness);
  }
  Output _output;
  _output.color = vec4(colour, _surface.diffuse.a * u_opacity);
  {
)";
  s += hooks.fragment;
  s += R"(
  }
  o_color = _output.color;
}
)";
  return s;
}

std::string depthFragment() {
  return "#version 330 core\nvoid main() {}\n";
}

std::string fullscreenVertex() {
  return R"(#version 330 core
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

std::string shadowMaskFragment() {
  return R"(#version 330 core
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_depth;
uniform mat4 u_inverseProjection;
uniform mat4 u_inverseView;
uniform mat4 u_cascade[2];
uniform sampler2DShadow u_shadowMap0;
uniform sampler2DShadow u_shadowMap1;
uniform int u_cascades;
uniform float u_split;
uniform float u_distance;
uniform float u_bias;
uniform vec2 u_texel;
float pcf(sampler2DShadow map, vec3 c, float texel) {
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) sum += texture(map, vec3(c.xy + vec2(x, y) * texel, c.z - u_bias));
  return sum / 9.0;
}
void main() {
  float d = texture(u_depth, v_uv).r;
  o_color = vec4(1.0);
  if (d >= 1.0) return;
  vec4 vp = u_inverseProjection * vec4(v_uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
  vp /= vp.w;
  float z = -vp.z;
  if (z > u_distance) return;
  vec4 wp = u_inverseView * vp;
  int i = (u_cascades > 1 && z > u_split) ? 1 : 0;
  vec4 c = u_cascade[i] * wp;
  if (any(lessThan(c.xyz, vec3(0.0))) || any(greaterThan(c.xyz, vec3(1.0)))) return;
  float s = i == 0 ? pcf(u_shadowMap0, c.xyz, u_texel.x) : pcf(u_shadowMap1, c.xyz, u_texel.y);
  // Fade out toward the end of the covered distance instead of a hard edge.
  float fade = smoothstep(u_distance * 0.85, u_distance, z);
  o_color = vec4(mix(s, 1.0, fade));
}
)";
}

std::string brightFragment() {
  return R"(#version 330 core
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_source;
uniform float u_threshold;
void main() {
  vec3 c = texture(u_source, v_uv).rgb;
  float l = max(max(c.r, c.g), c.b);
  o_color = vec4(c * max(l - u_threshold, 0.0) / max(l, 1e-4), 1.0);
}
)";
}

std::string blurFragment() {
  return R"(#version 330 core
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_source;
uniform vec2 u_step;
void main() {
  const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
  vec3 sum = texture(u_source, v_uv).rgb * w[0];
  for (int i = 1; i < 5; ++i) {
    sum += texture(u_source, v_uv + u_step * float(i)).rgb * w[i];
    sum += texture(u_source, v_uv - u_step * float(i)).rgb * w[i];
  }
  o_color = vec4(sum, 1.0);
}
)";
}

std::string compositeFragment() {
  return R"(#version 330 core
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_source;
uniform sampler2D u_bloom;
uniform float u_bloomIntensity;
uniform bool u_hdr;
uniform float u_exposure;
uniform float u_saturation;
uniform float u_contrast;
uniform float u_vignetting;
uniform float u_grain;
uniform float u_seed;
float toSRGB(float x) { return x <= 0.0031308 ? x * 12.92 : 1.055 * pow(x, 1.0 / 2.4) - 0.055; }
float hash(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}
void main() {
  vec4 src = texture(u_source, v_uv);
  vec3 c = src.rgb;
  if (u_bloomIntensity > 0.0) c += texture(u_bloom, v_uv).rgb * u_bloomIntensity;
  c *= exp2(u_exposure);
  c = u_hdr ? c / (1.0 + c) : clamp(c, 0.0, 1.0);
  float l = dot(c, vec3(0.2126, 0.7152, 0.0722));
  c = max(mix(vec3(l), c, u_saturation), 0.0);
  c = vec3(toSRGB(c.r), toSRGB(c.g), toSRGB(c.b));
  c = (c - 0.5) * (1.0 + u_contrast) + 0.5;
  vec2 d = v_uv - 0.5;
  c *= 1.0 - u_vignetting * smoothstep(0.3, 0.75, length(d) * 1.41421);
  if (u_grain > 0.0) c += (hash(gl_FragCoord.xy + u_seed) - 0.5) * u_grain * 0.2;
  o_color = vec4(clamp(c, 0.0, 1.0), clamp(src.a, 0.0, 1.0));
}
)";
}

std::string particleVertex() {
  return R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec4 v_color;
out vec2 v_uv;
void main() {
  v_color = a_color;
  v_uv = a_uv;
  gl_Position = u_projection * u_view * vec4(a_position, 1.0);
}
)";
}

std::string particleFragment() {
  return R"(#version 330 core
in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;
uniform bool u_stretched;
void main() {
  vec2 p = v_uv * 2.0 - 1.0;
  float r = u_stretched ? abs(p.x) : length(p);
  o_color = vec4(v_color.rgb, v_color.a * (1.0 - smoothstep(0.5, 1.0, r)));
}
)";
}

}  // namespace tavik::shader_text
