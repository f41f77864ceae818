#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tavik {

// Pixels handed to the scene: made on any thread as plain bytes, uploaded by
// the render thread the first time a material or uniform uses them. A texture
// never changes after it is made, so the render thread reads it without locks.
class Texture {
 public:
  enum class Format { rgba8, rgba32f };

  struct Sampler {
    enum class Wrap { repeat, clamp, mirror };
    enum class Filter { nearest, linear };
    Wrap wrapS = Wrap::repeat;
    Wrap wrapT = Wrap::repeat;
    Filter minFilter = Filter::linear;
    Filter magFilter = Filter::linear;
    // The filter between mip levels; none samples only the first level.
    enum class Mip { none, nearest, linear };
    Mip mipFilter = Mip::linear;
    float anisotropy = 1;
    bool operator==(const Sampler&) const = default;
  };

  // 8-bit RGBA, rows top first; mip levels are generated on upload when asked.
  static std::shared_ptr<const Texture> rgba8(int width, int height, std::vector<std::uint8_t> bytes,
                                              bool mipmaps);
  // 32-bit float RGBA, four floats a pixel, no mip levels.
  static std::shared_ptr<const Texture> rgba32f(int width, int height, std::vector<float> values);

  Format format() const { return format_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool mipmaps() const { return mipmaps_; }
  const void* data() const;
  std::size_t byteCount() const;

 private:
  Format format_ = Format::rgba8;
  int width_ = 0;
  int height_ = 0;
  bool mipmaps_ = false;
  std::vector<std::uint8_t> bytes_;
  std::vector<float> floats_;
};

}  // namespace tavik
