#pragma once
// Ride photos: the photographer is ticked by the scene and given its camera;
// the camera hands out snapshots; a snapshot renders itself as a JPEG with an
// optional picture drawn over it. Captions describe the figures printed on it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "TavikCore/Workouts/Zone.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

// A picture drawn over a photo, in output pixels from the top left.
struct SceneOverlay {
  std::shared_ptr<const void> picture;
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

struct SceneCaption {
  struct Figure {
    // How a figure is coloured: by power zone, or one of the plain tones.
    struct Tone {
      enum class Kind { zone, plain, cadence, lowCadence, heart, speed, leader };
      Kind kind = Kind::plain;
      Zone zone = Zone::z1;  // read only for `zone`
      static Tone of(Zone z) { return {Kind::zone, z}; }
      friend bool operator==(const Tone& a, const Tone& b) {
        return a.kind == b.kind && (a.kind != Kind::zone || a.zone == b.zone);
      }
    };
    std::string value;
    std::string label;
    Tone tone;
    friend bool operator==(const Figure&, const Figure&) = default;
  };

  Figure power;
  std::vector<Figure> left;
  std::vector<Figure> right;
  std::optional<Figure> place;
  bool plainFace = false;
  bool spaced = false;
  friend bool operator==(const SceneCaption&, const SceneCaption&) = default;
};

class ScenePicture {
 public:
  virtual ~ScenePicture() = default;
  // The snapshot's size scaled by min(1, longestSide / its longer side), rounded.
  virtual std::pair<std::int64_t, std::int64_t> size(double longestSide) const = 0;
  // None when the size comes out zero.
  virtual std::optional<Bytes> jpeg(double longestSide, const std::optional<SceneOverlay>& overlay) const = 0;
  std::optional<Bytes> jpeg(double longestSide) const { return jpeg(longestSide, std::nullopt); }

  // The scaling rule shared by every snapshot.
  static std::pair<std::int64_t, std::int64_t> scaled(std::int64_t width, std::int64_t height,
                                                      double longestSide) {
    std::int64_t longer = std::max(width, height);
    if (longer <= 0) return {0, 0};
    double k = std::min(1.0, longestSide / static_cast<double>(longer));
    if (!(k > 0)) return {0, 0};
    return {std::llround(static_cast<double>(width) * k), std::llround(static_cast<double>(height) * k)};
  }
};

class SceneCamera {
 public:
  virtual ~SceneCamera() = default;
  virtual std::shared_ptr<ScenePicture> picture() = 0;
};

class SceneShots {
 public:
  virtual ~SceneShots() = default;
  virtual void attach(SceneCamera& camera) = 0;
  virtual void tick(double now, bool running) = 0;
};

}  // namespace tavik
