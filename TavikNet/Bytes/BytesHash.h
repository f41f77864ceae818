#pragma once
// Hashing of byte strings, for tables keyed by peer keys.
#include <cstddef>
#include <string_view>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct BytesHash {
  std::size_t operator()(const Bytes& bytes) const noexcept {
    return std::hash<std::string_view>{}(asText(bytes));
  }
};

}  // namespace tavik
