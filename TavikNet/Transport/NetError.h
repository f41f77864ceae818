#pragma once
// Opening the node's UDP socket failed.
#include <cstring>
#include <stdexcept>
#include <string>

namespace tavik {

class NetError : public std::runtime_error {
 public:
  enum class Kind { socket, bind };
  NetError(Kind kind, int code)
      : std::runtime_error(std::string(kind == Kind::socket ? "socket() failed: " : "bind() failed: ") +
                           std::strerror(code)),
        kind(kind),
        code(code) {}
  Kind kind;
  int code;
};

}  // namespace tavik
