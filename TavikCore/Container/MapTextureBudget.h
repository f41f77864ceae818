#pragma once
// The size rules every map picture must meet, and a running total of the
// memory the admitted pictures take decoded (4 bytes a pixel) under a limit.
#include <cstdint>
#include <optional>
#include <string>

#include "TavikCore/Container/PNGHeader.h"

namespace tavik {

struct MapTextureBudget {
  static constexpr std::int64_t minSide = 16;
  static constexpr std::int64_t maxSide = 1024;
  static constexpr std::int64_t groundSide = 2048;
  static constexpr std::int64_t skyWidth = 2048;
  static constexpr std::int64_t pictureSide = 2048;

  std::int64_t limit = 0;
  std::int64_t used = 0;

  explicit MapTextureBudget(std::int64_t limit) : limit(limit) {}

  static std::int64_t bytes(std::int64_t side) { return side * side * 4; }
  // Nothing when the size is allowed, else the problem (to follow the name).
  static std::optional<std::string> problem(std::int64_t width, std::int64_t height, bool ground, bool sky);
  static std::optional<std::string> pictureProblem(std::int64_t width, std::int64_t height);

  // Each admits a picture of textures/ or billboards/ before it is decoded,
  // or throws MapWadError and leaves `used` as it was.
  PictureSize admit(ByteView png, const std::string& name, bool ground, bool sky);
  std::int64_t admit(ByteView png, const std::string& name, bool ground) {
    return admit(png, name, ground, false).width;
  }
  PictureSize admitPicture(ByteView picture, const std::string& name);

  void release(std::int64_t side) { release(side, side); }
  void release(std::int64_t width, std::int64_t height);

 private:
  void charge(std::int64_t width, std::int64_t height, const std::string& path, const char* what);
};

}  // namespace tavik
