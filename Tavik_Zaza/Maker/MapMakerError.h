#pragma once
// A map the maker cannot make, with the sentence shown to the author.
#include <stdexcept>
#include <string>

namespace tavik {

struct MapMakerError : std::runtime_error {
  using std::runtime_error::runtime_error;
  std::string description() const { return what(); }
  friend bool operator==(const MapMakerError& a, const MapMakerError& b) {
    return a.description() == b.description();
  }
};

}  // namespace tavik
