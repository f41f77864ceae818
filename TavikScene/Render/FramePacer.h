#pragma once

namespace tavik {

// Paces frames to a preferred rate and, when frames take too long, lowers the
// render scale (the share of the output size drawn before the upscale pass);
// it raises it again when there is time to spare. Driven by the caller's clock,
// so tests feed it fixed frame times.
class FramePacer {
 public:
  struct Settings {
    int preferredRate = 60;  // frames a second
    bool dynamicScale = true;
    float minScale = 0.5f;
    float maxScale = 1;
    int window = 30;  // frames between scale decisions
  };
  struct Statistics {
    long frames = 0;
    long slowFrames = 0;  // frames longer than the budget
    double meanSeconds = 0;
    double worstSeconds = 0;
  };

  FramePacer() : FramePacer(Settings{}) {}
  explicit FramePacer(Settings s);

  double budget() const { return 1.0 / (settings_.preferredRate > 0 ? settings_.preferredRate : 60); }
  // True when a frame should start at this time; the next is then due one budget later.
  bool due(double now);
  // Reports how long the last frame took to draw.
  void frameDrawn(double seconds);
  float renderScale() const { return scale_; }
  const Statistics& statistics() const { return stats_; }

 private:
  Settings settings_;
  float scale_;
  double next_ = -1;
  double windowTotal_ = 0;
  int windowFrames_ = 0;
  Statistics stats_;
};

}  // namespace tavik
