#pragma once

#include <stdexcept>
#include <string>
#include <unordered_map>

namespace tavik {

// A linked GLSL program with its uniform locations looked up once each.
// Needs the OpenGL context current; deletes its program when destroyed.
class Program {
 public:
  struct CompileError : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  Program(const std::string& vertex, const std::string& fragment);  // throws CompileError
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  unsigned id() const { return id_; }
  int location(const std::string& name);  // -1 when the program has no such uniform
  unsigned blockIndex(const std::string& name);

 private:
  unsigned id_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace tavik
