#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "TavikScene/Graph/Node.h"

namespace tavik {

// A tree of nodes with its clock and background. The tree's lock guards every
// node in it; the render thread holds it only while it copies what it draws.
class Scene {
 public:
  Scene();
  ~Scene();  // completes every prepare request still waiting, as not done
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::shared_ptr<Node>& root() const { return root_; }
  Node::Guard lock() const { return root_->guard(); }

  glm::vec4 background() const;
  void setBackground(glm::vec4 colour);

  // Runs actions and particles up to the clock (seconds). The renderer calls
  // it with its frame clock; tests pass a fixed time.
  void advance(double time);
  double time() const;

  // Asks the render thread to upload these nodes' geometry, textures and
  // shaders before they are shown. `done` runs exactly once: with true on the
  // render thread once they are uploaded, with false if the scene goes away
  // (or the upload fails) first.
  using Completion = std::function<void(bool)>;
  void prepare(std::vector<std::shared_ptr<Node>> nodes, Completion done);

  struct PrepareRequest {
    std::vector<std::shared_ptr<Node>> nodes;
    Completion done;
  };
  std::vector<PrepareRequest> takePrepareRequests();

 private:
  std::shared_ptr<Node> root_;
  glm::vec4 background_{0, 0, 0, 1};
  double time_ = 0;
  mutable std::mutex prepareLock_;
  std::vector<PrepareRequest> prepares_;
};

}  // namespace tavik
