#pragma once

#include <memory>
#include <stdexcept>

namespace tavik {

// An OpenGL 3.3 core context with no window and no display server: EGL on
// Mesa's surfaceless platform. Drawing goes to framebuffer objects only.
// Current on one thread at a time; the thread that makes it has it current.
class HeadlessContext {
 public:
  struct Unavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  HeadlessContext();  // throws Unavailable
  ~HeadlessContext();
  HeadlessContext(const HeadlessContext&) = delete;
  HeadlessContext& operator=(const HeadlessContext&) = delete;

  void makeCurrent();
  void release();  // leaves no context current on the calling thread

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace tavik
