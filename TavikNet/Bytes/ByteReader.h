#pragma once
// Reads the network's byte forms back. Every read gives the value or nothing;
// it never throws. A read that lacks bytes consumes nothing, except that a
// length prefix stays consumed when the content after it is cut short, and a
// float or text stays consumed when its value is refused.
#include <cstdint>
#include <optional>
#include <string>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

class ByteReader {
 public:
  explicit ByteReader(Bytes data) : data_(std::move(data)) {}
  explicit ByteReader(ByteView data) : data_(data.begin(), data.end()) {}

  const Bytes& data() const { return data_; }
  std::int64_t at() const { return at_; }
  std::int64_t remaining() const { return static_cast<std::int64_t>(data_.size()) - at_; }
  bool isAtEnd() const { return remaining() <= 0; }

  std::optional<std::uint8_t> u8();
  std::optional<std::uint16_t> u16() { return integer<std::uint16_t>(); }
  std::optional<std::uint32_t> u32() { return integer<std::uint32_t>(); }
  std::optional<std::uint64_t> u64() { return integer<std::uint64_t>(); }
  // Nothing for an infinity or NaN (its 4 bytes stay consumed).
  std::optional<float> float32();
  std::optional<Bytes> bytes(std::int64_t count);
  std::optional<Bytes> shortField();
  std::optional<Bytes> blob();
  // A short field holding valid UTF-8.
  std::optional<std::string> string();
  Bytes rest();

 private:
  template <class T>
  std::optional<T> integer() {
    if (remaining() < static_cast<std::int64_t>(sizeof(T))) return std::nullopt;
    T value = readBE<T>(data_, at_);
    at_ += sizeof(T);
    return value;
  }
  std::optional<Bytes> field(std::optional<std::int64_t> length);

  Bytes data_;
  std::int64_t at_ = 0;
};

}  // namespace tavik
