#pragma once
#include <exception>
#include <string>

namespace tavik {

// The error of every map file reader: where the bad value sits and what is wrong.
class MapDecodeError : public std::exception {
 public:
  MapDecodeError(std::string path, std::string message)
      : path(std::move(path)), message(std::move(message)) {}
  std::string path;
  std::string message;
  // The path, ": " and the message; the message alone when the path is empty.
  std::string description() const { return path.empty() ? message : path + ": " + message; }
  const char* what() const noexcept override {
    described_ = description();
    return described_.c_str();
  }

 private:
  mutable std::string described_;
};

}  // namespace tavik
