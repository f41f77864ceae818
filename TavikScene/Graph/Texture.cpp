#include "TavikScene/Graph/Texture.h"

#include <stdexcept>

namespace tavik {

std::shared_ptr<const Texture> Texture::rgba8(int width, int height, std::vector<std::uint8_t> bytes,
                                              bool mipmaps) {
  if (width <= 0 || height <= 0 || bytes.size() != std::size_t(width) * std::size_t(height) * 4)
    throw std::invalid_argument("texture bytes do not match its size");
  auto t = std::make_shared<Texture>();
  t->format_ = Format::rgba8;
  t->width_ = width;
  t->height_ = height;
  t->mipmaps_ = mipmaps;
  t->bytes_ = std::move(bytes);
  return t;
}

std::shared_ptr<const Texture> Texture::rgba32f(int width, int height, std::vector<float> values) {
  if (width <= 0 || height <= 0 || values.size() != std::size_t(width) * std::size_t(height) * 4)
    throw std::invalid_argument("texture values do not match its size");
  auto t = std::make_shared<Texture>();
  t->format_ = Format::rgba32f;
  t->width_ = width;
  t->height_ = height;
  t->floats_ = std::move(values);
  return t;
}

const void* Texture::data() const {
  return format_ == Format::rgba8 ? static_cast<const void*>(bytes_.data()) : floats_.data();
}

std::size_t Texture::byteCount() const {
  return format_ == Format::rgba8 ? bytes_.size() : floats_.size() * sizeof(float);
}

}  // namespace tavik
