#include "TavikScene/Render/SceneSnapshot.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "TavikScene/Graph/Scene.h"

namespace tavik {

namespace {

const std::shared_ptr<const Material::Description>& defaultMaterial() {
  static const auto material = std::make_shared<const Material::Description>();
  return material;
}

}  // namespace

// Runs with the tree's lock held, so it reads the nodes' fields directly.
void SceneSnapshot::collect(const Node& node, const glm::mat4& parent, float opacity, SceneSnapshot& out) {
  if (node.hidden_) return;
  glm::mat4 world = parent * node.localUnlocked();
  opacity *= node.opacity_;
  if (const auto& g = node.geometry_; g && g->element().primitiveCount > 0) {
    auto materials = g->materials();
    auto desc =
        materials.empty() || !materials.front() ? defaultMaterial() : materials.front()->description();
    out.draws.push_back({world, g, std::move(desc), opacity, node.renderingOrder_, node.castsShadow_});
  }
  if (node.light_)
    out.lights.push_back({*node.light_, glm::vec3(world[3]), glm::normalize(-glm::vec3(world[2]))});
  if (const auto& p = node.particles_; p && !p->particles().empty())
    out.emitters.push_back({world, p->settings(), p->particles()});
  for (const auto& c : node.children_) collect(*c, world, opacity, out);
}

SceneSnapshot SceneSnapshot::take(const Scene& scene, const Node& pointOfView) {
  SceneSnapshot s;
  auto guard = scene.lock();
  auto pov = pointOfView.guard();
  auto camera = pointOfView.camera();
  if (!camera) throw std::invalid_argument("the point of view has no camera");
  s.camera = *camera;
  s.cameraWorld = pointOfView.worldTransform();
  s.background = scene.background();
  s.time = scene.time();
  collect(*scene.root(), glm::mat4(1), 1, s);
  return s;
}

std::vector<int> SceneSnapshot::order(const glm::mat4& view) const {
  std::vector<int> idx(draws.size());
  std::vector<float> depth(draws.size());
  std::vector<char> blends(draws.size());
  for (std::size_t i = 0; i < draws.size(); ++i) {
    idx[i] = int(i);
    const auto& d = draws[i];
    blends[i] = Material::blends(*d.material, d.opacity);
    if (blends[i]) {
      auto centre = (d.geometry->bounds().min + d.geometry->bounds().max) * 0.5f;
      depth[i] = (view * d.world * glm::vec4(centre, 1)).z;  // more negative is farther
    }
  }
  std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
    const auto &x = draws[a], &y = draws[b];
    if (x.order != y.order) return x.order < y.order;
    if (blends[a] != blends[b]) return blends[a] < blends[b];
    if (blends[a]) return depth[a] < depth[b];
    return std::tie(x.material, x.geometry) < std::tie(y.material, y.geometry);
  });
  return idx;
}

}  // namespace tavik
