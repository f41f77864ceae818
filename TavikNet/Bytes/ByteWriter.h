#pragma once
// Appends the network's byte forms: big-endian integers, binary32 floats and
// length-prefixed fields. Writing never fails; overlong fields are cut.
#include <cstdint>
#include <string_view>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

class ByteWriter {
 public:
  ByteWriter() = default;
  explicit ByteWriter(std::size_t capacity) { data_.reserve(capacity); }

  const Bytes& data() const { return data_; }
  Bytes take() && { return std::move(data_); }

  void u8(std::uint8_t v) { data_.push_back(v); }
  void u16(std::uint16_t v) { appendBE(data_, v); }
  void u32(std::uint32_t v) { appendBE(data_, v); }
  void u64(std::uint64_t v) { appendBE(data_, v); }
  // The value's bit pattern as it is, NaN and infinities included.
  void float32(float v);
  void bytes(ByteView v) { data_.insert(data_.end(), v.begin(), v.end()); }
  // One length byte, then at most 255 bytes of the content.
  void shortField(ByteView v);
  // Two length bytes, then at most 65,535 bytes of the content.
  void blob(ByteView v);
  // UTF-8 text as a short field; a cut may end inside a character.
  void string(std::string_view text) { shortField(asBytes(text)); }

 private:
  Bytes data_;
};

}  // namespace tavik
