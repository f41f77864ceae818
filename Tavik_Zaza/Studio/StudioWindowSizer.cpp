#include "Tavik_Zaza/Studio/StudioWindowSizer.h"

#include <algorithm>

namespace tavik {

StudioWindowSizer::Frame StudioWindowSizer::firstFrame(const Frame& screen) {
  Frame frame;
  frame.width = std::min(screen.width - 40, 1440.0);
  frame.height = std::min(screen.height - 80, 920.0);
  frame.x = screen.x + screen.width / 2 - frame.width / 2;
  frame.y = std::max(screen.y + 30, screen.y + screen.height / 2 - frame.height / 2);
  return frame;
}

std::optional<StudioWindowSizer::Frame> StudioWindowSizer::frameOnce(UserDefaults& defaults,
                                                                     const Frame& screen) {
  if (defaults.boolean(sizedKey).value_or(false)) return std::nullopt;
  defaults.set(sizedKey, JSONValue::boolean(true));
  return firstFrame(screen);
}

}  // namespace tavik
