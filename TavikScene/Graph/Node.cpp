#define GLM_ENABLE_EXPERIMENTAL
#include "TavikScene/Graph/Node.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

namespace tavik {

namespace {

// An orthonormal frame whose third column is `front` and whose second leans toward `up`.
glm::mat3 frame(glm::vec3 front, glm::vec3 up) {
  glm::vec3 f = glm::normalize(front);
  if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f)
    up = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
  glm::vec3 side = glm::normalize(glm::cross(up, f));
  glm::vec3 u = glm::cross(f, side);
  return glm::mat3(side, u, f);
}

}  // namespace

Node::Node() : lock_(std::make_shared<Lock>()) {}

Node::~Node() {
  Guard g(*this);  // children may still be read through other references
  for (auto& c : children_) c->parent_ = nullptr;
}

std::shared_ptr<Node> Node::make(std::string name) {
  auto n = std::make_shared<Node>();
  n->name_ = std::move(name);
  return n;
}

std::shared_ptr<Node> Node::make(std::shared_ptr<Geometry> geometry, std::string name) {
  auto n = make(std::move(name));
  n->geometry_ = std::move(geometry);
  return n;
}

Node::Guard::Guard(const Node& node) {
  for (;;) {
    auto lock = node.lock_.load();
    lock->lock();
    if (node.lock_.load() == lock) {
      held_ = std::move(lock);
      return;
    }
    lock->unlock();  // moved to another tree meanwhile: take the new lock
  }
}

Node::Guard::~Guard() {
  if (held_) held_->unlock();
}

bool Node::sharesLockWith(const Node& other) const {
  return lock_.load() == other.lock_.load();
}

#define TAVIK_LOCKED Guard guard_(*this)

std::string Node::name() const {
  TAVIK_LOCKED;
  return name_;
}
void Node::setName(std::string name) {
  TAVIK_LOCKED;
  name_ = std::move(name);
}

void Node::adoptLock(const std::shared_ptr<Lock>& lock) {
  lock_.store(lock);
  for (auto& c : children_) c->adoptLock(lock);
}

void Node::addChild(const std::shared_ptr<Node>& child) {
  if (!child || child.get() == this) return;
  child->removeFromParent();
  // Both trees stay locked while the child's subtree changes hands.
  Guard childGuard(*child);
  TAVIK_LOCKED;
  // A node cannot become its own descendant.
  for (Node* a = this; a; a = a->parent_)
    if (a == child.get()) return;
  child->adoptLock(lock_);
  child->parent_ = this;
  children_.push_back(child);
}

void Node::removeFromParent() {
  TAVIK_LOCKED;
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto self = shared_from_this();
  siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
  parent_ = nullptr;
  adoptLock(std::make_shared<Lock>());
}

std::vector<std::shared_ptr<Node>> Node::children() const {
  TAVIK_LOCKED;
  return children_;
}

std::shared_ptr<Node> Node::parent() const {
  TAVIK_LOCKED;
  return parent_ ? parent_->shared_from_this() : nullptr;
}

std::shared_ptr<Node> Node::childNamed(const std::string& name, bool recursive) const {
  TAVIK_LOCKED;
  for (const auto& c : children_)
    if (c->name_ == name) return c;
  if (recursive)
    for (const auto& c : children_)
      if (auto found = c->childNamed(name, true)) return found;
  return nullptr;
}

bool Node::hidden() const {
  TAVIK_LOCKED;
  return hidden_;
}
void Node::setHidden(bool hidden) {
  TAVIK_LOCKED;
  hidden_ = hidden;
}
float Node::opacity() const {
  TAVIK_LOCKED;
  return opacity_;
}
void Node::setOpacity(float opacity) {
  TAVIK_LOCKED;
  opacity_ = std::clamp(opacity, 0.0f, 1.0f);
}
int Node::renderingOrder() const {
  TAVIK_LOCKED;
  return renderingOrder_;
}
void Node::setRenderingOrder(int order) {
  TAVIK_LOCKED;
  renderingOrder_ = order;
}
bool Node::castsShadow() const {
  TAVIK_LOCKED;
  return castsShadow_;
}
void Node::setCastsShadow(bool casts) {
  TAVIK_LOCKED;
  castsShadow_ = casts;
}

glm::vec3 Node::position() const {
  TAVIK_LOCKED;
  return position_;
}
void Node::setPosition(glm::vec3 p) {
  TAVIK_LOCKED;
  position_ = p;
}
glm::quat Node::orientation() const {
  TAVIK_LOCKED;
  return orientation_;
}
void Node::setOrientation(glm::quat q) {
  TAVIK_LOCKED;
  orientation_ = glm::normalize(q);
}
glm::vec3 Node::scale() const {
  TAVIK_LOCKED;
  return scale_;
}
void Node::setScale(glm::vec3 s) {
  TAVIK_LOCKED;
  scale_ = s;
}

