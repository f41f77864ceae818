#pragma once
// The studio window's limits and its one-time first size and place: at most
// 1440 by 920, centred across, centred down but never nearer than 30 to the
// top of the screen. Sized once per user, remembered in "studio.windowSized".
#include <optional>

#include "TavikFoundation/Defaults/UserDefaults.h"

namespace tavik {

struct StudioWindowSizer {
  struct Frame {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Frame&, const Frame&) = default;
  };

  static constexpr double minWidth = 960;
  static constexpr double minHeight = 620;
  static constexpr const char* sizedKey = "studio.windowSized";

  // The first frame on a screen whose available area is `screen`.
  static Frame firstFrame(const Frame& screen);
  // The frame to give a new window, once: none when a window was sized before
  // (and then the system's restored frame stays). Marks the sizing done.
  static std::optional<Frame> frameOnce(UserDefaults& defaults, const Frame& screen);
};

}  // namespace tavik
