#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace tavik {

// Particles born in a box or a cylinder around their node, moving in a straight
// line under an acceleration, simulated in fixed steps of the scene's clock so
// that a given clock always gives the same particles. Owned by a node and
// changed under the scene's lock like the rest of the tree.
class ParticleSystem {
 public:
  struct Settings {
    enum class Shape { box, cylinder };
    Shape shape = Shape::box;
    glm::vec3 boxSize{1, 1, 1};  // box: full extent on each axis
    float radius = 1;            // cylinder: around the node's y axis
    float height = 1;
    float birthRate = 10;  // particles a second; may change while running
    float lifeSpan = 1;    // seconds
    glm::vec3 velocity{0, 1, 0};
    float velocitySpread = 0;  // random extra velocity on each axis, ± this
    glm::vec3 acceleration{0};
    glm::vec4 color{1, 1, 1, 1};
    float size = 0.1f;
    bool additive = false;
    // Stretch along the motion: the quad's length is size + stretch × speed
    // (rain streaks); 0 draws camera-facing squares.
    float stretch = 0;
    int maxParticles = 20000;
    std::uint64_t seed = 1;
  };

  struct Particle {
    glm::vec3 position;  // in the node's space
    glm::vec3 velocity;
    float age;
  };

  static constexpr float step = 1.0f / 60.0f;

  explicit ParticleSystem(Settings s) : settings_(s), rng_(s.seed) {}

  const Settings& settings() const { return settings_; }
  void setBirthRate(float rate) { settings_.birthRate = rate; }
  void setSettings(const Settings& s) { settings_ = s; }

  // Runs whole steps up to the clock; a clock earlier than the last one
  // (a restarted scene) starts afresh from no particles.
  void advance(double time);
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  float random();  // in [0, 1)
  void emit();
  void runStep();

  Settings settings_;
  std::uint64_t rng_;
  std::vector<Particle> particles_;
  double start_ = 0;
  std::int64_t steps_ = 0;
  double birthCarry_ = 0;
  bool started_ = false;
};

}  // namespace tavik