glm::vec3 Node::eulerAngles() const {
  TAVIK_LOCKED;
  glm::vec3 e;
  glm::extractEulerAngleYXZ(glm::mat4_cast(orientation_), e.y, e.x, e.z);
  return e;
}

void Node::setEulerAngles(glm::vec3 e) {
  TAVIK_LOCKED;
  orientation_ = glm::quat_cast(glm::eulerAngleYXZ(e.y, e.x, e.z));
}

glm::mat4 Node::localUnlocked() const {
  glm::mat4 m = glm::mat4_cast(orientation_);
  m[0] *= scale_.x;
  m[1] *= scale_.y;
  m[2] *= scale_.z;
  m[3] = glm::vec4(position_, 1);
  return m;
}

glm::mat4 Node::worldUnlocked() const {
  glm::mat4 m = localUnlocked();
  for (const Node* a = parent_; a; a = a->parent_) m = a->localUnlocked() * m;
  return m;
}

glm::mat4 Node::transform() const {
  TAVIK_LOCKED;
  return localUnlocked();
}
glm::mat4 Node::worldTransform() const {
  TAVIK_LOCKED;
  return worldUnlocked();
}

void Node::setTransform(const glm::mat4& m) {
  TAVIK_LOCKED;
  position_ = glm::vec3(m[3]);
  glm::vec3 s(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2])));
  if (glm::determinant(glm::mat3(m)) < 0) s.x = -s.x;
  glm::mat3 r(glm::vec3(m[0]) / (s.x == 0 ? 1 : s.x), glm::vec3(m[1]) / (s.y == 0 ? 1 : s.y),
              glm::vec3(m[2]) / (s.z == 0 ? 1 : s.z));
  scale_ = s;
  orientation_ = glm::normalize(glm::quat_cast(r));
}

void Node::lookAt(glm::vec3 target, glm::vec3 up, glm::vec3 front) {
  TAVIK_LOCKED;
  glm::vec3 dir = target - position_;
  if (glm::length(dir) < 1e-6f) return;
  glm::mat3 from = frame(front, glm::vec3(0, 1, 0));
  glm::mat3 to = frame(dir, up);
  orientation_ = glm::normalize(glm::quat_cast(to * glm::transpose(from)));
}

std::shared_ptr<Geometry> Node::geometry() const {
  TAVIK_LOCKED;
  return geometry_;
}
void Node::setGeometry(std::shared_ptr<Geometry> g) {
  TAVIK_LOCKED;
  geometry_ = std::move(g);
}
std::optional<Light> Node::light() const {
  TAVIK_LOCKED;
  return light_;
}
void Node::setLight(std::optional<Light> light) {
  TAVIK_LOCKED;
  light_ = light;
}
std::optional<Camera> Node::camera() const {
  TAVIK_LOCKED;
  return camera_;
}
void Node::setCamera(std::optional<Camera> camera) {
  TAVIK_LOCKED;
  camera_ = camera;
}
std::shared_ptr<ParticleSystem> Node::particles() const {
  TAVIK_LOCKED;
  return particles_;
}
void Node::setParticles(std::shared_ptr<ParticleSystem> p) {
  TAVIK_LOCKED;
  particles_ = std::move(p);
}

void Node::runAction(const Action& action, const std::string& key) {
  TAVIK_LOCKED;
  if (!key.empty()) std::erase_if(actions_, [&](const Running& r) { return r.key == key; });
  actions_.push_back({action, key});
}

void Node::removeAction(const std::string& key) {
  TAVIK_LOCKED;
  std::erase_if(actions_, [&](const Running& r) { return r.key == key; });
}

bool Node::hasActions() const {
  TAVIK_LOCKED;
  return !actions_.empty();
}

void Node::advanceActions(double time) {
  for (auto& r : actions_) {
    if (r.start < 0) r.start = time;
    double duration = std::max(r.action.duration, 1e-9);
    double at = std::max(0.0, (time - r.start) / duration);
    if (!r.action.forever) at = std::min(at, 1.0);
    double part = at - r.done;
    r.done = at;
    if (r.action.kind == Action::Kind::rotate) {
      if (glm::length(r.action.vector) > 0)
        orientation_ = glm::normalize(
            orientation_ * glm::angleAxis(float(r.action.angle * part), glm::normalize(r.action.vector)));
    } else {
      position_ += r.action.vector * float(part);
    }
  }
  std::erase_if(actions_, [](const Running& r) { return !r.action.forever && r.done >= 1; });
  for (auto& c : children_) c->advanceActions(time);
}

}  // namespace tavik
