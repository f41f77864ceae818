#include "TavikNet/Bytes/ByteReader.h"

#include <bit>
#include <cmath>

namespace tavik {

std::optional<std::uint8_t> ByteReader::u8() {
  if (remaining() < 1) return std::nullopt;
  return data_[at_++];
}

std::optional<float> ByteReader::float32() {
  auto bits = u32();
  if (!bits) return std::nullopt;
  float value = std::bit_cast<float>(*bits);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<Bytes> ByteReader::bytes(std::int64_t count) {
  if (count < 0 || remaining() < count) return std::nullopt;
  Bytes out(data_.begin() + at_, data_.begin() + at_ + count);
  at_ += count;
  return out;
}

std::optional<Bytes> ByteReader::field(std::optional<std::int64_t> length) {
  if (!length) return std::nullopt;
  return bytes(*length);
}

std::optional<Bytes> ByteReader::shortField() {
  auto n = u8();
  return field(n ? std::optional<std::int64_t>(*n) : std::nullopt);
}

std::optional<Bytes> ByteReader::blob() {
  auto n = u16();
  return field(n ? std::optional<std::int64_t>(*n) : std::nullopt);
}

std::optional<std::string> ByteReader::string() {
  auto content = shortField();
  if (!content) return std::nullopt;
  if (!isUTF8(*content)) return std::nullopt;
  return std::string(asText(*content));
}

Bytes ByteReader::rest() {
  Bytes out(data_.begin() + at_, data_.end());
  at_ = static_cast<std::int64_t>(data_.size());
  return out;
}

}  // namespace tavik
