#include "TavikCore/Models/ModelMaterials.h"

#include <algorithm>

#include "TavikCore/Models/ModelNames.h"
#include "TavikCore/Models/SRGB.h"

namespace tavik {
namespace {

// The word of a name before its first "-", when the name is that word alone
// or has something after the "-"; nothing for "word-".
std::optional<std::string_view> leadingWord(std::string_view name) {
  auto dash = name.find('-');
  if (dash == std::string_view::npos) return name;
  if (dash + 1 == name.size()) return std::nullopt;
  return name.substr(0, dash);
}

}  // namespace

std::string_view ModelMaterials::Projection::rawValue(Axis axis) {
  return axis == Axis::x ? "x" : axis == Axis::y ? "y" : "z";
}

std::string_view ModelMaterials::Projection::rawValue(Space space) {
  return space == Space::box ? "box" : "world";
}

std::string_view ModelMaterials::rawValue(Look look) {
  static constexpr std::array<std::string_view, 13> names = {
      "plain",   "sway",  "leaves", "windows", "water",  "falls",    "halo",
      "flutter", "board", "light",  "drape",   "screen", "lamplight"};
  return names[static_cast<std::size_t>(look)];
}

ModelMaterials::Material::Material(std::optional<std::string> texture, std::optional<std::string> hex,
                                   std::optional<float> roughness, float glow, bool doubleSided,
                                   std::optional<Build> build, std::optional<Projection> project)
    : texture(std::move(texture)),
      color(hex ? colour(*hex) : std::nullopt),
      hex(std::move(hex)),
      roughness(roughness),
      glow(glow),
      doubleSided(doubleSided),
      build(std::move(build)),
      project(std::move(project)) {}

ModelMaterials::WorldLook::WorldLook(std::string texture, std::optional<std::string> normal, Vec2f tile,
                                     float contrast, float bump)
    : texture(std::move(texture)),
      normal(std::move(normal)),
      tile(tile),
      contrast(contrast),
      bump(this->normal ? bump : 0) {}

ModelMaterials::Look ModelMaterials::look(std::string_view name) {
  auto word = leadingWord(name);
  if (!word) return Look::plain;
  for (Look l : allLooks)
    if (l != Look::plain && rawValue(l) == *word) return l;
  return Look::plain;
}

bool ModelMaterials::isTint(std::string_view name) {
  auto word = leadingWord(name);
  return word && std::find(tints.begin(), tints.end(), *word) != tints.end();
}

std::optional<Vec3f> ModelMaterials::colour(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  auto bytes = bytesFromHex(text.substr(1));
  if (!bytes) return std::nullopt;
  return SRGB::linear(std::uint32_t{(*bytes)[0]} << 16 | std::uint32_t{(*bytes)[1]} << 8 | (*bytes)[2], 1);
}

bool ModelMaterials::validTexture(std::string_view name) {
  if (name.starts_with(basePrefix)) name.remove_prefix(basePrefix.size());
  constexpr std::string_view extension = ".png";
  if (!name.ends_with(extension) || name.size() > 68) return false;
  std::string_view stem = name.substr(0, name.size() - extension.size());
  return ModelNames::isValid(stem) && stem.front() != '.';
}

std::optional<ModelMaterials::Material> ModelMaterials::material(
    std::string_view name, std::optional<std::string_view> model) const {
  if (model) {
    auto own = materials.find(std::string(*model) + "/" + std::string(name));
    if (own != materials.end()) return own->second;
  }
  auto shared = materials.find(std::string(name));
  if (shared == materials.end()) return std::nullopt;
  return shared->second;
}

namespace {

std::optional<ModelMaterials::WorldLook> worldLookOf(const ModelMaterials::Material& m) {
  if (!m.project || m.project->space != ModelMaterials::Projection::Space::world || !m.texture)
    return std::nullopt;
  return ModelMaterials::WorldLook(*m.texture, m.project->normal, m.project->tile, m.project->contrast,
                                   m.project->bump);
}

}  // namespace

std::vector<ModelMaterials::WorldLook> ModelMaterials::worldLooks() const {
  std::vector<WorldLook> looks;
  for (const auto& [name, m] : materials) {
    auto look = worldLookOf(m);
    if (look && std::find(looks.begin(), looks.end(), *look) == looks.end())
      looks.push_back(std::move(*look));
  }
  return looks;
}

std::optional<std::size_t> ModelMaterials::worldLook(const Material& material) const {
  auto look = worldLookOf(material);
  if (!look) return std::nullopt;
  std::vector<WorldLook> looks = worldLooks();
  std::size_t shown = std::min(looks.size(), worldLooksLimit);
  auto it = std::find(looks.begin(), looks.begin() + static_cast<std::ptrdiff_t>(shown), *look);
  if (it == looks.begin() + static_cast<std::ptrdiff_t>(shown)) return std::nullopt;
  return static_cast<std::size_t>(it - looks.begin());
}

}  // namespace tavik
