#pragma once
#include <stdexcept>
#include <string>

namespace tavik {

// Why route designs can't be written as a format 1 map: one English
// sentence that starts with the design's identifier.
class MapExportError : public std::runtime_error {
 public:
  explicit MapExportError(const std::string& message) : std::runtime_error(message) {}
  std::string message() const { return what(); }
};

}  // namespace tavik
