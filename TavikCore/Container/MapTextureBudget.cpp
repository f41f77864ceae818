#include "TavikCore/Container/MapTextureBudget.h"

#include <algorithm>
#include <bit>

#include "TavikCore/Container/MapWadError.h"
#include "TavikCore/Container/PictureHeader.h"
#include "TavikFoundation/Text/DigitGrouping.h"

namespace tavik {

namespace {

bool isPowerOfTwo(std::int64_t n) {
  return n >= 1 && std::has_single_bit(static_cast<std::uint64_t>(n));
}

std::string sides(std::int64_t width, std::int64_t height) {
  return "is " + std::to_string(width) + "×" + std::to_string(height) + " px: ";
}

std::string megabytes(std::int64_t bytes) {
  return DigitGrouping::format(bytes / 1048576);
}

}  // namespace

std::optional<std::string> MapTextureBudget::problem(std::int64_t width, std::int64_t height, bool ground,
                                                     bool sky) {
  if (sky && width != height) {
    bool allowed = isPowerOfTwo(width) && isPowerOfTwo(height) && height >= minSide && height <= maxSide &&
                   width <= skyWidth && height < width;
    if (allowed) return std::nullopt;
    return sides(width, height) + "a sky picture has power-of-two sides, " + std::to_string(minSide) + "–" +
           std::to_string(maxSide) + " px tall and as wide or wider, up to " + std::to_string(skyWidth) +
           " px";
  }
  std::int64_t largest = ground || sky ? groundSide : maxSide;
  if (width == height && width >= minSide && width <= largest && isPowerOfTwo(width)) return std::nullopt;
  return sides(width, height) + "textures are square, with power-of-two sides from " +
         std::to_string(minSide) + " to " + std::to_string(largest) + " px";
}

std::optional<std::string> MapTextureBudget::pictureProblem(std::int64_t width, std::int64_t height) {
  if (width >= minSide && width <= pictureSide && height >= minSide && height <= pictureSide)
    return std::nullopt;
  return sides(width, height) + "a billboard's picture is " + std::to_string(minSide) + "–" +
         std::to_string(pictureSide) + " px each way";
}

PictureSize MapTextureBudget::admit(ByteView png, const std::string& name, bool ground, bool sky) {
  std::string path = "textures/" + name;
  auto size = PNGHeader::size(png);
  if (!size) throw MapWadError(path + " isn't a PNG");
  if (auto text = problem(size->width, size->height, ground, sky)) throw MapWadError(path + " " + *text);
  charge(size->width, size->height, path, "textures");
  return *size;
}

PictureSize MapTextureBudget::admitPicture(ByteView picture, const std::string& name) {
  std::string path = "billboards/" + name;
  auto size = PictureHeader::size(picture);
  if (!size) throw MapWadError(path + " isn't a JPEG or a PNG");
  if (auto text = pictureProblem(size->width, size->height)) throw MapWadError(path + " " + *text);
  charge(size->width, size->height, path, "pictures");
  return *size;
}

void MapTextureBudget::charge(std::int64_t width, std::int64_t height, const std::string& path,
                              const char* what) {
  std::int64_t total = used + width * height * 4;
  if (total > limit)
    throw MapWadError(path + " would take the map's " + what + " to " + megabytes(total) +
                      " MB decoded; at most " + megabytes(limit) + " MB");
  used = total;
}

void MapTextureBudget::release(std::int64_t width, std::int64_t height) {
  used = std::max<std::int64_t>(0, used - width * height * 4);
}

}  // namespace tavik
