#include "TavikModelKit/MeshData/BuildMat.h"

#include <algorithm>

#include "TavikCore/Models/ModelMaterials.h"

namespace tavik {

std::optional<BuildMat> BuildMats::fromRaw(int raw) {
  if (raw < 0 || raw >= count) return std::nullopt;
  return BuildMat(raw);
}

std::optional<BuildMat> BuildMats::named(std::string_view name) {
  const auto& names = ModelMaterials::buildMaterials;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return BuildMat(int(i));
  return std::nullopt;
}

std::array<BuildMat, BuildMats::count> BuildMats::all() {
  std::array<BuildMat, count> a{};
  for (int i = 0; i < count; ++i) a[i] = BuildMat(i);
  return a;
}

const BuildMats::Shading& BuildMats::shading(BuildMat m) {
  static const std::array<Shading, count> table = {{
      {{0, 1.8f, 0.14f, 0.9f}, {0.85f, 0.7f, 0.5f, 0}, {0.5f, 0.42f, 0.42f, 1}},
      {{1, 1.2f, 0.08f, 1.0f}, {0.95f, 0.85f, 0, 0}, {0.62f, 0.6f, 0.55f, 0}},
      {{2, 2.4f, 0.12f, 0.9f}, {0.5f, 0, 0.3f, 0}, {1, 1, 1, 1}},
      {{3, 2.4f, 0.22f, 1.3f}, {0.75f, 0, 0.4f, 0}, {1, 1, 1, 1}},
      {{4, 4.0f, 0, 0.8f}, {0.6f, 0.9f, 0, 0}, {0.36f, 0.28f, 0.19f, 0}},
      {{3, 2.4f, 0.03f, 1.0f}, {0, 0, 0, 0}, {1, 1, 1, 1}},
      {{5, 2.0f, 0.04f, 0.9f}, {-0.65f, 0.5f, 0, 0}, {0.55f, 0.5f, 0.45f, 1}},
      {{6, 2.4f, 0.2f, 1.2f}, {-0.8f, 0.6f, 0.3f, 0}, {0.35f, 0.33f, 0.3f, 1}},
      {{7, 2.4f, 0.08f, 0.9f}, {-0.6f, 0, 0.1f, 0}, {1, 1, 1, 1}},
      {{8, 3.0f, 0.05f, 0.8f}, {-0.3f, 0.5f, 0, 0}, {1.3f, 1.25f, 1.1f, 1}},
      {{9, 2.4f, 0.2f, 1.0f}, {-0.6f, 0.55f, 0.6f, 0}, {0.45f, 0.43f, 0.28f, 0}},
      {{10, 1.6f, 0.1f, 0.9f}, {-0.65f, 0, 0, 0}, {1, 1, 1, 1}},
      {{11, 1.2f, 0.16f, 0.9f}, {-0.7f, 0, 0.2f, 0}, {1, 1, 1, 1}},
      {{12, 3.0f, 0.14f, 1.0f}, {-0.6f, 0.6f, 0.2f, 0}, {0.5f, 0.5f, 0.36f, 0}},
      {{13, 1.2f, 0.18f, 0.9f}, {-0.6f, 0.5f, 0.5f, 0}, {0.16f, 0.2f, 0.07f, 0}},
      {{14, 4.0f, 0, 0.6f}, {-0.35f, 0.4f, 0, 0}, {0.85f, 0.82f, 0.78f, 1}},
  }};
  return table[std::size_t(m)];
}

glm::vec2 BuildMats::uv(BuildMat wall, BuildMat roof, float seed) {
  float s = seed <= 0 ? 0.0f : std::min(seed, 0.999f);
  return {float(int(wall)) + 0.25f + s * 0.5f, -(float(int(roof)) + 16.5f)};
}

}  // namespace tavik
