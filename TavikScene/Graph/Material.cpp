#include "TavikScene/Graph/Material.h"

namespace tavik {

std::shared_ptr<const Material::Description> Material::description() const {
  std::lock_guard g(lock_);
  return desc_;
}

void Material::edit(const std::function<void(Description&)>& change) {
  std::lock_guard edits(editLock_);
  auto copy = std::make_shared<Description>(*description());
  change(*copy);
  std::lock_guard g(lock_);
  desc_ = std::move(copy);
}

void Material::setUniform(const std::string& key, Uniform value) {
  edit([&](Description& d) { d.uniforms[key] = std::move(value); });
}

bool Material::blends(const Description& d, float opacity) {
  if (d.blend == Blend::replace) return false;
  if (d.blend != Blend::alpha) return true;
  return opacity * d.transparency * d.diffuse.color.a < 1;
}

}  // namespace tavik
