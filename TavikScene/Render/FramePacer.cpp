#include "TavikScene/Render/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace tavik {

FramePacer::FramePacer(Settings s) : settings_(s), scale_(std::clamp(1.0f, s.minScale, s.maxScale)) {}

bool FramePacer::due(double now) {
  if (next_ >= 0 && now < next_) return false;
  // After a stall the schedule restarts from now instead of rushing to catch up.
  next_ = (next_ < 0 || now - next_ > budget()) ? now + budget() : next_ + budget();
  return true;
}

void FramePacer::frameDrawn(double seconds) {
  ++stats_.frames;
  if (seconds > budget()) ++stats_.slowFrames;
  stats_.meanSeconds += (seconds - stats_.meanSeconds) / double(stats_.frames);
  stats_.worstSeconds = std::max(stats_.worstSeconds, seconds);
  if (!settings_.dynamicScale) return;
  windowTotal_ += seconds;
  if (++windowFrames_ < std::max(settings_.window, 1)) return;
  double mean = windowTotal_ / windowFrames_;
  windowTotal_ = 0;
  windowFrames_ = 0;
  // Steps of 1/20 keep render sizes few and stable.
  if (mean > budget() * 1.05)
    scale_ = std::max(settings_.minScale, std::round((scale_ - 0.1f) * 20) / 20);
  else if (mean < budget() * 0.75)
    scale_ = std::min(settings_.maxScale, std::round((scale_ + 0.05f) * 20) / 20);
}

}  // namespace tavik
