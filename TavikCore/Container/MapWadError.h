#pragma once
#include <stdexcept>
#include <string>

namespace tavik {

// The error of reading a map folder or .tavikwad: one English sentence that
// names the path concerned.
class MapWadError : public std::runtime_error {
 public:
  explicit MapWadError(const std::string& message) : std::runtime_error(message) {}
  std::string message() const { return what(); }
};

}  // namespace tavik
