#pragma once
// A byte count as the desktop's file views write sizes in memory terms: 1,024
// bytes to the kilobyte, the unit named, whole kilobytes, megabytes to one
// decimal and larger units to two, with a zero fraction left out.
#include <cstdint>
#include <string>

namespace tavik {

struct ByteCountText {
  // "Zero KB", "1 byte", "512 bytes", "2 KB", "1.5 MB", "2 GB".
  static std::string memory(std::int64_t bytes);
};

}  // namespace tavik
