#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "TavikScene/Graph/Action.h"
#include "TavikScene/Graph/Camera.h"
#include "TavikScene/Graph/Geometry.h"
#include "TavikScene/Graph/Light.h"
#include "TavikScene/Graph/ParticleSystem.h"

namespace tavik {

// One node of the scene tree. Every getter and setter takes the lock of the
// tree the node belongs to (a node alone has its own), so the main thread may
// edit while the render thread draws; several edits can be grouped under one
// `Scene::lock()`.
class Node : public std::enable_shared_from_this<Node> {
 public:
  using Lock = std::recursive_mutex;

  static std::shared_ptr<Node> make(std::string name = {});
  static std::shared_ptr<Node> make(std::shared_ptr<Geometry> geometry, std::string name = {});
  Node();  // use make(); public for make_shared
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  std::string name() const;
  void setName(std::string name);

  // Tree.
  void addChild(const std::shared_ptr<Node>& child);
  void removeFromParent();
  std::vector<std::shared_ptr<Node>> children() const;
  std::shared_ptr<Node> parent() const;
  // The first node of that name among the children, or in the whole subtree
  // (depth first, in child order) when recursive.
  std::shared_ptr<Node> childNamed(const std::string& name, bool recursive) const;

  // Look.
  bool hidden() const;
  void setHidden(bool hidden);
  float opacity() const;
  void setOpacity(float opacity);
  int renderingOrder() const;
  void setRenderingOrder(int order);
  bool castsShadow() const;
  void setCastsShadow(bool casts);

  // Transform relative to the parent: translation × rotation × scale, or a
  // full matrix. Setting the matrix replaces the three parts (they read back
  // decomposed); setting a part rebuilds the matrix.
  glm::vec3 position() const;
  void setPosition(glm::vec3 p);
  glm::quat orientation() const;
  void setOrientation(glm::quat q);
  // Euler angles in radians, applied as yaw (y), then pitch (x), then roll (z).
  glm::vec3 eulerAngles() const;
  void setEulerAngles(glm::vec3 e);
  glm::vec3 scale() const;
  void setScale(glm::vec3 s);
  glm::mat4 transform() const;
  void setTransform(const glm::mat4& m);
  // Turns the node so that its local `front` axis points at a point given in
  // the parent's space, keeping `up` (also the parent's space) upward.
  void lookAt(glm::vec3 target, glm::vec3 up = {0, 1, 0}, glm::vec3 front = {0, 0, -1});
  glm::mat4 worldTransform() const;

  // Contents.
  std::shared_ptr<Geometry> geometry() const;
  void setGeometry(std::shared_ptr<Geometry> geometry);
  std::optional<Light> light() const;
  void setLight(std::optional<Light> light);
  std::optional<Camera> camera() const;
  void setCamera(std::optional<Camera> camera);
  std::shared_ptr<ParticleSystem> particles() const;
  void setParticles(std::shared_ptr<ParticleSystem> particles);

  // Actions, run by the scene's clock; a key replaces the action of that key.
  void runAction(const Action& action, const std::string& key = {});
  void removeAction(const std::string& key);
  bool hasActions() const;

  // Holds the lock of this node's tree. A node moved to another tree changes
  // locks; the guard always ends up holding the one that is current.
  class Guard {
   public:
    explicit Guard(const Node& node);
    Guard(Guard&& other) noexcept : held_(std::move(other.held_)) {}
    Guard& operator=(Guard&&) = delete;
    ~Guard();

   private:
    std::shared_ptr<Lock> held_;
  };
  Guard guard() const { return Guard(*this); }
  // Whether two nodes are guarded by the same lock (belong to one tree).
  bool sharesLockWith(const Node& other) const;

 private:
  friend class Scene;
  friend struct SceneSnapshot;
  struct Running {
    Action action;
    std::string key;
    double start = -1;
    double done = 0;  // fraction of the action applied so far
  };

  void adoptLock(const std::shared_ptr<Lock>& lock);
  void advanceActions(double time);
  glm::mat4 localUnlocked() const;
  glm::mat4 worldUnlocked() const;

  std::atomic<std::shared_ptr<Lock>> lock_;
  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::shared_ptr<Node>> children_;
  bool hidden_ = false;
  float opacity_ = 1;
  int renderingOrder_ = 0;
  bool castsShadow_ = true;
  glm::vec3 position_{0};
  glm::quat orientation_{1, 0, 0, 0};
  glm::vec3 scale_{1};
  std::shared_ptr<Geometry> geometry_;
  std::optional<Light> light_;
  std::optional<Camera> camera_;
  std::shared_ptr<ParticleSystem> particles_;
  std::vector<Running> actions_;
};

}  // namespace tavik
