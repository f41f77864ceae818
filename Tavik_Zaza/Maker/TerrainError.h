#pragma once
// Why the ground's heights could not be had: one message for the author. The
// tile decoder's messages are short phrases the elevation tiles put inside
// their own sentence.
#include <stdexcept>
#include <string>

namespace tavik {

struct TerrainError : std::runtime_error {
  using std::runtime_error::runtime_error;
  std::string description() const { return what(); }
};

}  // namespace tavik
