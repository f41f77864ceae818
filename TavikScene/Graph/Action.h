#pragma once

#include <glm/glm.hpp>

namespace tavik {

// A timed change of a node's transform, run by the scene's clock: a turn
// about a local axis or a move in the parent's space, spread evenly over its
// duration, once or over and over.
struct Action {
  enum class Kind { rotate, move };
  Kind kind = Kind::rotate;
  glm::vec3 vector{0, 1, 0};  // rotate: the axis; move: the offset
  float angle = 0;            // rotate: radians over one duration
  double duration = 1;
  bool forever = false;

  static Action rotate(glm::vec3 axis, float angle, double duration) {
    return {Kind::rotate, axis, angle, duration, false};
  }
  static Action move(glm::vec3 offset, double duration) { return {Kind::move, offset, 0, duration, false}; }
  Action repeatedForever() const {
    Action a = *this;
    a.forever = true;
    return a;
  }
};

}  // namespace tavik
