#include "TavikScene/Graph/Scene.h"

namespace tavik {

namespace {

void advanceParticles(Node& node, double time, const std::vector<std::shared_ptr<Node>>& children) {
  if (auto p = node.particles()) p->advance(time);
  for (const auto& c : children) advanceParticles(*c, time, c->children());
}

}  // namespace

Scene::Scene() : root_(Node::make("root")) {}

Scene::~Scene() {
  for (auto& r : takePrepareRequests())
    if (r.done) r.done(false);
}

glm::vec4 Scene::background() const {
  auto g = lock();
  return background_;
}

void Scene::setBackground(glm::vec4 colour) {
  auto g = lock();
  background_ = colour;
}

double Scene::time() const {
  auto g = lock();
  return time_;
}

void Scene::advance(double time) {
  auto g = lock();
  time_ = time;
  root_->advanceActions(time);
  advanceParticles(*root_, time, root_->children());
}

void Scene::prepare(std::vector<std::shared_ptr<Node>> nodes, Completion done) {
  std::lock_guard g(prepareLock_);
  prepares_.push_back({std::move(nodes), std::move(done)});
}

std::vector<Scene::PrepareRequest> Scene::takePrepareRequests() {
  std::lock_guard g(prepareLock_);
  return std::exchange(prepares_, {});
}

}  // namespace tavik
