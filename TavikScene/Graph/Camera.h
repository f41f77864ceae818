#pragma once

namespace tavik {

// A camera hung on a node, looking along the node's -z axis with +y up.
struct Camera {
  float fieldOfView = 60;  // vertical, degrees
  float zNear = 0.1f;
  float zFar = 1000;

  bool hdr = false;    // when set, colours are tone-mapped (with exposure) instead of clipped
  float exposure = 0;  // stops
  float bloomIntensity = 0;
  float bloomThreshold = 1;
  float saturation = 1;
  float contrast = 0;    // 0 leaves contrast unchanged, positive raises it
  float vignetting = 0;  // strength of the darkening toward the corners
  float grain = 0;       // strength of the per-pixel grain
  int msaaSamples = 0;   // 0, 2 or 4
};

}  // namespace tavik
