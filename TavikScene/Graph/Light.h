#pragma once

#include <glm/glm.hpp>

namespace tavik {

// A light hung on a node: directional and spot lights shine along the node's
// -z axis, omni and spot lights sit at the node's position.
struct Light {
  enum class Type { ambient, directional, omni, spot };
  Type type = Type::directional;
  glm::vec3 color{1, 1, 1};
  float intensity = 1;
  // Omni and spot: full strength up to start, none beyond end (metres).
  float attenuationStart = 0;
  float attenuationEnd = 0;  // 0: no falloff
  // Spot: full inside the inner angle, none outside the outer (degrees, full cone).
  float spotInnerAngle = 0;
  float spotOuterAngle = 45;

  // Sun shadows, directional lights only. Constant-lit surfaces in shadow are
  // darkened by shadowDarkness; lit surfaces lose this light's share.
  bool castsShadow = false;
  int shadowCascades = 1;     // 1 or 2
  int shadowMapSize = 1024;   // 1024 or 2048
  float shadowDistance = 60;  // metres from the camera covered by the cascades
  float shadowDarkness = 0.5f;
  float shadowBias = 0.002f;
};

}  // namespace tavik
