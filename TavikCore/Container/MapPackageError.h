#pragma once
#include <stdexcept>
#include <string>

namespace tavik {

// The error of reading a signed map package and its signatures: one English
// sentence that names the entry or path concerned.
class MapPackageError : public std::runtime_error {
 public:
  explicit MapPackageError(const std::string& message) : std::runtime_error(message) {}
  std::string message() const { return what(); }
};

}  // namespace tavik
