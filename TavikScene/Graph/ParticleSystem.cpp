#include "TavikScene/Graph/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace tavik {

float ParticleSystem::random() {
  // splitmix64: the same sequence on every machine, unlike std distributions.
  std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return float(z >> 40) / float(1u << 24);
}

void ParticleSystem::emit() {
  if (int(particles_.size()) >= settings_.maxParticles) return;
  glm::vec3 p;
  if (settings_.shape == Settings::Shape::box) {
    p = (glm::vec3(random(), random(), random()) - 0.5f) * settings_.boxSize;
  } else {
    float angle = random() * 6.2831853f;
    float r = settings_.radius * std::sqrt(random());
    p = glm::vec3(std::cos(angle) * r, (random() - 0.5f) * settings_.height, std::sin(angle) * r);
  }
  glm::vec3 spread = (glm::vec3(random(), random(), random()) * 2.0f - 1.0f) * settings_.velocitySpread;
  particles_.push_back({p, settings_.velocity + spread, 0});
}

void ParticleSystem::runStep() {
  for (auto& p : particles_) {
    p.velocity += settings_.acceleration * step;
    p.position += p.velocity * step;
    p.age += step;
  }
  std::erase_if(particles_, [&](const Particle& p) { return p.age >= settings_.lifeSpan; });
  birthCarry_ += double(std::max(settings_.birthRate, 0.0f)) * step;
  for (; birthCarry_ >= 1; birthCarry_ -= 1) emit();
}

void ParticleSystem::advance(double time) {
  if (!started_ || time < start_ + double(steps_) * step) {
    particles_.clear();
    rng_ = settings_.seed;
    birthCarry_ = 0;
    start_ = time;
    steps_ = 0;
    started_ = true;
    return;
  }
  // Whole steps counted from the start, so the clock's rounding never drifts.
  auto target = std::int64_t(std::floor((time - start_) / step + 1e-6));
  // A long pause is not replayed beyond what a particle can live.
  auto longest = std::int64_t(std::ceil((settings_.lifeSpan + 1) / step));
  if (target - steps_ > longest) {
    particles_.clear();
    steps_ = target - longest;
  }
  for (; steps_ < target; ++steps_) runStep();
}

}  // namespace tavik
