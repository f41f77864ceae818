#pragma once
// A minimal protocol-buffers reader: varint and length-delimited fields by
// number. It never fails; it keeps what it read before any malformed part.
#include <cstdint>
#include <map>
#include <vector>

#include "TavikTrainers/Vocabulary/TrainerBytes.h"

namespace tavik::Protobuf {

struct Fields {
  std::map<std::uint64_t, std::uint64_t> varints;  // the last value of each number
  std::map<std::uint64_t, std::vector<Bytes>> lengthDelimited;
};

Fields fields(ByteView bytes);

// The zigzag decoding of a signed varint.
inline std::int64_t zigzag(std::uint64_t value) {
  return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

}  // namespace tavik::Protobuf
